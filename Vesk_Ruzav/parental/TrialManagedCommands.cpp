/*
 * Registers the trial script commands that drive the managed phone of the selected child and print
 * the outcome as console lines. A handler finds the phone's screen context through context(),
 * which prints a complaint and gives null when no such phone is selected, and then works through
 * the context's own models. The commands that wait are coroutines: they hold guarded pointers and
 * look at them again after a wait, because the screen or this object may be gone by then. The
 * script is told to go on through done, which is put off to a later turn of the event loop.
 */
#include "parental/TrialManagedCommands.h"

#include "account/AppIcons.h"
#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedDeviceScreen.h"
#include "managed/ManagedLocationModel.h"
#include "managed/ManagedRule.h"
#include "managed/ManagedScreenContext.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalControlScreenModel.h"
#include "parental/TrialLater.h"
#include "platform/ClockSleep.h"
#include "platform/Console.h"

#include <QPointer>

#include <chrono>

using namespace std::chrono_literals;
using platform::consoleLine;

namespace {

// Takes minutes since midnight: 545 gives 09:05, and 1440 would give 24:00 rather than wrap to
// 00:00.
QString clock(int minutes) { return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60); }

// A set has no order of its own, so the days are listed in the order of Day::allCases(). The names
// are indexed by raw value less one, raw value 1 being Sunday; daysOf applies the same numbering
// the other way round.
QString daysText(const QSet<Day>& days)
{
    if (days.size() == 7)
        return QStringLiteral("every day");
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    QStringList listed;
    for (const Day day : Day::allCases())
        if (days.contains(day))
            listed << QLatin1String(names[day.rawValue() - 1]);
    return listed.isEmpty() ? QStringLiteral("no day") : listed.join(QLatin1Char(','));
}

QString ruleText(const ManagedRule& rule)
{
    // The limit is looked at before the mode, so a rule that carries one is described by it
    // whatever its mode says.
    if (rule.limit)
        return QStringLiteral("limit %1 min a day").arg(*rule.limit);
    switch (rule.mode) {
    case ScheduleType::alltime:
        return rule.fromRow ? QStringLiteral("always") : QStringLiteral("always (the phone's own list)");
    case ScheduleType::instant:
        return QStringLiteral("now for %1 min").arg(rule.minutes);
    case ScheduleType::daily: {
        QStringList windows;
        // One daily rule can have several windows, each with its own days. Windows of 1200 to 1320
        // on Monday and 480 to 540 on Saturday read "schedule 20:00-22:00 Mon and 08:00-09:00
        // Sat".
        for (const ManagedRule::Window& w : ManagedRule::windows(rule))
            windows << QStringLiteral("%1-%2 %3").arg(clock(w.from), clock(w.to), daysText(w.days));
        return QStringLiteral("schedule ") + windows.join(QStringLiteral(" and "));
    }
    }
    return {};
}

QString pillText(const ManagedRule::Pill& pill, const QTimeZone& zone)
{
    // Moments are converted to the zone passed in before they are formatted, so 18:30 UTC prints
    // as 20:30 for a zone two hours ahead. Without this the hour would be that of whatever zone
    // the moment carries.
    const auto at = [&zone](const QDateTime& moment) {
        return moment.toTimeZone(zone).toString(QStringLiteral("ddd HH:mm"));
    };
    switch (pill.kind) {
    case ManagedRule::Pill::Kind::left:
        return QStringLiteral("%1 min left").arg(pill.minutes);
    case ManagedRule::Pill::Kind::until:
        return QStringLiteral("in force until ") + at(pill.at);
    case ManagedRule::Pill::Kind::starts:
        return QStringLiteral("not in force, starts ") + at(pill.at);
    case ManagedRule::Pill::Kind::limit:
        return QStringLiteral("%1 min a day").arg(pill.minutes);
    case ManagedRule::Pill::Kind::always:
        return QStringLiteral("always in force");
    case ManagedRule::Pill::Kind::off:
        return QStringLiteral("off");
    }
    return {};
}

// One unknown name rejects the whole list, and so does a text without names, such as a lone comma.
// Day names are trimmed and may be in any letter case, whereas "daily" has to be in lower case.
// "mon,wed" finds the indexes 1 and 3, hence the raw values 2 and 4; a repeated day counts once.
std::optional<QSet<Day>> daysOf(const QString& text)
{
    if (text == QLatin1String("daily"))
        return ManagedRule::allDays();
    static const QStringList names{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    QSet<Day> days;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype index = names.indexOf(part.trimmed().toLower());
        if (index < 0)
            return std::nullopt;
        days.insert(Day(Day::Value(index + 1)));
    }
    if (days.isEmpty())
        return std::nullopt;
    return days;
}

} // namespace

TrialManagedCommands::TrialManagedCommands(std::function<ParentalControlScreenModel*()> screen, QObject* parent)
    : QObject(parent)
    , m_screen(std::move(screen))
{
}

TrialManagedCommands::~TrialManagedCommands() = default;

// The handlers capture this object, so it has to outlive their use by the registry. The coroutines
// take their arguments by value, since the references a handler receives need not last until a
// coroutine resumes.
void TrialManagedCommands::registerCommands(TrialCommandRegistry& registry)
{
    registry.addHolding(QStringLiteral("managed-open"), {0, 0},
                        QStringLiteral("waits for the selected child's managed phone and prints its screen"),
                        [this](int line, const QString&, const QStringList&, std::function<void()> done) {
                            open(line, std::move(done));
                        });
    registry.addHolding(
        QStringLiteral("managed-block-app"), {4, 4},
        QStringLiteral("<bundle id> <HH:MM> <HH:MM> <daily|mon,tue,...> blocks an app of the phone on a schedule"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            blockApp(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            // blockApp dereferences the same parses without testing them, so this check must not
            // let through anything they cannot read.
            if (!ManagedRule::parseTime(arguments.at(1)) || !ManagedRule::parseTime(arguments.at(2)))
                return QStringLiteral("the times are HH:MM");
            if (!daysOf(arguments.at(3)))
                return QStringLiteral("the days are daily or a list like mon,tue,wed");
            return std::nullopt;
        });
    registry.addHolding(
        QStringLiteral("managed-limit"), {2, 2}, QStringLiteral("<bundle id> <minutes> gives an app of the phone a daily limit"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            limit(line, arguments, std::move(done));
        },
        [](const QString&, const QStringList& arguments) -> std::optional<QString> {
            // toInt gives 0 for text that is not a whole number or does not fit an int, so "abc",
            // "1.5" and "-5" all fail this one test.
            if (arguments.at(1).toInt() <= 0)
                return QStringLiteral("the minutes are a whole number above 0");
            return std::nullopt;
        });
    registry.addHolding(QStringLiteral("managed-locate"), {0, 0},
                        QStringLiteral("asks the phone for its position now and prints the answer"),
                        [this](int line, const QString&, const QStringList&, std::function<void()> done) {
                            locate(line, std::move(done));
                        });
    registry.addHolding(QStringLiteral("managed-rules"), {0, 0}, QStringLiteral("prints the phone's rules and their states"),
                        [this](int line, const QString&, const QStringList&, std::function<void()> done) {
                            if (ManagedScreenContext* c = context(line))
                                printRules(*c);
                            // Runs even when context() found no phone, so that the script goes on
                            // after the complaint.
                            later(done);
                        });
}

QString TrialManagedCommands::deviceLine(const ManagedScreenContext& context)
{
    const ManagedDeviceModel* model = context.model();
    if (!model || !model->record())
        return QStringLiteral("Managed: no record");
    const ManagedDevice& device = *model->record();
    // The policy may be absent. The level then prints as unknown, while the internet prints as on
    // and app installs as allowed, because "paused" and "blocked" need a policy that says so.
    const std::optional<ManagedDevice::Policy>& policy = device.policy;
    QString location;
    const ManagedDevice::LocationNote note = device.locationNote();
    switch (note.kind) {
    case ManagedDevice::LocationNote::Kind::updated:
        location = QStringLiteral("updated ") + note.at.toTimeZone(context.zone()).toString(QStringLiteral("ddd HH:mm"));
        break;
    case ManagedDevice::LocationNote::Kind::off:
        location = QStringLiteral("off");
        break;
    case ManagedDevice::LocationNote::Kind::permission:
        location = QStringLiteral("no permission");
        break;
    case ManagedDevice::LocationNote::Kind::precise:
        location = QStringLiteral("precise location off");
        break;
    case ManagedDevice::LocationNote::Kind::update:
        location = QStringLiteral("not reported yet");
        break;
    case ManagedDevice::LocationNote::Kind::empty:
        location = QStringLiteral("on, no position yet");
        break;
    }
    // Judged against the context's clock, like the rule states; without a value the line says
    // unknown instead of giving a number.
    const std::optional<int> battery = device.recentBattery(context.now());
    // The first arg call fills %1 to %8 together. The calls after it each take the lowest marker
    // left, the app count %9 and the location %10, so their order has to stay. A phone without an
    // app list counts as 0 apps.
    return QStringLiteral("Managed: %1's phone: %2, level %3, internet %4, app installs %5, filter %6, profile %7, "
                          "battery %8, %9 apps, location %10")
        .arg(context.childName(), device.isEnrolled() ? QStringLiteral("enrolled") : QStringLiteral("not enrolled"),
             policy ? policy->level : QStringLiteral("unknown"),
             policy && policy->paused ? QStringLiteral("paused") : QStringLiteral("on"),
             policy && policy->blockedApps.contains(QStringLiteral("com.apple.AppStore")) ? QStringLiteral("blocked")
                                                                                         : QStringLiteral("allowed"),
             device.isFilterActive() ? QStringLiteral("active") : QStringLiteral("inactive"),
             device.isProfileApplied() ? QStringLiteral("applied") : QStringLiteral("not applied"),
             battery ? QStringLiteral("%1%").arg(*battery) : QStringLiteral("unknown"))
        .arg(device.apps ? device.apps->size() : 0)
        .arg(location);
}

// Empty without a record. With one, each kind gives at least one line, as a kind without rows says
// so itself.
QStringList TrialManagedCommands::ruleLines(const ManagedScreenContext& context)
{
    QStringList lines;
    const ManagedDeviceModel* model = context.model();
    if (!model || !model->record())
        return lines;
    // One moment serves both the rows and their pills, so that a rule is not selected by one time
    // and judged by another.
    const QDateTime now = context.now();
    const QList<Restriction> restrictions = context.restrictions();
    for (const BlockKind kind : {BlockKind::websites, BlockKind::apps}) {
        const QList<ManagedRule> rows = ManagedRule::rows(kind, restrictions, *model->record(), now);
        const QString label = kind == BlockKind::websites ? QStringLiteral("Websites") : QStringLiteral("Apps");
        if (rows.isEmpty())
            lines << label + QStringLiteral(": no rules");
        for (const ManagedRule& rule : rows) {
            QStringList values;
            // An app is shown by name with its id in brackets, or by the bare id when there is no
            // shared AppIcons; websites are shown as they stand.
            for (const QString& value : rule.items)
                values << (kind == BlockKind::apps && AppIcons::shared()
                               ? QStringLiteral("%1 (%2)").arg(AppIcons::shared()->name(value), value)
                               : value);
            // An app rule with a limit of 30 whose pill is off reads "Apps: limit 30 min a day:
            // Name (id) — off".
            lines << QStringLiteral("%1: %2: %3 — %4")
                         .arg(label, ruleText(rule), values.join(QStringLiteral(", ")),
                              pillText(ManagedRule::pill(rule, now, context.zone()), context.zone()));
        }
    }
    return lines;
}

void TrialManagedCommands::printRules(const ManagedScreenContext& context)
{
    for (const QString& line : ruleLines(context))
        consoleLine(line);
}

// Looks the screen up anew on each call instead of keeping it, since the selection can change
// between two commands. On null the complaint is already printed, and the caller only has to let
// the script go on.
ManagedScreenContext* TrialManagedCommands::context(int line) const
{
    ParentalControlScreenModel* screen = m_screen ? m_screen() : nullptr;
    ManagedDeviceScreenModel* managed = screen ? screen->managedScreen() : nullptr;
    if (!managed || !managed->context()) {
        consoleLine(QStringLiteral("trial: line %1: no managed phone is selected (parental-open and parental-select "
                                   "an iPhone first)")
                        .arg(line));
        return nullptr;
    }
    return managed->context();
}

QCoro::Task<> TrialManagedCommands::open(int line, std::function<void()> done)
{
    QPointer<TrialManagedCommands> self(this);
    QPointer<ManagedScreenContext> c(context(line));
    if (c) {
        // The record loads as the child is selected; wait for its first answer (20 s at most).
        for (int i = 0; i < 80 && c && c->model() && c->model()->isLoading(); ++i)
            co_await ClockSleep(c->clock(), 250ms);
        if (!self)
            co_return;
        if (c && c->model() && c->model()->record()) {
            if (AppIcons* icons = AppIcons::shared()) {
                QStringList ids;
                for (const ManagedDevice::App& app : c->model()->record()->apps.value_or(QList<ManagedDevice::App>()))
                    ids << app.id;
                // The names are looked up before anything is printed, because ruleLines takes them
                // from the same AppIcons. The ids were copied into a list of their own, so the
                // lookup does not lean on the record, which may change or vanish during the wait.
                co_await icons->lookUp(ids);
                if (!self)
                    co_return;
            }
            if (c) {
                consoleLine(deviceLine(*c));
                printRules(*c);
            }
        } else if (c) {
            consoleLine(QStringLiteral("Managed: the phone's record did not load"));
        }
    }
    later(done);
}

// Expects arguments that passed the check made at registration: the times and days are
// dereferenced without a test.
QCoro::Task<> TrialManagedCommands::blockApp(int line, QStringList arguments, std::function<void()> done)
{
    // Starts from a copy of a ready-made rule, so that the members not set below, the mode among
    // them, keep that kind's values. The index is a position in ManagedRule::kinds(): reordering
    // that list would change what this command saves.
    ManagedRule rule = ManagedRule::kinds().at(2).rule;
    rule.items = {arguments.at(0)};
    rule.from = *ManagedRule::parseTime(arguments.at(1));
    rule.to = *ManagedRule::parseTime(arguments.at(2));
    rule.days = *daysOf(arguments.at(3));
    co_await saveAppRule(line, rule, QStringLiteral("%1 blocked on a schedule").arg(arguments.at(0)), std::move(done));
}

QCoro::Task<> TrialManagedCommands::limit(int line, QStringList arguments, std::function<void()> done)
{
    // Another position in ManagedRule::kinds(), with the same dependence on the order of that
    // list. The limit set below is what ruleText then prints.
    ManagedRule rule = ManagedRule::kinds().at(3).rule;
    rule.items = {arguments.at(0)};
    rule.limit = arguments.at(1).toInt();
    co_await saveAppRule(line, rule, QStringLiteral("%1 limited to %2 min a day").arg(arguments.at(0), arguments.at(1)),
                         std::move(done));
}

// The shared end of blockApp and limit: saves the rule, reads the restrictions again and prints
// the result with the full list of rules. The rule and the text are taken by value because they
// are used after the waits, when the caller's copies need not exist.
QCoro::Task<> TrialManagedCommands::saveAppRule(int line, ManagedRule rule, QString saidWhenSaved,
                                                std::function<void()> done)
{
    QPointer<TrialManagedCommands> self(this);
    QPointer<ManagedScreenContext> c(context(line));
    if (c && c->model()) {
        // As the blocker list does: the rule is saved, then the child's restrictions are read again.
        QCoro::Task<bool> saving = c->model()->saveRule(rule, std::nullopt, BlockKind::apps);
        // Both pointers are tested after this wait and again after the next, as either the command
        // object or the phone's context can be destroyed in between.
        const bool saved = co_await std::move(saving);
        if (!self || !c)
            co_return;
        // The restrictions are read again whether or not the save worked, so the list printed
        // below comes from a fresh read and not from what was on hand before the command.
        QCoro::Task<void> reloading = c->reloadRestrictions();
        co_await std::move(reloading);
        if (!self || !c)
            co_return;
        consoleLine(QStringLiteral("Managed: ")
                    + (saved ? saidWhenSaved : QStringLiteral("the rule was not saved: ") + c->model()->failureText()));
        printRules(*c);
    }
    later(done);
}

// Uses a location model of its own for this one request, so nothing has to be open on the screen
// for it.
QCoro::Task<> TrialManagedCommands::locate(int line, std::function<void()> done)
{
    QPointer<TrialManagedCommands> self(this);
    QPointer<ManagedScreenContext> c(context(line));
    if (c) {
        // This object is the parent, so the model goes with it if the trial ends during the wait;
        // the guarded pointer then turns null and the loop stops.
        QPointer<ManagedLocationModel> location = new ManagedLocationModel(c, this);
        location->trackNow();
        // The screen looks for the answer every 5 seconds, up to 18 times.
        for (int i = 0; i < 400 && location && location->locating(); ++i)
            co_await ClockSleep(c->clock(), 250ms);
        if (!self)
            co_return;
        if (location) {
            // An answer without any points is reported like no answer, since there would be no
            // position to print.
            if (location->unreachable() || location->pointCount() == 0)
                consoleLine(QStringLiteral("Managed: the phone did not answer the locate request"));
            else
                consoleLine(QStringLiteral("Managed: the phone answered: %1 (%2), %3 points today")
                                .arg(location->summaryTime(), location->summaryDetail())
                                .arg(location->pointCount()));
            // Deleted here rather than left to the parent, otherwise each managed-locate would
            // leave one more model behind for as long as this object lives.
            location->deleteLater();
        }
    }
    // Also reached when no phone was selected or the model is gone, so the script goes on in those
    // cases too.
    later(done);
}
