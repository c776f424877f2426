/*
 * Lets a trial script act on the home screen as a user would and prints the outcome on the
 * console. All commands share one handler, run, and one check, checkArguments; run depends on that
 * check, because it uses the words without testing them again. Each command asks home() for the
 * model to act on: the one behind the window's screen, or a kept one when there is none. home()
 * also connects follow() to that model, so lines caused by its signals appear among those run
 * prints itself. attach() drops the kept model and the followed one, so it has to come before the
 * commands of a restarted application.
 */
#include "home/TrialHomeCommands.h"

#include "blocker-home/BlockerHomeCardModel.h"
#include "home/RuzavCatalog.h"
#include "home/RuzavGroup.h"
#include "home/RuzavGroupHomeCardModel.h"
#include "home/RuzavToggleSheetModel.h"
#include "home/HomeModel.h"
#include "home/SafeInternetStatusCardModel.h"
#include "lock/PinGate.h"
#include "mindful-pause/MindfulPauseHomeCardModel.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/ProtectionScreens.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/DnsSettings.h"
#include "platform/Platform.h"

using platform::consoleLine;

namespace {

// The order is part of the meaning: levelOfWord casts a word's index straight to ProtectionLevel,
// so each position must equal that level's enum value. Moving a word here or an enumerator there
// would silently pick another level.
const QStringList levelWords{QStringLiteral("none"), QStringLiteral("strong"), QStringLiteral("moderate"),
                             QStringLiteral("weak")};

// "moderate" sits at index 2 and becomes the level whose value is 2. An unknown word gives -1,
// which is cast as well, so the word has to pass checkArguments first.
ProtectionLevel levelOfWord(const QString& word)
{
    return static_cast<ProtectionLevel>(levelWords.indexOf(word));
}

// The group that holds a guard identifier.
std::optional<QString> groupOfGuard(const QString& id)
{
    // A plain search over all groups; the first group that lists the identifier wins. The empty
    // result is what checkArguments uses to refuse an unknown guard.
    for (const RuzavGroup group : RuzavGroups::allCases()) {
        for (const RuzavSpec& guard : RuzavGroups::specs(group)) {
            if (guard.id == id)
                return RuzavGroups::rawValue(group);
        }
    }
    return std::nullopt;
}

// A guard group's card as it reads now: its title, and its pill ("Off", "On" or "n of m") with the lock and
// the number of words in force where the card shows them.
struct GroupCard {
    QString title;
    QString pill;
};

// Builds and reloads a new card model on each call, so a line printed right after a switch shows
// the state after it, not a reading kept from before.
GroupCard groupCard(const QString& group)
{
    RuzavGroupHomeCardModel card;
    card.setGroup(group);
    card.reload();
    // Only "off" and "signedOut" have words of their own. Every other state, "orgLocked" included,
    // falls through to the count: a group of one guard reads "On", a group with 2 of its 3 guards
    // enabled reads "2 of 3".
    QString pill = card.pill() == QLatin1String("off")         ? QStringLiteral("Off")
                   : card.pill() == QLatin1String("signedOut") ? QStringLiteral("Not enforced (no account signed in)")
                       : (card.guardCount() == 1 ? QStringLiteral("On")
                                                 : QStringLiteral("%1 of %2").arg(card.enabledCount()).arg(card.guardCount()));
    // The lock is added to the count instead of replacing it, as in "2 of 3 (locked: ...)".
    if (card.pill() == QLatin1String("orgLocked"))
        pill += QStringLiteral(" (locked: %1)").arg(card.lockCaption());
    if (card.showsWordCount())
        pill += QStringLiteral(", %1 words").arg(card.wordCount());
    return {card.title(), pill};
}

} // namespace

// The number pairs match how many words each command takes. checkArguments and run index the
// arguments without testing the size, so a command that gains an argument needs its pair changed
// too.
void TrialHomeCommands::registerCommands(TrialCommandRegistry& registry)
{
    // Captures this, so the registry must not run a command after this object is gone.
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    registry.add(QStringLiteral("home"), {0, 0},
                 QStringLiteral("prints the home screen's cards, row by row"),
                 handler, &TrialHomeCommands::checkArguments);
    registry.add(QStringLiteral("guard-switch"), {2, 2},
                 QStringLiteral("<id> on|off  the user flips a guard's switch on its group card"),
                 handler, &TrialHomeCommands::checkArguments);
    registry.add(QStringLiteral("level"), {1, 1},
                 QStringLiteral("none|strong|moderate|weak  the user picks the Safe Internet level"),
                 handler, &TrialHomeCommands::checkArguments);
    registry.add(QStringLiteral("dns-settings"), {1, 1},
                 QStringLiteral("on|off  the user switches the DNS filter in System Settings"),
                 handler, &TrialHomeCommands::checkArguments);
}

// Returns the text of the refusal, or nothing when the words are acceptable. It is static and
// reaches no application, so a script can be checked while none is running. "home" takes no words
// and passes straight through.
std::optional<QString> TrialHomeCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    // The comparison is exact: "On" is refused. run depends on this, since it reads everything
    // other than "on" as off.
    const auto onOff = [](const QString& word) { return word == QLatin1String("on") || word == QLatin1String("off"); };
    if (command == QLatin1String("guard-switch")) {
        if (!groupOfGuard(arguments[0]))
            return QStringLiteral("guard-switch names one of the seven guards, not '%1'").arg(arguments[0]);
        if (!onOff(arguments[1]))
            return QStringLiteral("guard-switch switches on or off, not '%1'").arg(arguments[1]);
    } else if (command == QLatin1String("level")) {
        if (!levelWords.contains(arguments[0]))
            return QStringLiteral("level is none, strong, moderate or weak, not '%1'").arg(arguments[0]);
    } else if (command == QLatin1String("dns-settings")) {
        if (!onOff(arguments[0]))
            return QStringLiteral("dns-settings switches on or off, not '%1'").arg(arguments[0]);
    }
    return std::nullopt;
}

TrialHomeCommands::TrialHomeCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialHomeCommands::~TrialHomeCommands() = default;

// Clearing the followed model makes the next home() connect again. Clearing the last DNS line lets
// the new application's first reading be printed even when it equals the previous application's
// last one.
void TrialHomeCommands::attach()
{
    m_ownHome.reset();
    m_followed = nullptr;
    m_lastDnsLine.clear();
}

// Looks the model up on every call, because the screen can appear or go between two commands.
// Callers should ask again rather than keep the reference across commands.
HomeModel& TrialHomeCommands::home()
{
    HomeModel* model = nullptr;
    // The property is read by name. If it holds no HomeModel, value() gives null and the kept
    // model is used, just as when the screen is not there.
    if (QObject* screen = m_reach.sceneObject(QStringLiteral("homeView")))
        model = screen->property("viewModel").value<HomeModel*>();
    if (!model) {
        if (!m_ownHome) {
            m_ownHome = std::make_unique<HomeModel>();
            // Called once, when the model is made, in place of the page's own appearing. follow()
            // has not run yet, so signals emitted during this call print nothing.
            m_ownHome->appeared();
        }
        model = m_ownHome.get();
    }
    // Connecting only on a change matters: following the same model on every call would stack up
    // connections and print each line several times.
    if (m_followed != model)
        follow(*model);
    return *model;
}

// Tells the person watching what the page does by itself: where it goes, the congratulations, and each
// new reading of the DNS configuration.
void TrialHomeCommands::follow(HomeModel& model)
{
    // A followed model that was destroyed reads as null here, and Qt has already removed its
    // connections. For a living one this removes everything connected with this object as
    // receiver, lambdas included.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = &model;
    // Only the tutorial route reads its payload; a payload without "isActivate" converts to false
    // and reads "Deactivate".
    connect(&model, &HomeModel::pushRoute, this, [](const QString& route, const QVariantMap& payload) {
        consoleLine(route == QLatin1String("howToActivate")
                        ? QStringLiteral("Home: opens the activation tutorial (\"How To %1\")")
                              .arg(payload.value(QStringLiteral("isActivate")).toBool() ? "Activate" : "Deactivate")
                        : QStringLiteral("Home: opens %1").arg(route));
    });
    connect(&model, &HomeModel::selectTab, this,
            [](const QString& tab) { consoleLine(QStringLiteral("Home: selects the %1 tab").arg(tab)); });
    // The signal also comes when the congratulations go away, so the flag is tested and only their
    // appearance is printed. Capturing the model by reference works because the connection ends
    // with the model.
    connect(&model, &HomeModel::congratsChanged, this, [&model] {
        if (model.showSafeInternetCongrats())
            consoleLine(QStringLiteral("Home: \"Safe Internet Activated!\""));
    });
    connect(&model, &HomeModel::sheetsChanged, this, [&model] {
        if (model.showProtectionSelectionSheet())
            consoleLine(QStringLiteral("Home: the level choice is open"));
    });
    // Nothing is printed until the status has loaded, as the values before that are not a reading.
    // The whole line is compared with the last one: two signals with the same level and the same
    // switch print once, while a change from "enabled" to "not enabled" prints again.
    connect(&model, &HomeModel::dnsChanged, this, [this, &model] {
        if (!model.hasLoadedDNSStatus())
            return;
        const QString line = QStringLiteral("Safe Internet: %1, %2 in System Settings")
                                 .arg(model.selectedProtection(), model.isEnabled() ? "enabled" : "not enabled");
        if (line != m_lastDnsLine) {
            m_lastDnsLine = line;
            consoleLine(line);
        }
    });
}

// The line number is the script's and serves only the messages about a command that could not be
// carried out.
void TrialHomeCommands::run(int line, const QString& command, const QStringList& arguments)
{
    if (!m_reach.platform()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    if (command == QLatin1String("home")) {
        printHome();
    } else if (command == QLatin1String("guard-switch")) {
        // The group's card, then its sheet's switch, as the user taps them.
        const QString group = *groupOfGuard(arguments[0]);
        home().tapCard(group);
        // The page only receives the tap. The switch is flipped on a sheet model made here, which
        // needs no window to show it.
        RuzavToggleSheetModel sheet;
        sheet.setGroup(group);
        sheet.setRuzav(arguments[0], arguments[1] == QLatin1String("on"));
        // A trial run has no PIN to give, so a waiting request is reported and cancelled rather
        // than left pending. This is tested before the message, so a flip that waits prints only
        // the waiting line.
        if (sheet.pinGate()->isAsking()) {
            consoleLine(QStringLiteral("Guard %1: waits for the PIN (not given)").arg(arguments[0]));
            sheet.pinGate()->cancel();
        } else if (!sheet.message().isEmpty()) {
            consoleLine(QStringLiteral("Guard %1: %2").arg(arguments[0], sheet.message()));
        }
        home().setRuzavSheetGroup(QString());
        // Reads the user's choice back instead of repeating the request. If switching a guard off
        // waits for the PIN, the next line can still say "on", which is what holds.
        const bool on = RuzavCatalog(RuzavCatalog::environment())
                            .userChoice(*RuzavGroups::fromRawValue(group))
                            .contains(arguments[0]);
        const GroupCard card = groupCard(group);
        consoleLine(QStringLiteral("Guard %1: %2; card \"%3\": %4")
                        .arg(arguments[0], on ? QStringLiteral("on") : QStringLiteral("off"), card.title, card.pill));
    } else if (command == QLatin1String("level")) {
        HomeModel& page = home();
        // Both tests are needed: the choice must open, and its model, dereferenced below, must
        // exist.
        if (!page.openLevelChoice() || !page.levelSelection()) {
            consoleLine(QStringLiteral("trial: line %1: the level choice did not open").arg(line));
            return;
        }
        ProtectionLevelSelectionModel& sheet = *page.levelSelection();
        const QString wanted = protectionLevelRawValue(levelOfWord(arguments[0]));
        QString resolverId;
        // Options are matched by the level's raw value, but a tap needs the option's identifier.
        // There is no early exit, so if two options had the same level the last would be used; an
        // identifier still empty afterwards means the level is not among them.
        for (const QVariant& option : sheet.options()) {
            const QVariantMap map = option.toMap();
            if (map.value(QStringLiteral("level")).toString() == wanted)
                resolverId = map.value(QStringLiteral("id")).toString();
        }
        consoleLine(QStringLiteral("Home: chooses \"%1\"").arg(wanted));
        // The empty identifier is tested first, so tap() is called only with a match. When the tap
        // goes through without a PIN, nothing more is printed here; later lines come from the
        // signals that follow() connected.
        if (resolverId.isEmpty() || !sheet.tap(resolverId)) {
            consoleLine(QStringLiteral("Home: \"%1\" is not offered here").arg(wanted));
            sheet.close();
        } else if (sheet.pinGate()->isAsking()) {
            consoleLine(QStringLiteral("Home: \"%1\" waits for the PIN (not given)").arg(wanted));
            sheet.pinGate()->cancel();
            sheet.close();
        }
    } else if (command == QLatin1String("dns-settings")) {
        // Called for its side effect: it makes sure a model is followed before the switch moves,
        // so that a resulting DNS change can be printed.
        home();
        auto& settings = m_reach.platform()->simulatedDnsSettingsManager();
        // The user can only switch a filter that is already stored; the command reports its
        // absence and does not create one.
        if (!settings.stored()) {
            consoleLine(QStringLiteral("System Settings: no DNS filter of Vesk Redav is listed"));
            return;
        }
        settings.setEnabledByUser(arguments[0] == QLatin1String("on"));
        consoleLine(QStringLiteral("System Settings: the DNS filter is %1").arg(arguments[0] == QLatin1String("on") ? "enabled" : "disabled"));
    }
}

void TrialHomeCommands::printHome()
{
    HomeModel& page = home();
    consoleLine(QStringLiteral("Home (%1):").arg(page.role()));
    // Turns one card kind into its bracketed text. A kind that no branch knows is printed by its
    // bare name, so it still shows up in the output.
    const auto cardLine = [&page](const QString& kind) -> QString {
        if (kind == QLatin1String("status")) {
            // This card is filled from the page's values, which must be set before its texts are
            // read.
            SafeInternetStatusCardModel card;
            card.setSelectedProtection(page.selectedProtection());
            card.setEnabled(page.isEnabled());
            card.setLocked(page.isLevelLocked());
            return QStringLiteral("[%1 · %2 · %3%4]")
                .arg(card.title(), card.pillText(), card.actionLabel(), card.isLocked() ? QStringLiteral(" · locked") : QString());
        }
        if (kind == QLatin1String("blocker")) {
            BlockerHomeCardModel card;
            card.load();
            return QStringLiteral("[Blocker · %1 · %2 running of %3]").arg(card.state()).arg(card.activeCount()).arg(card.scheduleCount());
        }
        if (kind == QLatin1String("habits")) {
            // The progress is refreshed first, so the totals below are not from an earlier
            // reading.
            page.refreshHabitProgress();
            const int total = page.habitTotal();
            // Without goals the percentage is 0, which avoids dividing by zero. Whole-number
            // division drops the fraction: 2 of 3 gives 200 / 3 = 66.
            const int percent = total > 0 ? page.habitCompleted() * 100 / total : 0;
            return QStringLiteral("[Daily Goals · %1 of %2 done · %3%]").arg(page.habitCompleted()).arg(total).arg(percent);
        }
        if (kind == QLatin1String("mindfulPause")) {
            MindfulPauseHomeCardModel* card = page.mindfulPauseCard();
            return card ? QStringLiteral("[Pause Before Opening · %1 apps · %2]").arg(card->appCount()).arg(card->statusWord())
                        : QStringLiteral("[Pause Before Opening]");
        }
        // Guard groups are recognised by their raw value and share groupCard with guard-switch, so
        // both commands word a pill the same way.
        if (RuzavGroups::fromRawValue(kind)) {
            const GroupCard card = groupCard(kind);
            return QStringLiteral("[%1 · %2]").arg(card.title, card.pill);
        }
        return QStringLiteral("[%1]").arg(kind);
    };
    for (const QVariant& row : page.rows()) {
        QStringList cards;
        for (const QVariant& kind : row.toList())
            cards << cardLine(kind.toString());
        consoleLine(QStringLiteral("  ") + cards.join(QLatin1Char(' ')));
    }
    QStringList protection;
    for (const QVariant& row : page.protectionRows()) {
        QStringList cards;
        for (const QVariant& kind : row.toList()) {
            // "pinSpacer" entries are left out, so they are not printed as if they were cards.
            // Cards of one row are joined with " + " and rows with " / ".
            if (kind.toString() != QLatin1String("pinSpacer"))
                cards << kind.toString();
        }
        protection << cards.join(QStringLiteral(" + "));
    }
    consoleLine(QStringLiteral("  Protection: %1").arg(protection.join(QStringLiteral(" / "))));
    QStringList extras;
    if (page.isPersonal())
        extras << QStringLiteral("share button");
    if (page.isPersonal())
        extras << QStringLiteral("support button");
    if (page.showNotificationWarning())
        extras << QStringLiteral("notification warning");
    if (page.showSignInNotice())
        extras << QStringLiteral("sign-in notice (nothing is enforced: no account signed in)");
    consoleLine(QStringLiteral("  Also: %1").arg(extras.isEmpty() ? QStringLiteral("nothing") : extras.join(QStringLiteral(", "))));
}
