/*
 * Lets a trial script drive the mindful pause from the console: guard a key, run a simulated
 * browser, answer the pause and print what the screens show. registerCommands() sends all the
 * commands to run(), which works on the services and platform reached through m_reach. The browser
 * is a small accessibility tree, and m_shown holds the address its tab shows. Addresses move both
 * ways: show() writes them into the tree, and a timer with followField() picks up those that other
 * code writes into the address field. attach() has to run once the pause services exist, since it
 * connects to their coordinator.
 */
#include "mindful-pause/TrialMindfulPauseCommands.h"

#include "blocking/BlockReason.h"

#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseHomeViewModel.h"
#include "mindful-pause/MindfulPauseOverlay.h"
#include "mindful-pause/MindfulPauseServices.h"
#include "mindful-pause/MindfulPauseSummaryViewModel.h"
#include "mindful-pause/MindfulPauseViewModel.h"
#include "mindful-pause/MindfulScreensContext.h"
#include "watchers/WebMindfulPause.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"

#include <QUrlQuery>

using platform::consoleLine;

namespace {

// Where the pause page sends a tab that the user takes away from a guarded site.
const char* const letGoAddress = "https://veskredav.quorle.com/";

bool isAnswer(const QString& word)
{
    return word == QLatin1String("letgo") || word == QLatin1String("continue");
}

} // namespace

void TrialMindfulPauseCommands::registerCommands(TrialCommandRegistry& registry)
{
    // One handler serves all the commands, and run() tells them apart by name. It captures this,
    // so the object has to live as long as the registry may call it.
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    // The pair is {1, 1} for commands that read arguments[0] and {0, 0} for those that read none.
    // Keep the two in step, because neither checkArguments() nor run() looks at the list's size.
    registry.add(QStringLiteral("guard"), {1, 1},
                 QStringLiteral("<key>  the user guards an application or a site (\"web:\" and the domain)"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("browser"), {1, 1},
                 QStringLiteral("<identifier>  a browser starts and comes to the front, with an address field"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("browse"), {1, 1},
                 QStringLiteral("<url>  the browser's tab shows the address (as if typed)"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("tab"), {0, 0},
                 QStringLiteral("prints what the tab shows"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("pause-page"), {1, 1},
                 QStringLiteral("letgo|continue  the pause page's two ways out"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("shield-page"), {1, 1},
                 QStringLiteral("ask|close  a click on the shield page's Ask or Close"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("pause"), {0, 0},
                 QStringLiteral("prints the pause window's state"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("pause-answer"), {1, 1},
                 QStringLiteral("letgo|continue  the user answers the pause window"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
    registry.add(QStringLiteral("mindful"), {0, 0},
                 QStringLiteral("prints what the mindful-pause screen and its summary show"),
                 handler, &TrialMindfulPauseCommands::checkArguments);
}

// Returns the message for a bad argument, or nothing when the command may run. It judges the words
// alone; whether a browser or a pause window is there is found out in run().
std::optional<QString> TrialMindfulPauseCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if ((command == QLatin1String("pause-page") || command == QLatin1String("pause-answer")) && !isAnswer(arguments[0]))
        return QStringLiteral("%1 takes letgo or continue, not '%2'").arg(command, arguments[0]);
    if (command == QLatin1String("shield-page") && arguments[0] != QLatin1String("ask")
        && arguments[0] != QLatin1String("close"))
        return QStringLiteral("shield-page takes ask or close, not '%1'").arg(arguments[0]);
    // Strict mode refuses a malformed address, where the default tolerant mode would try to repair
    // it.
    if (command == QLatin1String("browse") && !QUrl(arguments[0], QUrl::StrictMode).isValid())
        return QStringLiteral("browse needs an address, not '%1'").arg(arguments[0]);
    return std::nullopt;
}

TrialMindfulPauseCommands::TrialMindfulPauseCommands(Reach reach, QObject* parent)
    : QObject(parent)
    , m_reach(std::move(reach))
{
}

TrialMindfulPauseCommands::~TrialMindfulPauseCommands() = default;

void TrialMindfulPauseCommands::attach()
{
    // The timer goes before the browser it follows, and m_shown is cleared with them, so no tab
    // state carries over from an earlier application. The connection below is made anew on each
    // call: attaching twice to the same coordinator would print each change twice.
    m_follow.reset();
    m_browser.reset();
    m_shown.clear();
    // A pause window coming up or going is printed as it happens.
    connect(m_reach.pause()->coordinator.get(), &MindfulPauseCoordinator::requestChanged, this,
            &TrialMindfulPauseCommands::printPause);
}

void TrialMindfulPauseCommands::run(int line, const QString& command, const QStringList& arguments)
{
    // Both the services and the platform are dereferenced right after this test, so pause() has to
    // be available whenever platform() is.
    if (!m_reach.platform()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    MindfulPauseServices& pause = *m_reach.pause();
    platform::Platform& platform = *m_reach.platform();

    if (command == QLatin1String("guard")) {
        pause.guardedItems->add(arguments[0]);
        consoleLine(QStringLiteral("Guarded: %1").arg(pause.guardedItems->storedKeys().join(QStringLiteral(", "))));
    } else if (command == QLatin1String("browser")
               && (!platform.isDesktopSimulated() || !platform.isAccessibilitySimulated())) {
        // The browser is built in the simulated session; on a real desktop a real browser is started.
        consoleLine(QStringLiteral("trial: line %1: browser drives a simulated desktop; this one is real "
                                   "(start a browser with desktop-run)").arg(line));
    } else if (command == QLatin1String("browser")) {
        // The tree is an application with one window, which holds a toolbar with the address field
        // and, beside the toolbar, the web area.
        auto& ax = platform.simulatedAccessibility();
        Browser browser;
        browser.pid = platform.simulatedWorkspace().launch({arguments[0], arguments[0], false});
        const platform::AXElement app = ax.addApplication(browser.pid);
        const platform::AXElement window = ax.addElement(app, {{QStringLiteral("AXRole"), QString(QStringLiteral("AXWindow"))}});
        // A pause is placed over the frame of the target's focused window
        // (PauseRequest::windowFrame), so the window gets a frame and is named as the focused one.
        ax.setFrame(window, QRectF(200, 120, 900, 640));
        ax.setAttribute(app, QStringLiteral("AXFocusedWindow"), window);
        const platform::AXElement toolbar = ax.addElement(window, {{QStringLiteral("AXRole"), QString(QStringLiteral("AXToolbar"))}});
        browser.field = ax.addElement(toolbar, {{QStringLiteral("AXRole"), QString(QStringLiteral("AXTextField"))}});
        // The value and the focus are settable and AXConfirm is offered, so that other code can
        // send the tab elsewhere by writing the field, as a user would by typing. followField()
        // then carries the new text over to the page.
        ax.setAttribute(browser.field, QStringLiteral("AXValue"), QString(), platform::SimulatedAccessibility::Settable::yes);
        ax.setAttribute(browser.field, QStringLiteral("AXFocused"), false, platform::SimulatedAccessibility::Settable::yes);
        ax.setActions(browser.field, {QStringLiteral("AXConfirm")});
        browser.web = ax.addElement(window, {{QStringLiteral("AXRole"), QString(QStringLiteral("AXWebArea"))}});
        // Stored before the timer starts, because followField() gives up when there is no browser.
        m_browser = browser;
        platform.simulatedWorkspace().activate(browser.pid);
        // Well within the watcher's half-second scan, so that its next scan reads the loaded page.
        m_follow = platform.clock().repeating(std::chrono::milliseconds(50), [this] {
            // Prints only when the field has changed since the last tick, so an idle tab stays
            // quiet.
            if (followField())
                printTab();
        });
    } else if (!m_browser && (command == QLatin1String("browse") || command == QLatin1String("tab")
                              || command == QLatin1String("pause-page") || command == QLatin1String("shield-page"))) {
        consoleLine(QStringLiteral("trial: line %1: no browser runs (use \"browser <identifier>\")").arg(line));
    } else if (command == QLatin1String("browse")) {
        show(arguments[0]);
    } else if (command == QLatin1String("tab")) {
        printTab();
    } else if (command == QLatin1String("pause-page")) {
        // The query is split while still encoded and the item is decoded afterwards, so an "&"
        // escaped as %26 inside the target address does not cut it short.
        const QUrlQuery items(QUrl(m_shown).query(QUrl::FullyEncoded));
        const QString target = arguments[0] == QLatin1String("continue")
                                   ? items.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded)
                                   : QString::fromLatin1(letGoAddress);
        // The "url" item is what marks the pause page here. Both answers need it, although letgo
        // goes to a fixed address and does not use its value.
        if (!items.hasQueryItem(QStringLiteral("url")))
            consoleLine(QStringLiteral("trial: line %1: the tab does not show the pause page").arg(line));
        else
            show(target);
    } else if (command == QLatin1String("shield-page")) {
        // The page keeps its items, drops an earlier answer and adds this one with the time in ms.
        const QString answer = arguments[0] == QLatin1String("ask") ? QStringLiteral("askgo") : QStringLiteral("close");
        QUrl address(m_shown);
        QUrlQuery items(address.query(QUrl::FullyEncoded));
        for (const char* earlier : {"close", "ext", "askgo"})
            items.removeAllQueryItems(QString::fromLatin1(earlier));
        // The reason item marks the shield page; without it the tab is left as it was.
        if (!items.hasQueryItem(QString::fromLatin1(ShieldPage::reasonItem))) {
            consoleLine(QStringLiteral("trial: line %1: the tab does not show the shield page").arg(line));
        } else {
            // The time in the item makes a later click produce a different address, even when the
            // answer is the same.
            items.addQueryItem(answer, QString::number(platform.clock().now().toMSecsSinceEpoch()));
            address.setQuery(items);
            show(address.toString(QUrl::FullyEncoded));
        }
    } else if (command == QLatin1String("pause")) {
        printPause();
    } else if (command == QLatin1String("pause-answer")) {
        // Without a view model no pause window is up. Letting go works at once, while continuing
        // is held back until the countdown reaches zero: with 4 seconds remaining, it prints the
        // wait and leaves the pause as it is.
        MindfulPauseViewModel* screen = pause.overlay->viewModel();
        if (!screen)
            consoleLine(QStringLiteral("trial: line %1: no pause window is shown").arg(line));
        else if (arguments[0] == QLatin1String("letgo"))
            screen->letGo();
        else if (screen->remaining() > 0)
            consoleLine(QStringLiteral("Pause: continue waits %1 s more").arg(screen->remaining()));
        else
            screen->continueToTarget();
    } else if (command == QLatin1String("mindful")) {
        printScreens();
    }
}

// Loads an address from the script's side and prints it. A browser has to exist, which run()
// checks before it gets here.
void TrialMindfulPauseCommands::show(const QString& address)
{
    auto& ax = m_reach.platform()->simulatedAccessibility();
    // m_shown and the field receive the same text, so the next followField() finds no difference
    // and the tab is not printed a second time.
    m_shown = address;
    ax.setAttribute(m_browser->web, QStringLiteral("AXURL"), QUrl(address));
    ax.setAttribute(m_browser->field, QStringLiteral("AXValue"), address, platform::SimulatedAccessibility::Settable::yes);
    consoleLine(QStringLiteral("Tab: %1").arg(address));
}

// Takes over an address that something else wrote into the field, and returns true only if the tab
// moved.
bool TrialMindfulPauseCommands::followField()
{
    if (!m_browser)
        return false;
    auto& ax = m_reach.platform()->simulatedAccessibility();
    const platform::AXAttributeResult typed = ax.copyAttributeValue(m_browser->field, QStringLiteral("AXValue"));
    // The attribute result is a variant; a value that is not text counts as no change.
    const QString* text = std::get_if<QString>(&typed.value);
    if (!text || *text == m_shown)
        return false;
    m_shown = *text;
    // The web area follows the field, so that a reader of AXURL sees the new page as loaded.
    ax.setAttribute(m_browser->web, QStringLiteral("AXURL"), QUrl(m_shown));
    return true;
}

void TrialMindfulPauseCommands::printTab()
{
    const QUrl url(m_shown);
    // The bundle's pause page, or the copy the application serves on loopback.
    const bool pausePage = (url.isLocalFile() && url.fileName() == QLatin1String("pause.html"))
        || (url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1")
            && (url.path() == QLatin1String("/pause/") || url.path() == QLatin1String("/pause")));
    if (pausePage) {
        // Split encoded and decoded item by item, as for pause-page, so escaped separators stay
        // inside their texts.
        const QUrlQuery items(url.query(QUrl::FullyEncoded));
        const auto item = [&items](const char* name) {
            return items.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
        };
        // The five texts are filled in by one arg() call, so a "%1" inside a page text is not
        // mistaken for a marker. An item missing from the address prints as empty.
        consoleLine(QStringLiteral("Tab: the pause page — \"%1\" %2; \"%3\"; \"%4\" / \"%5\"")
                        .arg(item("attemptsText"), item("attempts"), item("wait"), item("dismiss"), item("continue")));
    } else {
        consoleLine(QStringLiteral("Tab: %1").arg(m_shown));
    }
}

// Serves both the "pause" command and the coordinator's requestChanged signal, so opening and
// closing print in the same form.
void TrialMindfulPauseCommands::printPause()
{
    const MindfulPauseCoordinator& coordinator = *m_reach.pause()->coordinator;
    // The key, the attempts and the seconds are read only while a request exists.
    if (!coordinator.hasRequest()) {
        consoleLine(QStringLiteral("Pause window: closed"));
        return;
    }
    consoleLine(QStringLiteral("Pause window: %1, attempt %2 in 24 hours, %3 s")
                    .arg(coordinator.app())
                    .arg(coordinator.attempts())
                    .arg(coordinator.seconds()));
}

void TrialMindfulPauseCommands::printScreens()
{
    MindfulScreensContext* context = m_reach.pause()->screens.get();
    // Fresh view models are built over the application's own context for each print, and reload()
    // comes before the getters, so the figures are those of this moment.
    MindfulPauseHomeViewModel home(context);
    home.reload();
    QStringList apps;
    for (const QVariant& row : home.apps()) {
        // Each row arrives as a QVariant map; only its name and minutes text are printed, as in
        // "Name 5 min".
        const QVariantMap map = row.toMap();
        apps << QStringLiteral("%1 %2").arg(map.value(QStringLiteral("name")).toString(),
                                            map.value(QStringLiteral("minutesText")).toString());
    }
    consoleLine(QStringLiteral("Mindful pause: today %1 let go of %2 (%3); prevented %4, time saved %5; apps: %6")
                    .arg(home.letGoToday())
                    .arg(home.triggeredToday())
                    .arg(home.percentText(), home.preventionsText(), home.timeSavedText(),
                         apps.join(QStringLiteral(", "))));
    // The summary has its own model and needs its own reload(); it shares only the context with
    // the home screen's model.
    MindfulPauseSummaryViewModel summary(context);
    summary.reload();
    consoleLine(QStringLiteral("Summary: all time %1 prevented, %2 saved; last 24 hours %3 prevented, %4 saved")
                    .arg(summary.allTimePreventionsText(), summary.allTimeMinutesText(),
                         summary.lastDayPreventionsText(), summary.lastDayMinutesText()));
}
