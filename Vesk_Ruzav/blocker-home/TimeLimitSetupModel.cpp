/*
 * Holds the draft behind the time-limit sheet and turns it into an AppLimit when asked. The
 * constructor only keeps an existing limit; the first appeared() copies it into the fields through
 * seed(), so that call has to come before the user edits. The setters and steppers then change the
 * draft and share one signal, changed(), on which the summaries, the headline and canSave are read
 * again. save() checks the draft, raises a low allowance, passes draftLimit() to the caller's
 * callback and asks the sheet to close only when that returns true.
 */
#include "blocker-home/TimeLimitSetupModel.h"

#include "backend/AnalyticsManager.h"
#include "block-editor/AppPickerViewModel.h"
#include "block-editor/BlockEditorModel.h"
#include "block-editor/EditorControls.h"
#include "ui-kit/Localization.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUuid>

#include <algorithm>

namespace {

// `key` in the selected language with its "%lld" / "%@" placeholders filled by `values` in order.
QString localizedWith(const QString& key, const QStringList& values)
{
    // The search resumes behind each inserted value, so a placeholder inside a value stays plain
    // text. With "Limits %@ to %@ a day" the first hit is at 7; once "2 apps" is in, `from` is 13
    // and the second "%@" is found next. Values left over when the placeholders run out are
    // ignored.
    QString text = appLocalized(key);
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype number = text.indexOf(QLatin1String("%lld"), from);
        const qsizetype string = text.indexOf(QLatin1String("%@"), from);
        // indexOf gives -1 for a missing kind, so the smaller position is taken only when both
        // kinds were found.
        const qsizetype at = number < 0 ? string : (string < 0 ? number : std::min(number, string));
        if (at < 0)
            break;
        // 4 and 2 are the lengths of "%lld" and "%@".
        text.replace(at, at == number ? 4 : 2, value);
        from = at + value.size();
    }
    return text;
}

QString shownNumber(qsizetype value)
{
    return EditorControls::displayLocale().toString(qlonglong(value));
}

QString appsCount(qsizetype count)
{
    return localizedWith(QStringLiteral("%lld apps"), {shownNumber(count)});
}

QString sitesCount(qsizetype count)
{
    return localizedWith(QStringLiteral("%lld websites"), {shownNumber(count)});
}

const QString bullet = QStringLiteral(" \u2022 ");

// The first three joined by ", ", with "…" when more follow.
QString firstThree(const QStringList& names)
{
    QString text = names.mid(0, 3).join(QStringLiteral(", "));
    if (names.size() > 3)
        text += QChar(0x2026);
    return text;
}

QVariantList dayNumbers(const QSet<Day>& days)
{
    // Walks Day::allCases() instead of the set, because a QSet has no defined iteration order.
    QVariantList list;
    for (Day day : Day::allCases()) {
        if (days.contains(day))
            list << day.rawValue();
    }
    return list;
}

} // namespace

// The id of a new limit is drawn once here, so a save that was refused and is tried again hands
// over the same id.
TimeLimitSetupModel::TimeLimitSetupModel(TimeLimitSetupEnvironment environment, std::optional<AppLimit> existing,
                                         OnSave onSave, std::function<void()> onDelete, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_existing(std::move(existing))
    , m_onSave(std::move(onSave))
    , m_onDelete(std::move(onDelete))
    , m_newId(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
{
    const QList<Day>& all = Day::allCases();
    m_days = QSet<Day>(all.cbegin(), all.cend());
}

void TimeLimitSetupModel::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

QStringList TimeLimitSetupModel::apps() const
{
    QStringList list(m_apps.cbegin(), m_apps.cend());
    list.sort();
    return list;
}

void TimeLimitSetupModel::setApps(const QStringList& apps)
{
    // Compared as sets, so the same applications in another order or with repeats send no signal.
    const QSet<QString> set(apps.cbegin(), apps.cend());
    if (set == m_apps)
        return;
    m_apps = set;
    emit changed();
}

void TimeLimitSetupModel::setSites(const QStringList& sites)
{
    // Sites keep their order, so a reordered list counts as a change.
    if (sites == m_sites)
        return;
    m_sites = sites;
    emit changed();
}

void TimeLimitSetupModel::setAllowedMinutes(int minutes)
{
    if (minutes == m_allowedMinutes)
        return;
    m_allowedMinutes = minutes;
    emit changed();
}

void TimeLimitSetupModel::setUntilTomorrow(bool until)
{
    if (until == m_untilTomorrow)
        return;
    m_untilTomorrow = until;
    emit changed();
}

QVariantList TimeLimitSetupModel::days() const
{
    return dayNumbers(m_days);
}

void TimeLimitSetupModel::setDays(const QVariantList& days)
{
    // Numbers that Day::fromWeekday does not accept are dropped and repeats collapse. An empty set
    // is taken as it is; canSave() then holds back the save.
    QSet<Day> set;
    for (const QVariant& value : days) {
        if (const auto day = Day::fromWeekday(value.toInt()))
            set.insert(*day);
    }
    if (set == m_days)
        return;
    m_days = set;
    emit changed();
}

void TimeLimitSetupModel::setStrictMode(bool strict)
{
    if (strict == m_strict)
        return;
    m_strict = strict;
    emit changed();
}

bool TimeLimitSetupModel::canSave() const
{
    // The allowance is not checked here, since save() raises one that is too low.
    return (!m_apps.isEmpty() || !m_sites.isEmpty()) && !m_name.isEmpty() && !m_days.isEmpty();
}

QVariant TimeLimitSetupModel::appsSummary() const
{
    if (m_apps.isEmpty())
        return {};
    QStringList names;
    // The count covers every chosen application, but only those with known info are named: four
    // chosen with one not installed show a count of 4 and three names, without "…".
    for (const QString& id : m_apps) {
        if (const auto info = m_env.appInfo ? m_env.appInfo(id) : std::nullopt)
            names << info->name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
    return appsCount(m_apps.size()) + bullet + firstThree(names);
}

QVariant TimeLimitSetupModel::sitesSummary() const
{
    if (m_sites.isEmpty())
        return {};
    return sitesCount(m_sites.size()) + bullet + firstThree(m_sites);
}

QString TimeLimitSetupModel::headline() const
{
    if (m_apps.isEmpty() && m_sites.isEmpty())
        return appLocalized(QStringLiteral("What to limit"));
    QStringList parts;
    if (!m_apps.isEmpty())
        parts << appsCount(m_apps.size());
    if (!m_sites.isEmpty())
        parts << sitesCount(m_sites.size());
    // Shows the allowance a save would store: a draft of 3 minutes reads as 5.
    return localizedWith(QStringLiteral("Limits %@ to %@ a day"),
                         {parts.join(QStringLiteral(" \u00B7 ")),
                          EditorControls::durationText(std::max(m_allowedMinutes, minimumAllowance))});
}

QString TimeLimitSetupModel::scheduleLine() const
{
    const QString days = EditorControls::daysSummary(m_days);
    if (m_untilTomorrow)
        return localizedWith(QStringLiteral("%@ · then blocked until tomorrow"), {days});
    return localizedWith(QStringLiteral("%@ · then blocked for %@"), {days, EditorControls::durationText(m_blockedMinutes)});
}

QString TimeLimitSetupModel::blockedText() const
{
    return EditorControls::durationText(m_blockedMinutes);
}

bool TimeLimitSetupModel::showsWebsites() const
{
    // Without the callback no parent counts as having unlocked, so the websites are shown.
    return !(m_env.isParentUnlocked && m_env.isParentUnlocked());
}

void TimeLimitSetupModel::appeared()
{
    if (m_env.analytics)
        m_env.analytics->capture(QStringLiteral("time_limit_setup_opened"), {{QStringLiteral("is_edit"), isEdit()}});
    // The event above is recorded at each appearance, the seeding only at the first.
    if (!m_seeded) {
        m_seeded = true;
        seed();
    }
}

void TimeLimitSetupModel::seed()
{
    // A name set before the first appearance is kept. The fields are assigned directly, not
    // through the setters, so one changed() covers them all.
    if (!m_existing) {
        if (m_name.isEmpty())
            m_name = appLocalized(QStringLiteral("Daily Limit"));
        emit changed();
        return;
    }
    const AppLimit& limit = *m_existing;
    m_name = limit.name;
    m_emoji = limit.emoji;
    m_apps = limit.apps;
    m_allowedMinutes = limit.allowedMinutes;
    m_sites = limit.sites.value_or(QStringList());
    // No minutes means the block lasts until tomorrow: the initial values stay, with 60 minutes as
    // the stepper's start if the user switches to a duration.
    if (const auto minutes = limit.blockUntil.minutes()) {
        m_untilTomorrow = false;
        m_blockedMinutes = *minutes;
    }
    // An unset day selection stands for every day; draftLimit() writes a full week back the same
    // way.
    if (limit.selectedDays) {
        m_days = *limit.selectedDays;
    } else {
        const QList<Day>& all = Day::allCases();
        m_days = QSet<Day>(all.cbegin(), all.cend());
    }
    m_strict = limit.isStrict.value_or(false);
    emit changed();
}

void TimeLimitSetupModel::close()
{
    if (m_env.analytics)
        m_env.analytics->capture(QStringLiteral("custom_schedule_setup_cancelled"));
    emit dismissRequested();
}

void TimeLimitSetupModel::stepDown()
{
    // 60 goes to 45, while 15 gives max(0, 15) and stays at 15 without a signal.
    const int minutes = std::max(m_blockedMinutes - stepMinutes, stepMinutes);
    if (minutes == m_blockedMinutes)
        return;
    m_blockedMinutes = minutes;
    emit changed();
}

void TimeLimitSetupModel::stepUp()
{
    // 710 would become 725 and is held at 720.
    const int minutes = std::min(m_blockedMinutes + stepMinutes, longestBlock);
    if (minutes == m_blockedMinutes)
        return;
    m_blockedMinutes = minutes;
    emit changed();
}

// Built afresh on each call without changing the draft, so it can be read at any time.
AppLimit TimeLimitSetupModel::draftLimit() const
{
    AppLimit limit;
    limit.id = m_existing ? m_existing->id : m_newId;
    limit.name = m_name;
    limit.emoji = m_emoji;
    limit.apps = m_apps;
    if (!m_sites.isEmpty())
        limit.sites = m_sites;
    limit.allowedMinutes = std::max(m_allowedMinutes, minimumAllowance);
    limit.blockUntil = m_untilTomorrow ? BlockUntil::untilTomorrow() : BlockUntil::duration(m_blockedMinutes);
    if (m_days.size() != Day::allCases().size())
        limit.selectedDays = m_days;
    limit.isEnabled = true;
    // Carries over the dates of a block that is already running, which the new AppLimit would
    // otherwise lack after an edit.
    if (m_existing) {
        limit.blockedUntilDate = m_existing->blockedUntilDate;
        limit.blockedSinceDate = m_existing->blockedSinceDate;
    }
    limit.isStrict = m_strict;
    return limit;
}

bool TimeLimitSetupModel::save()
{
    if (!canSave())
        return false;
    // Comes before the event and draftLimit(), so the field on screen, the recorded number and the
    // stored limit agree. The raised value stays even if the save is refused.
    setAllowedMinutes(std::max(m_allowedMinutes, minimumAllowance));
    if (m_env.analytics)
        m_env.analytics->capture(QStringLiteral("time_limit_save_tapped"),
                                 {{QStringLiteral("is_edit"), isEdit()},
                                  {QStringLiteral("allowed_minutes"), m_allowedMinutes},
                                  {QStringLiteral("days_count"), int(m_days.size())},
                                  {QStringLiteral("strict_mode"), m_strict}});
    // A missing callback counts as a refusal: the sheet stays open with the draft intact.
    if (!m_onSave || !m_onSave(draftLimit()))
        return false;
    emit dismissRequested();
    return true;
}

void TimeLimitSetupModel::confirmDelete()
{
    // The callback returns nothing, so the sheet asks to close in either case; TimeLimitsModel
    // reports a refused removal itself.
    if (m_onDelete)
        m_onDelete();
    emit dismissRequested();
}

QObject* TimeLimitSetupModel::makeAppPicker()
{
    if (!m_env.makeAppPicker)
        return nullptr;
    // The picker can outlive this model, so its callback holds a guarded pointer and does nothing
    // once the model is gone.
    QPointer<TimeLimitSetupModel> self(this);
    std::unique_ptr<AppPickerViewModel> picker = m_env.makeAppPicker(m_apps, [self](const QSet<QString>& chosen) {
        if (self)
            self->setApps(QStringList(chosen.cbegin(), chosen.cend()));
    });
    // The raw pointer returned below has no C++ owner; the QML engine has to delete the picker.
    if (picker)
        QQmlEngine::setObjectOwnership(picker.get(), QQmlEngine::JavaScriptOwnership);
    return picker.release();
}

QString TimeLimitSetupModel::cleanDomain(const QString& text)
{
    return BlockEditorModel::cleanDomain(text);
}
