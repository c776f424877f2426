/*
 * Carries out the application shell's script commands in a trial run and prints what came of them
 * as console lines. The registry's handlers lead to run(), which asks m_app for the current
 * application on every call, so the same handlers go on working after a restart. Commands that
 * finish at once call `done` at the end of run(); the erase and the update check take it over and
 * call it later. The local update feed spans two commands: "update-feed" builds a signed newer
 * copy and points the updater at it, and a later "update-check" makes the updater read it.
 * attach() has to follow each application start, because its hooks and connections belong to one
 * application object.
 */
#include "app/TrialShellCommands.h"

#include "app/AppTab.h"
#include "app/AppUpdater.h"
#include "app/DevDataEraser.h"
#include "app/GenericNavigationController.h"
#include "app/MainTabViewModel.h"
#include "app/NavigationRoute.h"
#include "app/RootViewModel.h"
#include "app/ShellServices.h"
#include "app/TrialHttpServer.h"
#include "app/VeskRuzavMacApp.h"
#include "lock/EmergencyQuitController.h"
#include "lock/LockServices.h"

#include "platform/Clock.h"
#include "platform/CodeSignature.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <utility>

using platform::consoleLine;

namespace {

// There is no default case, so a compiler that checks enum switches can point here when a reply is
// added. `cancel` leaves the switch and shares the final return with a value outside the enum.
QString replyText(TerminateReply reply)
{
    switch (reply) {
    case TerminateReply::now: return QStringLiteral("goes ahead");
    case TerminateReply::later: return QStringLiteral("goes ahead once Safe Internet has restored filtering");
    case TerminateReply::cancel: break;
    }
    return QStringLiteral("refused");
}

// The wording for the console; the user's own wording of the same outcomes is in
// UpdateCheckReport::outcomeSheet(). A new outcome needs a text in both, and until it has one here
// it prints "?".
QString outcomeText(AppUpdater::CheckOutcome outcome)
{
    using O = AppUpdater::CheckOutcome;
    switch (outcome) {
    case O::busy: return QStringLiteral("another check runs");
    case O::notInBundle: return QStringLiteral("not running from a bundle with a version");
    case O::feedUnavailable: return QStringLiteral("the feed could not be read");
    case O::upToDate: return QStringLiteral("up to date");
    case O::offered: return QStringLiteral("offered");
    case O::downloadFailed: return QStringLiteral("the download failed");
    case O::badSignature: return QStringLiteral("refused: the archive's signature does not check (nothing unpacked)");
    case O::badBundle: return QStringLiteral("refused: the unpacked bundle is not a valid newer copy");
    case O::installDeferred: return QStringLiteral("verified and staged: installed when the application quits");
    case O::installFailed: return QStringLiteral("the install failed");
    case O::installed: return QStringLiteral("verified and installed: the new copy starts, this one quits");
    }
    return QStringLiteral("?");
}

// Blocks the calling thread for up to 120000 ms, which is two minutes. A program that cannot
// start, one that runs over the time, a crash and a non-zero exit code all give false, so callers
// can tell that a step failed but not why. On a timeout the QProcess destructor kills the program
// as it leaves scope.
bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

void TrialShellCommands::registerCommands(TrialCommandRegistry& registry)
{
    // The handler holds `this`, so this object has to outlive the registry's use of it. `done` is
    // moved along to run(), which must see that it gets called, or the script stays held at this
    // command.
    const auto handler = [this](int line, const QString& command, const QStringList& arguments,
                                std::function<void()> done) { run(line, command, arguments, std::move(done)); };
    registry.addHolding(QStringLiteral("open"), {1, 1},
                        QStringLiteral("<url>  an address in the application's own scheme is opened; prints the screen it leads to"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("quit-app"), {0, 0},
                        QStringLiteral("the user asks the application to quit"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("session-end"), {0, 0},
                        QStringLiteral("the desktop session ends"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("emergency-quit"), {0, 0},
                        QStringLiteral("the user quits through the emergency quit and confirms its countdown"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("erase"), {1, 1},
                        QStringLiteral("<code>  the hidden erase chord, then the code typed into its prompt"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("update-feed"), {1, 1},
                        QStringLiteral("good|bad  a local update feed offers a newer version, signed with the build's key or a stranger's"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("update-check"), {0, 0},
                        QStringLiteral("the user checks for updates; prints what the updater found and did"),
                        handler, &TrialShellCommands::checkArguments);
    registry.addHolding(QStringLiteral("onboarded"), {0, 0},
                        QStringLiteral("the user finishes the first-run steps"),
                        handler, &TrialShellCommands::checkArguments);
}

// Needs no application, so a script can be checked before one runs. Reading arguments[0] relies on
// the argument counts given in registerCommands(), and the command name is compared first so that
// commands without arguments never reach it. An empty result means the arguments are accepted.
std::optional<QString> TrialShellCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("update-feed") && arguments[0] != QLatin1String("good")
        && arguments[0] != QLatin1String("bad"))
        return QStringLiteral("update-feed takes good or bad");
    // Only the presence of a scheme is checked, not which one: "home" is turned down, while any
    // "name:rest" address passes and is left to the application to judge.
    if (command == QLatin1String("open") && QUrl(arguments[0]).scheme().isEmpty())
        return QStringLiteral("open takes an address with a scheme");
    return std::nullopt;
}

TrialShellCommands::TrialShellCommands(std::function<VeskRuzavMacApp*()> app, QObject* parent)
    : QObject(parent)
    , m_app(std::move(app))
{
}

TrialShellCommands::~TrialShellCommands() = default;

void TrialShellCommands::attach()
{
    // Dereferenced without a test: attach() may be called only while m_app returns an application.
    VeskRuzavMacApp& app = *m_app();
    // Forgetting the last screen lets a restarted application print its first one even when it has
    // the same name as the screen before the restart.
    m_lastScreen.clear();
    // A quit that goes ahead ends this copy of the application, not the run.
    app.setEventLoopExit([] { consoleLine(QStringLiteral("Application: quits")); });
    auto& tabs = *app.shell().mainTabs;
    // Tab changes and route changes both lead to printScreen(), which works out the whole path
    // afresh. A route change in a tab that is not selected gives an unchanged path and prints
    // nothing.
    connect(&tabs, &MainTabViewModel::selectedTabChanged, this, &TrialShellCommands::printScreen);
    for (const AppTab tab : AppTabs::all())
        connect(tabs.navigationController(tab), &GenericNavigationController::routeChanged, this,
                &TrialShellCommands::printScreen);
    // The person watching confirms the emergency quit; its countdown is printed each minute.
    app.lock().emergencyQuit->setPresenter(EmergencyQuitController::Presenter{
        [this](std::function<void(bool)> answer) {
            // Reads the flag and clears it in one step, so one "emergency-quit" command confirms
            // one question. The next question is answered with no unless the command is given
            // again.
            const bool start = std::exchange(m_confirmEmergencyQuit, false);
            consoleLine(QStringLiteral("Emergency quit: \"Quit Vesk Redav in 5 minutes?\" %1")
                            .arg(start ? QStringLiteral("Start 5-minute timer") : QStringLiteral("Keep protection on")));
            // Answered after the line is printed, so the question stands in the output ahead of
            // whatever the answer sets off.
            answer(start);
        },
        [](const QDateTime& availableAt) {
            consoleLine(QStringLiteral("Emergency quit: already used; possible again at %1")
                            .arg(availableAt.toString(Qt::ISODate)));
        },
        [last = std::make_shared<int>(-1)](double remaining) {
            // Rounded up to whole minutes: 300 s and 241 s both give 5, 240 s gives 4, and 0 is
            // reached only at the end. A line is printed only when this number changes; the start
            // value of -1 makes the first tick print. The last number sits behind a shared pointer
            // because the lambda is not mutable and copies of it must agree.
            const int minutes = int(std::ceil(remaining / 60.0));
            if (minutes != *last)
                consoleLine(QStringLiteral("Emergency quit: the application quits in %1 min").arg(minutes));
            *last = minutes;
        },
        [] {}});
}

// Builds the path from the selected tab's raw value and the case names of its route: tab "a" with
// the routes "b" and "c" prints "a > b > c". One user action can raise several signals, so a path
// equal to the last one printed is dropped.
void TrialShellCommands::printScreen()
{
    if (!m_app())
        return;
    auto& tabs = *m_app()->shell().mainTabs;
    QString screen = AppTabs::rawValue(tabs.selectedTab());
    for (const NavigationRoute& route : tabs.navigationController(tabs.selectedTab())->route())
        screen += QStringLiteral(" > ") + route.caseName();
    if (screen == m_lastScreen)
        return;
    m_lastScreen = screen;
    consoleLine(QStringLiteral("Screen: %1").arg(screen));
}

// `done` must be called once on every path, including the one without an application. A branch
// that keeps it for later has to return before the shared call at the end, or the script would
// move on too early and `done` would run twice.
void TrialShellCommands::run(int line, const QString& command, const QStringList& arguments,
                             std::function<void()> done)
{
    if (!m_app()) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        done();
        return;
    }
    VeskRuzavMacApp& app = *m_app();
    if (command == QLatin1String("open")) {
        app.handleURL(QUrl(arguments[0]));
    } else if (command == QLatin1String("onboarded")) {
        app.shell().rootView->completeOnboarding();
    } else if (command == QLatin1String("quit-app")) {
        // The quit may be carried out inside requestQuit(), so "Application: quits" can appear
        // before this line with the reply.
        consoleLine(QStringLiteral("Quit (asked by the user): %1").arg(replyText(app.requestQuit(QuitReason::request))));
    } else if (command == QLatin1String("session-end")) {
        consoleLine(QStringLiteral("Quit (the session ends): %1")
                        .arg(replyText(app.requestQuit(QuitReason::sessionEnding))));
    } else if (command == QLatin1String("emergency-quit")) {
        // Set before the request, because the presenter installed in attach() can be asked within
        // that very call. The request itself is the same as that of "quit-app"; only the answer to
        // the question differs.
        m_confirmEmergencyQuit = true;
        consoleLine(QStringLiteral("Quit (emergency quit): %1").arg(replyText(app.requestQuit(QuitReason::request))));
    } else if (command == QLatin1String("erase")) {
        DevDataEraser& eraser = *app.shell().eraser;
        eraser.showPrompt();
        eraser.confirm(arguments[0]);
        // After confirm(), `alreadyErased` is the sign that the erase is under way. With any other
        // value nothing was started: an empty refusal name is reported as a wrong code, a
        // non-empty one by its name, and the script goes on at once.
        if (eraser.refusal() != DevDataEraser::Refusal::alreadyErased) {
            consoleLine(eraser.refusalName().isEmpty() ? QStringLiteral("Erase: not started (wrong code)")
                                                       : QStringLiteral("Erase: refused (%1)").arg(eraser.refusalName()));
        } else {
            // The erase ends in a quit once the system has answered: the script waits for it.
            consoleLine(QStringLiteral("Erase: started"));
            // The quit signal and the deadline race to end the command. The flag is shared by both
            // callbacks, so the first to arrive prints its line and calls `done`, and the other
            // returns without effect.
            auto finished = std::make_shared<bool>(false);
            auto finish = [finished, done](const QString& line) {
                if (std::exchange(*finished, true))
                    return;
                consoleLine(line);
                done();
            };
            connect(&app, &VeskRuzavMacApp::willTerminate, this,
                    [finish] { finish(QStringLiteral("Erase: done")); }, Qt::SingleShotConnection);
            // Kept in a member because the timer has to outlive this call. Without the deadline,
            // an erase that never leads to a quit would hold the script for good.
            m_eraseDeadline = app.platform().clock().singleShot(std::chrono::seconds(10), [finish] {
                finish(QStringLiteral("Erase: the application did not quit within 10 s"));
            });
            return;
        }
    } else if (command == QLatin1String("update-feed")) {
        serveFeed(line, arguments[0] == QLatin1String("good"));
    } else if (command == QLatin1String("update-check")) {
        checkForUpdates(std::move(done));
        return;
    }
    done();
}

// Makes the newer version in a temporary folder, in an order that matters: copy the bundle, raise
// its version, sign the bundle, pack it, sign the archive, then publish. Each step works on the
// bytes the one before it left, so a change made after a signing step would make that signature
// invalid. A failing step prints its reason and returns before the updater's settings are touched.
bool TrialShellCommands::serveFeed(int line, bool signedByBuild)
{
    auto& platform = m_app()->platform();
    const QString bundle = platform.mainBundlePath();
    if (bundle.isEmpty()) {
        consoleLine(QStringLiteral("trial: line %1: the application does not run from a bundle").arg(line));
        return false;
    }
    std::optional<platform::CodeSignature::KeyPair> key;
    if (signedByBuild) {
        // An unset variable, a file that cannot be opened and a text that holds no seed all leave
        // `key` empty and end in the one message below.
        QFile file(qEnvironmentVariable(signingKeyVariable));
        if (file.open(QIODevice::ReadOnly)) {
            if (const auto seed = platform::CodeSignature::seedFromText(file.readAll()))
                key = platform::CodeSignature::keyPairFromSeed(*seed);
        }
        if (!key) {
            consoleLine(QStringLiteral("trial: line %1: VESK_TRIAL_SIGNING_KEY names no signing key").arg(line));
            return false;
        }
    } else {
        // A new pair for every call, unrelated to the build's key, so both the bundle and the
        // archive carry a stranger's signature.
        key = platform::CodeSignature::generateKeyPair();
    }

    // A newer version: a copy of this bundle with the next version number, signed with the key.
    QTemporaryDir work;
    const QString copy = work.filePath(QStringLiteral("Vesk Redav.app"));
    // "-a" keeps links, permissions and times, so that the copy differs from the running bundle
    // only in what is changed below.
    if (!runTool(QStringLiteral("cp"), {QStringLiteral("-a"), bundle, copy})) {
        consoleLine(QStringLiteral("trial: line %1: the bundle could not be copied").arg(line));
        return false;
    }
    QFile plist(copy + QStringLiteral("/Contents/Info.plist"));
    QVariantMap info;
    if (plist.open(QIODevice::ReadOnly))
        info = platform::plist::parse(plist.readAll()).value_or(QVariant()).toMap();
    plist.close();
    // A CFBundleVersion of "41" becomes 42, shown as "1.2 (42)" when the short version is "1.2";
    // the short version itself stays as it is. A plist that cannot be read gives an empty map, and
    // then the version is 1.
    const qint64 version = info.value(QStringLiteral("CFBundleVersion")).toString().toLongLong() + 1;
    const QString display = QStringLiteral("%1 (%2)").arg(info.value(QStringLiteral("CFBundleShortVersionString")).toString()).arg(version);
    info.insert(QStringLiteral("CFBundleVersion"), QString::number(version));
    const std::optional<QByteArray> xml = platform::plist::toXml(info);
    QString error;
    // The conditions run from left to right and stop at the first failure. The comma expression
    // closes the plist first, which writes its buffered bytes to disk before signBundle() reads
    // the copy. `error` is filled by the signing alone, so it stays empty when an earlier
    // condition fails.
    if (!xml || !plist.open(QIODevice::WriteOnly | QIODevice::Truncate) || plist.write(*xml) != xml->size()
        || (plist.close(), !platform::CodeSignature::signBundle(copy, platform.mainBundleIdentifier(), key->secretKey, &error))) {
        consoleLine(QStringLiteral("trial: line %1: the newer version could not be made: %2").arg(line).arg(error));
        return false;
    }
    const QString archive = work.filePath(QStringLiteral("update.tar.gz"));
    // With "-C" the archive holds the application folder at its top level, without the path of the
    // temporary folder.
    if (!runTool(QStringLiteral("tar"), {QStringLiteral("-czf"), archive, QStringLiteral("-C"), work.path(),
                                         QStringLiteral("Vesk Redav.app")})) {
        consoleLine(QStringLiteral("trial: line %1: the archive could not be made").arg(line));
        return false;
    }
    // A second signature, over the archive as a whole and apart from the one inside the bundle. It
    // travels in the feed as base64 text.
    const std::optional<QByteArray> signature = platform::CodeSignature::signFile(archive, key->secretKey);
    QFile archiveFile(archive);
    if (!signature || !archiveFile.open(QIODevice::ReadOnly)) {
        consoleLine(QStringLiteral("trial: line %1: the archive could not be signed").arg(line));
        return false;
    }
    // Read into memory because the temporary folder, and the archive with it, is removed when this
    // function returns, while the updater downloads later.
    m_archive = archiveFile.readAll();

    // The server is started once and kept for later "update-feed" commands. It reads m_feedJson
    // and m_archive at each request, so replacing them is enough to offer another version at the
    // same addresses.
    if (!m_feed) {
        m_feed = std::make_unique<TrialHttpServer>([this](const TrialHttpServer::Request& request) {
            if (request.path == "/feed.json")
                return TrialHttpServer::Response{200, m_feedJson, "application/json", {}};
            if (request.path == "/update.tar.gz")
                return TrialHttpServer::Response{200, m_archive, "application/gzip", {}};
            return TrialHttpServer::Response{404, {}, "text/plain", {}};
        });
        if (!m_feed->start()) {
            consoleLine(QStringLiteral("trial: line %1: the local update feed could not start").arg(line));
            // Dropped again so that the next "update-feed" tries a new start instead of taking a
            // stopped server for a running one.
            m_feed.reset();
            return false;
        }
    }
    const QJsonObject item{{QStringLiteral("version"), QString::number(version)},
                           {QStringLiteral("displayVersion"), display},
                           {QStringLiteral("url"), m_feed->url(QStringLiteral("/update.tar.gz")).toString()},
                           {QStringLiteral("signature"), QString::fromLatin1(signature->toBase64())}};
    // The feed can be written only now, since the archive's address is asked of the started
    // server.
    m_feedJson = QJsonDocument(QJsonObject{{QStringLiteral("items"), QJsonArray{item}}}).toJson(QJsonDocument::Compact);
    // The trial's feed is served over plain http on this machine, which only a trial's updater accepts.
    AppUpdater::Transport transport;
    transport.allowsLoopbackHttp = true;
    m_app()->shell().updater->setTransport(transport);
    // These settings belong to the current application's updater; attach() does not carry them
    // over to a restarted one.
    m_app()->shell().updater->setFeedUrl(m_feed->url(QStringLiteral("/feed.json")));
    consoleLine(QStringLiteral("Update feed: version %1 (%2 KB), signed with %3")
                    .arg(display)
                    .arg(m_archive.size() / 1024)
                    .arg(signedByBuild ? QStringLiteral("the build's key") : QStringLiteral("a stranger's key")));
    return true;
}

// `done` is taken by value so that it lives in the coroutine's frame across the wait; a reference
// would dangle once run() has returned. The task that run() drops still runs to its end.
QCoro::Task<> TrialShellCommands::checkForUpdates(std::function<void()> done)
{
    QPointer<TrialShellCommands> self(this);
    QPointer<AppUpdater> updater(m_app()->shell().updater.get());
    const AppUpdater::CheckOutcome outcome = co_await updater->check(true);
    consoleLine(QStringLiteral("Update check: %1").arg(outcomeText(outcome)));
    // This object may have been destroyed during the wait, and the script's continuation is called
    // only while it is still there.
    if (self)
        done();
}
