#include "app/TrialRun.h"

#include "account/DeviceRoleState.h"
#include "account/TokenStorage.h"
#include "account/StorageKeys.h"
#include "account/BrowserSignIn.h"
#include "app/TrialAccountService.h"
#include "app/TrialCommands.h"
#include "app/TrialNetwork.h"
#include "app/TrialBlockEditorCommands.h"
#include "app/TrialBlockerCommands.h"
#include "app/TrialHomeCommands.h"
#include "app/TrialLockCommands.h"
#include "app/TrialMindfulPauseCommands.h"
#include "app/TrialProtectionCommands.h"
#include "app/TrialShellCommands.h"
#include "backend/AccountServiceAddress.h"
#include "app/VeskRuzavMacApp.h"
#include "backend/DeviceRole.h"
#include "blocking/BlockingServices.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "safe-internet/DnsSettingsCalls.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetMonitor.h"
#include "safe-internet/SafeInternetStatus.h"
#include "session/VeskIdManager.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "platform/Console.h"
#include "platform/TrialSwitches.h"
#include "platform/Platform.h"
#include "platform/TrialClock.h"
#include "platform/UrlOpener.h"

#include <QCoro/QCoroNetworkReply>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

std::optional<QString> checkArguments(const QString& command, const QStringList& arguments)
{
    bool ok = false;
    if (command == QLatin1String("wait") || command == QLatin1String("skip")) {
        const double seconds = arguments[0].toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0)
            return QStringLiteral("%1 needs a number of seconds, not '%2'").arg(command, arguments[0]);
    } else if (command == QLatin1String("role")) {
        if (!deviceRoleFromRawValue(arguments[0]))
            return QStringLiteral("unknown role '%1' (personal, family_child or fleet)").arg(arguments[0]);
    } else if (command == QLatin1String("permission") || command == QLatin1String("portal")) {
        if (arguments[0] != QLatin1String("on") && arguments[0] != QLatin1String("off"))
            return QStringLiteral("%1 is 'on' or 'off', not '%2'").arg(command, arguments[0]);
    } else if (command == QLatin1String("resolver") || command == QLatin1String("fallback")) {
        if (arguments[0] != QLatin1String("up") && arguments[0] != QLatin1String("down"))
            return QStringLiteral("%1 is 'up' or 'down', not '%2'").arg(command, arguments[0]);
    } else if (command == QLatin1String("safe-internet")) {
        if (arguments[0] != QLatin1String("on"))
            return QStringLiteral("safe-internet takes 'on', not '%1'").arg(arguments[0]);
    } else if (command == QLatin1String("block-apps")) {
        const int minutes = arguments[0].toInt(&ok);
        if (!ok || minutes < 1)
            return QStringLiteral("block-apps needs a number of minutes first, not '%1'").arg(arguments[0]);
    }
    return std::nullopt;
}

bool usesSafeInternetServers(const QList<TrialRun::Step>& steps)
{
    return std::any_of(steps.cbegin(), steps.cend(),
                       [](const TrialRun::Step& step) { return step.command == QLatin1String("safe-internet-servers"); });
}

bool usesAccountService(const QList<TrialRun::Step>& steps)
{
    return std::any_of(steps.cbegin(), steps.cend(),
                       [](const TrialRun::Step& step) { return step.command.startsWith(QLatin1String("account-")); });
}

// The browser gives the sign-in page this long to answer.
constexpr int signInPageTimeoutMs = 10000;

QString modeLine(SafeInternetMode mode)
{
    switch (mode) {
    case SafeInternetMode::active: return QStringLiteral("Safe Internet: active (the chosen resolver filters)");
    case SafeInternetMode::portal: return QStringLiteral("Safe Internet: portal (filtering is off so that a login page opens)");
    case SafeInternetMode::veskDown: return QStringLiteral("Safe Internet: fallback (the fallback resolver filters)");
    }
    return {};
}

QString stateText(SafeInternetStatus::State state)
{
    switch (state) {
    case SafeInternetStatus::State::off: return QStringLiteral("off");
    case SafeInternetStatus::State::pendingSetup: return QStringLiteral("waiting for the user to enable it");
    case SafeInternetStatus::State::on: return QStringLiteral("on");
    case SafeInternetStatus::State::paused: return QStringLiteral("paused");
    }
    return {};
}

} // namespace

// Every area's trial commands, in the order they follow a (re)started application: an area with commands
// of its own adds its line here.
TrialRun::Areas TrialRun::makeAreas()
{
    Areas areas;
    areas.push_back(std::make_unique<TrialShellCommands>());
    areas.push_back(std::make_unique<TrialLockCommands>());
    areas.push_back(std::make_unique<TrialProtectionCommands>());
    areas.push_back(std::make_unique<TrialMindfulPauseCommands>());
    areas.push_back(std::make_unique<TrialBlockEditorCommands>());
    areas.push_back(std::make_unique<TrialBlockerCommands>());
    areas.push_back(std::make_unique<TrialHomeCommands>());
    return areas;
}

void TrialRun::registerCommands(TrialCommandRegistry& registry, TrialRun* run, const Areas& areas)
{
    // The run's own commands: time, the simulated session, Safe Internet's local servers, the account
    // service, restarting and ending. `run` is none when a script is only read.
    const auto own = [run](int line, const QString& command, const QStringList& arguments) {
        if (run)
            run->runOwn(Step{line, command, arguments});
    };
    const auto add = [&](const char* name, TrialCommandRegistry::Arity arity, const char* usage) {
        registry.add(QString::fromLatin1(name), arity, QString::fromUtf8(usage), own, &checkArguments);
    };
    add("wait", {1, 1}, "<seconds>  pause (on the platform clock) before the next line");
    add("skip", {1, 1}, "<seconds>  time moves on at once (what falls due meanwhile runs, in order)");
    add("sign-in", {0, 0}, "a signed-in account: blocking becomes active");
    add("role", {1, 1}, "personal|family_child|fleet  the Mac's role");
    add("permission", {1, 1}, "on|off  whether the application is trusted for accessibility");
    add("launch", {1, -1}, "<bundle id> [name …]  start an application (not brought to the front)");
    add("activate", {1, 1}, "<bundle id>  bring the latest running instance to the front");
    add("quit", {1, 1}, "<bundle id>  the application quits by itself");
    add("block-apps", {2, -1}, "<minutes> <bundle id>…  start a session that blocks the applications from now on");
    add("lock", {0, 0}, "the screen locks");
    add("unlock", {0, 0}, "the screen unlocks");
    add("sleep", {0, 0}, "the machine sleeps");
    add("wake", {0, 0}, "the machine wakes");
    add("network-change", {0, 0}, "the network path changes");
    add("safe-internet-servers", {0, 0}, "local servers stand for the resolvers and the captive-portal check");
    add("safe-internet", {1, 1}, "on  the selected resolver's configuration is installed and enabled");
    add("resolver", {1, 1}, "up|down  the user's resolver answers, or drops every connection");
    add("fallback", {1, 1}, "up|down  the same for the fallback resolver");
    add("portal", {1, 1}, "on|off  a captive portal intercepts every request, or is gone");
    add("account-sign-in", {0, 0}, "the browser sign-in against the local account service");
    add("account-grant-refresh-token", {0, 0}, "the session gets a refresh token the service knows");
    add("account-expire", {0, 0}, "the service refuses the current access token from now on");
    add("account-refresh-profile", {0, 0}, "a screen downloads the profile again");
    add("account-sign-out", {0, 0}, "the user signs out");
    add("restart", {0, 0}, "the application quits and starts again over the same Keychain and folders");
    add("end", {0, 0}, "end the run");
    for (const auto& area : areas)
        area->registerCommands(registry);
}

QStringList TrialRun::environmentSwitches()
{
    return {QString::fromLatin1(platform::Paths::rootVariable),
            QString::fromLatin1(AccountServiceAddress::environmentVariable),
            QString::fromLatin1(firstFrameVariable),
            QString::fromLatin1(TrialShellCommands::signingKeyVariable),
            QString::fromLatin1(platform::trialScriptVariable)};
}

std::variant<QList<TrialRun::Step>, TrialRun::ParseError> TrialRun::parse(const QString& script)
{
    Areas areas = makeAreas();
    TrialCommandRegistry commands;
    registerCommands(commands, nullptr, areas);
    QList<Step> steps;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        QString text = lines[i];
        if (const auto hash = text.indexOf(QLatin1Char('#')); hash >= 0)
            text.truncate(hash);
        QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (auto& word : words)
            word = word.trimmed();
        words.removeAll(QString());
        if (words.isEmpty())
            continue;
        const QString command = words.takeFirst();
        if (const auto problem = commands.problem(command, words))
            return ParseError{lineNumber, *problem};
        steps << Step{lineNumber, command, words};
    }
    return steps;
}

TrialRun::TrialRun(VeskRuzavMacApp& app, QList<Step> steps, QObject* parent)
    : QObject(parent)
    , m_app(&app)
    , m_steps(std::move(steps))
    , m_areas(makeAreas())
{
    registerCommands(m_commands, this, m_areas);
    auto& platform = app.platform();
    m_terminations = platform.workspaceCenter().addObserver(
        platform::workspace_notification::didTerminateApplication, [&platform](const platform::Notification& n) {
            const qint64 pid = n.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey)).toLongLong();
            if (const auto ended = platform.workspace().application(pid))
                platform::consoleLine(QStringLiteral("trial: %1 (%2) has ended")
                                          .arg(ended->localizedName, ended->bundleIdentifier.value_or(QString())));
        });

    // The monitor reads its endpoints when it is built: the servers and their settings come first.
    if (usesSafeInternetServers(m_steps)) {
        m_network = std::make_unique<TrialNetwork>();
        if (m_network->start()) {
            m_network->followConfiguration(platform.dnsSettingsManager(), platform.defaultCenter());
            app.setNameLookup(m_network->nameLookup());
            app.setSafeInternetEndpoints(m_network->endpoints());
        } else {
            platform::consoleLine(QStringLiteral("trial: the local Safe Internet servers could not start"));
            m_network.reset();
        }
    }

    // The account clients read the service's address when they are built.
    if (usesAccountService(m_steps)) {
        m_account = std::make_unique<TrialAccountService>();
        if (m_account->start()) {
            m_previousAccountAddress = AccountServiceAddress::currentOverride();
            AccountServiceAddress::setOverride(m_account->rootAddress().toString());
            platform::consoleLine(QStringLiteral("trial: account service %1").arg(m_account->rootAddress().toString()));
        } else {
            platform::consoleLine(QStringLiteral("trial: the local account service could not start"));
            m_account.reset();
        }
    }
}

TrialRun::TrialRun(std::unique_ptr<VeskRuzavMacApp>& app, QList<Step> steps, QObject* parent)
    : TrialRun(*app, std::move(steps), parent)
{
    m_owner = &app;
}

TrialRun::~TrialRun()
{
    if (m_account)
        AccountServiceAddress::setOverride(m_previousAccountAddress);
}

void TrialRun::start()
{
    for (const auto& area : m_areas)
        area->attach(*m_app);
    watchSafeInternet();
    runSteps();
}

void TrialRun::watchSafeInternet()
{
    auto& dnsSettings = m_app->platform().dnsSettingsManager();
    const SafeInternetMonitor& monitor = m_app->safeInternetMonitor();
    connect(&monitor, &SafeInternetMonitor::tickFinished, this, [this, &dnsSettings, &monitor] {
        const auto& stored = dnsSettings.stored();
        if (!stored || !stored->enabled) {
            m_shownMode.reset();
            return;
        }
        if (m_shownMode == monitor.machine().mode)
            return;
        m_shownMode = monitor.machine().mode;
        platform::consoleLine(modeLine(*m_shownMode));
    });
    const SafeInternetStatus& status = m_app->safeInternetStatus();
    connect(&status, &SafeInternetStatus::stateChanged, this, [&status] {
        platform::consoleLine(QStringLiteral("Safe Internet status: %1").arg(stateText(status.state())));
    });
}

void TrialRun::runSteps()
{
    m_wait.reset();
    while (m_next < m_steps.size()) {
        const Step step = m_steps[m_next++];
        if (step.command == QLatin1String("wait")) {
            platform::consoleLine(QStringLiteral("trial: line %1: wait %2 s").arg(step.line).arg(step.arguments[0]));
            const auto delay = std::chrono::milliseconds(qRound64(step.arguments[0].toDouble() * 1000));
            m_wait = m_app->platform().clock().singleShot(delay, [this] { runSteps(); });
            return;
        }
        run(step);
        if (m_busy)
            return;
    }
    emit finished();
}

void TrialRun::stepDone()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_busy = false;
            runSteps();
        },
        Qt::QueuedConnection);
}

qint64 TrialRun::latestInstance(const QString& bundleID) const
{
    qint64 pid = 0;
    for (const auto& app : m_app->platform().workspace().runningApplications())
        if (app.bundleIdentifier == bundleID)
            pid = app.processIdentifier;
    return pid;
}

void TrialRun::run(const Step& step)
{
    platform::consoleLine(
        QStringLiteral("trial: line %1: %2 %3").arg(step.line).arg(step.command, step.arguments.join(QLatin1Char(' '))));
    // The script was read against the same commands: every step has one.
    const TrialCommandRegistry::Command* command = m_commands.find(step.command);
    if (!command)
        return;
    if (command->holdingHandler) {
        m_busy = true;
        command->holdingHandler(step.line, step.command, step.arguments, [this] { stepDone(); });
    } else {
        command->handler(step.line, step.command, step.arguments);
    }
}

void TrialRun::runOwn(const Step& step)
{
    auto& platform = m_app->platform();
    auto& workspace = platform.workspace();
    const QString& command = step.command;
    const QStringList& args = step.arguments;

    if (command == QLatin1String("wait")) {
        // Held by the script itself (runSteps), never run as a step.
    } else if (command == QLatin1String("skip")) {
        // Time moves on at once: what falls due meanwhile runs, in order.
        const std::chrono::milliseconds by(qRound64(args[0].toDouble() * 1000));
        if (auto* clock = dynamic_cast<platform::TrialClock*>(&platform.clock()))
            clock->skip(by);
        else if (auto* manual = dynamic_cast<platform::ManualClock*>(&platform.clock()))
            manual->advance(by);
        else
            platform::consoleLine(QStringLiteral("trial: line %1: this clock cannot skip").arg(step.line));
    } else if (command == QLatin1String("sign-in")) {
        // The trial's keychain is in memory: this token never leaves the run.
        TokenStorage(platform.keychain()).storeAccessToken(QStringLiteral("trial-run"));
        m_app->blocking().blockListManager.refreshBlockingActive();
    } else if (command == QLatin1String("role")) {
        m_app->roleState().setRole(*deviceRoleFromRawValue(args[0]));
    } else if (command == QLatin1String("permission")) {
        platform.accessibility().setTrusted(args[0] == QLatin1String("on"));
        m_app->accessibilityPermission().recheck();
    } else if (command == QLatin1String("launch")) {
        const QString name = args.size() > 1 ? args.mid(1).join(QLatin1Char(' ')) : args[0];
        workspace.launch({args[0], name, false});
    } else if (command == QLatin1String("activate") || command == QLatin1String("quit")) {
        const qint64 pid = latestInstance(args[0]);
        if (pid == 0)
            platform::consoleLine(QStringLiteral("trial: line %1: %2 is not running").arg(step.line).arg(args[0]));
        else if (command == QLatin1String("activate"))
            workspace.activate(pid);
        else
            workspace.quit(pid);
    } else if (command == QLatin1String("block-apps")) {
        PCSchedule session;
        session.id = QStringLiteral("trial-%1").arg(++m_sessions);
        session.name = QStringLiteral("Trial block %1").arg(m_sessions);
        session.type = ScheduleType::instant;
        session.startTime = platform.clock().now();
        session.endTime = session.startTime.addSecs(qint64(args[0].toInt()) * 60);
        session.kind = BlockKind::apps;
        const QStringList apps = args.mid(1);
        session.targets.apps = QSet<QString>(apps.cbegin(), apps.cend());
        ScheduleStore store(platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
                            m_app->blocking().childBlocker);
        m_app->sessionControl().startSession(session, store);
    } else if (command == QLatin1String("lock")) {
        platform.distributedCenter().post(platform::distributed_notification::screenIsLocked);
    } else if (command == QLatin1String("unlock")) {
        platform.distributedCenter().post(platform::distributed_notification::screenIsUnlocked);
    } else if (command == QLatin1String("sleep")) {
        workspace.sleep();
    } else if (command == QLatin1String("wake")) {
        workspace.wake();
    } else if (command == QLatin1String("network-change")) {
        platform.networkPaths().simulateChange();
    } else if (command == QLatin1String("safe-internet")) {
        turnOnSafeInternet(step.line);
    } else if (command == QLatin1String("safe-internet-servers") || command == QLatin1String("resolver")
               || command == QLatin1String("fallback") || command == QLatin1String("portal")) {
        if (!m_network) {
            platform::consoleLine(QStringLiteral("trial: line %1: the local Safe Internet servers are not running").arg(step.line));
        } else if (command == QLatin1String("safe-internet-servers")) {
            addOwnResolver();
        } else if (command == QLatin1String("resolver")) {
            m_network->setResolverUp(args[0] == QLatin1String("up"));
        } else if (command == QLatin1String("fallback")) {
            m_network->setFallbackUp(args[0] == QLatin1String("up"));
        } else {
            m_network->setPortal(args[0] == QLatin1String("on"));
        }
    } else if (command == QLatin1String("restart")) {
        restartApplication(step.line);
    } else if (command.startsWith(QLatin1String("account-"))) {
        if (!m_account) {
            platform::consoleLine(QStringLiteral("trial: line %1: the local account service is not running").arg(step.line));
        } else if (command == QLatin1String("account-sign-in")) {
            m_busy = true;
            signInToAccount(step.line);
        } else if (command == QLatin1String("account-grant-refresh-token")) {
            // The trial's keychain is in memory: this token never leaves the run.
            if (!TokenStorage(platform.keychain()).write(StorageKeys::refreshToken, m_account->grantRefreshToken()))
                platform::consoleLine(QStringLiteral("trial: line %1: the refresh token was not stored").arg(step.line));
        } else if (command == QLatin1String("account-expire")) {
            m_account->expireAccessToken();
        } else if (command == QLatin1String("account-refresh-profile")) {
            m_busy = true;
            refreshAccountProfile();
        } else if (command == QLatin1String("account-sign-out")) {
            m_busy = true;
            signOutOfAccount();
        }
    } else if (command == QLatin1String("end")) {
        emit endRequested();
    }
}

void TrialRun::restartApplication(int line)
{
    if (!m_owner) {
        platform::consoleLine(QStringLiteral("trial: line %1: this run cannot start the application again").arg(line));
        return;
    }
    const bool realHelper = m_app->usesRealRelaunchHelper();
    std::unique_ptr<platform::Platform> platform = VeskRuzavMacApp::shutDown(std::move(*m_owner));
    *m_owner = std::make_unique<VeskRuzavMacApp>(std::move(platform));
    m_app = m_owner->get();
    m_app->setInstallCheck(false);
    m_app->setRealRelaunchHelper(realHelper);
    if (m_network) {
        m_app->setNameLookup(m_network->nameLookup());
        m_app->setSafeInternetEndpoints(m_network->endpoints());
    }
    if (!m_app->start()) {
        platform::consoleLine(QStringLiteral("trial: line %1: the application could not start again").arg(line));
        m_next = m_steps.size();
        emit endRequested();
        return;
    }
    for (const auto& area : m_areas)
        area->attach(*m_app);
    watchSafeInternet();
    const VeskIdManager& manager = m_app->accountManager();
    platform::consoleLine(manager.isAuthenticated() ? QStringLiteral("Account: restored as %1").arg(manager.userName())
                                                    : QStringLiteral("Account: signed out"));
}

QCoro::Task<> TrialRun::signInToAccount(int line)
{
    QPointer<TrialRun> self(this);
    VeskIdManager& manager = m_app->accountManager();
    auto* opener = dynamic_cast<platform::RecordingUrlOpener*>(&m_app->platform().urlOpener());
    const qsizetype opened = opener ? opener->opened().size() : 0;
    manager.setIsLoading(true);
    QCoro::Task<void> signIn = manager.startLogin();

    QString problem;
    if (!opener || opener->opened().size() == opened) {
        problem = QStringLiteral("no sign-in page was opened");
    } else {
        const std::optional<QUrl> callback = co_await visitSignInPage(opener->opened().last());
        if (!self)
            co_return;
        if (!callback)
            problem = QStringLiteral("the sign-in page did not send the browser back");
        else if (!m_app->handleURL(*callback))
            problem = QStringLiteral("the application did not take the sign-in callback");
    }
    if (!problem.isEmpty()) {
        platform::consoleLine(QStringLiteral("trial: line %1: %2").arg(line).arg(problem));
        // Nobody will come back from the browser: the user cancels the waiting card.
        if (BrowserAuthFlow* flow = BrowserAuthFlow::shared())
            flow->cancelBrowserFlows();
    }
    co_await signIn;
    if (!self)
        co_return;
    const VeskIdManager& signedIn = m_app->accountManager();
    platform::consoleLine(signedIn.isAuthenticated() && signedIn.hasUserProfile()
                              ? QStringLiteral("Account: signed in as %1").arg(signedIn.userName())
                              : QStringLiteral("Account: the sign-in failed"));
    stepDone();
}

QCoro::Task<std::optional<QUrl>> TrialRun::visitSignInPage(QUrl page)
{
    if (!m_browser)
        m_browser = new QNetworkAccessManager(this);
    QNetworkRequest request(page);
    // The redirect leads back into the application, not to another page.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(signInPageTimeoutMs);
    QNetworkReply* reply = m_browser->get(request);
    co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::StrictMode);
    if (status / 100 != 3 || !location.isValid() || location.isRelative())
        co_return std::nullopt;
    co_return location;
}

QCoro::Task<> TrialRun::refreshAccountProfile()
{
    QPointer<TrialRun> self(this);
    VeskIdManager& manager = m_app->accountManager();
    bool refreshed = true;
    try {
        co_await manager.refreshProfile();
    } catch (...) {
        // The failure's text may quote the service; the person watching learns only the outcome.
        refreshed = false;
    }
    if (!self)
        co_return;
    const VeskIdManager& current = m_app->accountManager();
    const QString answered = QStringLiteral("refresh requests answered so far: %1").arg(m_account->refreshesAnswered());
    if (refreshed)
        platform::consoleLine(QStringLiteral("Account: profile refreshed for %1; %2").arg(current.userName(), answered));
    else
        platform::consoleLine(QStringLiteral("Account: the profile could not be refreshed (%1); %2")
                                  .arg(current.isAuthenticated() ? QStringLiteral("still signed in")
                                                                 : QStringLiteral("signed out"),
                                       answered));
    stepDone();
}

QCoro::Task<> TrialRun::signOutOfAccount()
{
    QPointer<TrialRun> self(this);
    VeskIdManager& manager = m_app->accountManager();
    manager.setIsLoading(true);
    co_await manager.logout();
    if (!self)
        co_return;
    platform::consoleLine(m_app->accountManager().isAuthenticated() ? QStringLiteral("Account: still signed in")
                                                                    : QStringLiteral("Account: signed out"));
    stepDone();
}

void TrialRun::addOwnResolver()
{
    auto& platform = m_app->platform();
    platform::consoleLine(QStringLiteral("trial: resolver %1, fallback %2, captive-portal check %3")
                              .arg(m_network->resolverURL().toString(), m_network->fallbackIPv4URL().toString(),
                                   m_network->captiveCheckURL().toString()));
    // What a user does to use a resolver of their own: add it to the list and select it.
    ResolverStore store(platform.standardDefaults(), platform.clock());
    Resolver own;
    own.id = QUuid::createUuid();
    own.level = ProtectionLevel::strong;
    own.configuration = Configuration::dnsOverHTTPS({{}, m_network->resolverURL()});
    QList<Resolver> servers = store.servers();
    servers.append(own);
    store.setServers(servers);
    store.setUsedID(own.id);
}

QCoro::Task<> TrialRun::turnOnSafeInternet(int line)
{
    QPointer<TrialRun> self(this);
    auto& platform = m_app->platform();
    const std::optional<Resolver> resolver = ResolverStore(platform.standardDefaults(), platform.clock()).selectedResolver();
    const auto rules = resolver ? resolver->neOnDemandRules() : std::nullopt;
    if (!resolver || resolver->level == ProtectionLevel::none || !rules) {
        platform::consoleLine(QStringLiteral("trial: line %1: no protecting resolver is selected").arg(line));
        co_return;
    }
    // The road of the screens that switch Safe Internet on: the selected resolver's configuration is
    // saved, and the user then enables it in System Settings.
    auto& manager = platform.dnsSettingsManager();
    std::optional<platform::DnsSettingsError> error = co_await loadDnsPreferences(manager);
    if (!self)
        co_return;
    if (!error) {
        manager.setDnsSettings(resolver->configuration.dnsSettings());
        manager.setOnDemandRules(*rules);
        error = co_await saveDnsPreferences(manager);
        if (!self)
            co_return;
        if (error && platform::dnsSettingsErrors::isUnchanged(*error))
            error.reset();
    }
    if (error) {
        platform::consoleLine(
            QStringLiteral("trial: line %1: the configuration was not saved: %2").arg(line).arg(error->localizedDescription));
        co_return;
    }
    manager.setEnabledByUser(true);
    platform::consoleLine(QStringLiteral("trial: Safe Internet is installed and enabled in System Settings"));
}

QStringList TrialRun::commandUsage()
{
    const Areas areas = makeAreas();
    TrialCommandRegistry commands;
    registerCommands(commands, nullptr, areas);
    return commands.usage();
}
