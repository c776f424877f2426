/*
 * Turns lines of a trial script into actions on the running application and its platform.
 * registerCommands() enters the names, argument counts and usage texts; checkArguments() vets a
 * line when the script is read, and run() later relies on that and does not check again.
 * "permission" takes its own path, because it may hold the script while a timer repeats the
 * accessibility prompt. The application is asked for through a callback at each use, so that a
 * restart is followed without registering the commands again.
 */
#include "app/TrialDesktopCommands.h"

#include "account/DeviceRoleState.h"
#include "account/TokenStorage.h"
#include "app/VeskRuzavMacApp.h"
#include "backend/DeviceRole.h"
#include "block-editor/BlockEditorModel.h"
#include "blocking/BlockingServices.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Platform.h"

using platform::consoleLine;

TrialDesktopCommands::TrialDesktopCommands(std::function<VeskRuzavMacApp*()> app)
    : m_app(std::move(app))
{
}

TrialDesktopCommands::~TrialDesktopCommands() = default;

// The handlers capture this object, so it has to outlive every dispatch through the registry.
void TrialDesktopCommands::registerCommands(TrialCommandRegistry& registry)
{
    const auto handler = [this](int line, const QString& command, const QStringList& arguments) {
        run(line, command, arguments);
    };
    // The usage texts contain characters such as "…", hence the conversion from UTF-8; the names
    // are plain Latin-1.
    const auto add = [&](const char* name, TrialCommandRegistry::Arity arity, const char* usage) {
        registry.add(QString::fromLatin1(name), arity, QString::fromUtf8(usage), handler, &checkArguments);
    };
    add("sign-in", {0, 0}, "a signed-in account: blocking becomes active");
    add("role", {1, 1}, "personal|family_child|fleet  the Mac's role");
    // Registered as a holding command because the desktop's answer may take seconds: the script
    // goes on when `done` is called, not when the handler returns.
    registry.addHolding(
        QStringLiteral("permission"), {1, 1},
        QStringLiteral("on|off  whether the application is trusted for accessibility (the desktop's own "
                       "accessibility: on switches it on through the prompt and waits up to 10 s for it, off "
                       "leaves it as it is)"),
        [this](int line, const QString&, const QStringList& arguments, std::function<void()> done) {
            permission(line, arguments[0] == QLatin1String("on"), std::move(done));
        },
        &checkArguments);
    add("launch", {1, -1}, "<bundle id> [name …]  start an application (not brought to the front)");
    add("activate", {1, 1}, "<bundle id>  bring the latest running instance to the front");
    add("quit", {1, 1}, "<bundle id>  the application quits by itself");
    add("block-apps", {2, -1}, "<minutes> <bundle id>…  start a session that blocks the applications from now on");
    add("block-sites", {2, -1}, "<minutes> <domain>…  start a session that blocks the websites from now on");
    add("lock", {0, 0}, "the screen locks");
    add("unlock", {0, 0}, "the screen unlocks");
    add("sleep", {0, 0}, "the machine sleeps");
    add("wake", {0, 0}, "the machine wakes");
    add("network-change", {0, 0}, "the network path changes");
}

// Reads arguments[0] without looking at the size, so the commands tested here need a minimum of at
// least one argument in registerCommands(). Commands without a branch are accepted as they are.
std::optional<QString> TrialDesktopCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("role")) {
        // run() dereferences the converted role without a test, so an unknown one has to be
        // stopped here.
        if (!deviceRoleFromRawValue(arguments[0]))
            return QStringLiteral("unknown role '%1' (personal, family_child or fleet)").arg(arguments[0]);
    } else if (command == QLatin1String("permission")) {
        if (arguments[0] != QLatin1String("on") && arguments[0] != QLatin1String("off"))
            return QStringLiteral("%1 is 'on' or 'off', not '%2'").arg(command, arguments[0]);
    } else if (command == QLatin1String("block-apps") || command == QLatin1String("block-sites")) {
        bool ok = false;
        const int minutes = arguments[0].toInt(&ok);
        // Text that is not a whole number, such as "5m", fails the conversion; "0" and "-3"
        // convert but are refused as less than a minute.
        if (!ok || minutes < 1)
            return QStringLiteral("%1 needs a number of minutes first, not '%2'").arg(command, arguments[0]);
        // Each domain must survive the same cleaning that run() applies when it builds the
        // session. Bundle identifiers get no such check.
        if (command == QLatin1String("block-sites")) {
            for (const QString& site : arguments.mid(1))
                if (BlockEditorModel::cleanDomain(site).isEmpty())
                    return QStringLiteral("block-sites takes domains, not '%1'").arg(site);
        }
    }
    return std::nullopt;
}

void TrialDesktopCommands::attach()
{
    // The platform outlives restarts: the observer is made once.
    if (m_terminations.isRegistered())
        return;
    // An application must exist by now: the callback's result is used without a null test.
    auto& platform = m_app()->platform();
    m_terminations = platform.workspaceCenter().addObserver(
        platform::workspace_notification::didTerminateApplication, [&platform](const platform::Notification& n) {
            const qint64 pid = n.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey)).toLongLong();
            // The notification carries just the process identifier, so the name is looked up in
            // the workspace; nothing is printed when it no longer knows the process. An
            // application without a bundle identifier shows empty brackets.
            if (const auto ended = platform.workspace().application(pid))
                consoleLine(QStringLiteral("trial: %1 (%2) has ended")
                                .arg(ended->localizedName, ended->bundleIdentifier.value_or(QString())));
        });
}

// Each path that ends the command calls `done` once, since the script stays held until then. With
// simulated accessibility the trust is simply set; otherwise the desktop is prompted, at once and
// then on a timer.
void TrialDesktopCommands::permission(int line, bool on, std::function<void()> done)
{
    VeskRuzavMacApp* app = m_app();
    if (!app) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        done();
        return;
    }
    platform::Platform& platform = app->platform();
    if (platform.isAccessibilitySimulated()) {
        platform.simulatedAccessibility().setTrusted(on);
        // The application is told to look again after the trust has changed, so that the next
        // script line meets the new state.
        app->accessibilityPermission().recheck();
        done();
        return;
    }
    // The desktop's answer is not the script's to choose: the run says what it is.
    const auto tell = [](VeskRuzavMacApp& app) {
        // The recheck comes first, so that the line printed reflects the desktop's present answer
        // and not an earlier one.
        app.accessibilityPermission().recheck();
        consoleLine(QStringLiteral("Accessibility: %1").arg(app.accessibilityPermission().hasPermission()
                                                                 ? QStringLiteral("trusted")
                                                                 : QStringLiteral("not trusted")));
    };
    if (!on) {
        // Switching the desktop's accessibility off would take it from every assistive tool of the
        // session: the run leaves it as it is.
        consoleLine(QStringLiteral("trial: line %1: permission off leaves the desktop's accessibility as it is").arg(line));
        tell(*app);
        done();
        return;
    }
    // The prompt switches it on, as the user's consent would. The first call may start the desktop's
    // accessibility bus, which can take a while on a busy machine: the prompt is made again until it
    // answers yes or the patience runs out.
    if (platform.accessibility().isProcessTrustedWithPrompt()) {
        tell(*app);
        done();
        return;
    }
    // 10 s divided by 500 ms gives 20 attempts, on top of the prompt just made. The counter is
    // shared because the timer's callback cannot change a value it has captured by copy.
    auto attemptsLeft = std::make_shared<int>(int(permissionPatience / permissionRetry));
    // The member keeps the timer alive after this method returns.
    m_permissionRetry = platform.clock().repeating(permissionRetry, [this, line, attemptsLeft, done, tell] {
        // Asked for again on each tick, as the application may have been restarted or be gone
        // since the last one. Having none counts as not trusted.
        VeskRuzavMacApp* current = m_app();
        const bool trusted = current && current->platform().accessibility().isProcessTrustedWithPrompt();
        // The count falls before it is tested: the first failed tick leaves 19 and waits on, the
        // twentieth leaves 0 and gives up.
        if (!trusted && --*attemptsLeft > 0)
            return;
        if (!trusted)
            consoleLine(QStringLiteral("trial: line %1: the desktop's accessibility could not be switched on within %2 s")
                            .arg(line)
                            .arg(permissionPatience.count()));
        if (current)
            tell(*current);
        // The timer goes with this call's captures: what is still needed is taken out first.
        const std::function<void()> finished = done;
        // Stops the repetition before the script goes on, so that a later "permission" line can
        // set a timer of its own.
        m_permissionRetry.reset();
        finished();
    });
}

// Keeps the last match in the workspace's order, so with two instances listed the second one is
// returned. The result is 0 when none runs, which run() reports instead of acting on it.
qint64 TrialDesktopCommands::latestInstance(const QString& bundleID) const
{
    qint64 pid = 0;
    for (const auto& running : m_app()->platform().workspace().runningApplications())
        if (running.bundleIdentifier == bundleID)
            pid = running.processIdentifier;
    return pid;
}

// Expects arguments that have passed checkArguments() and the argument counts. Problems met here
// are printed with the script's line number, and the script is not stopped.
void TrialDesktopCommands::run(int line, const QString& command, const QStringList& args)
{
    VeskRuzavMacApp* app = m_app();
    if (!app) {
        consoleLine(QStringLiteral("trial: line %1: no application to drive").arg(line));
        return;
    }
    auto& platform = app->platform();
    // Launching, quitting, sleep and wake drive a simulated session; on a real desktop the programs and
    // the machine do them.
    const bool drivesSimulation = command == QLatin1String("launch") || command == QLatin1String("quit") ||
                                  command == QLatin1String("sleep") || command == QLatin1String("wake");
    // "activate" is not in this group, as it goes through the general workspace and not the
    // simulated one.
    if (drivesSimulation && !platform.isDesktopSimulated()) {
        consoleLine(QStringLiteral("trial: line %1: %2 drives a simulated desktop; this one is real").arg(line).arg(command));
        return;
    }
    if (command == QLatin1String("sign-in")) {
        // The trial's keychain is in memory: this token never leaves the run.
        TokenStorage(platform.keychain()).storeAccessToken(QStringLiteral("trial-run"));
        // Has to follow the storing of the token, so that the blocking state is worked out with
        // the account present.
        app->blocking().blockListManager.refreshBlockingActive();
    } else if (command == QLatin1String("role")) {
        app->roleState().setRole(*deviceRoleFromRawValue(args[0]));
    } else if (command == QLatin1String("launch")) {
        // The words after the bundle identifier are joined into one name: "launch com.example.app
        // My Editor" gives "My Editor". Without them the identifier serves as the name.
        const QString name = args.size() > 1 ? args.mid(1).join(QLatin1Char(' ')) : args[0];
        platform.simulatedWorkspace().launch({args[0], name, false});
    } else if (command == QLatin1String("activate") || command == QLatin1String("quit")) {
        const qint64 pid = latestInstance(args[0]);
        if (pid == 0)
            consoleLine(QStringLiteral("trial: line %1: %2 is not running").arg(line).arg(args[0]));
        else if (command == QLatin1String("activate"))
            platform.workspace().activate(pid);
        else
            platform.simulatedWorkspace().quit(pid);
    } else if (command == QLatin1String("block-apps") || command == QLatin1String("block-sites")) {
        PCSchedule session;
        // The counter goes up here, and the name below reuses its value: the first session is
        // "trial-1", "Trial block 1". It belongs to this object, so the numbers go on after an
        // application restart.
        session.id = QStringLiteral("trial-%1").arg(++m_sessions);
        session.name = QStringLiteral("Trial block %1").arg(m_sessions);
        session.type = ScheduleType::instant;
        session.startTime = platform.clock().now();
        // Widened before the multiplication, because large values would overflow an int:
        // 40,000,000 minutes are 2,400,000,000 seconds.
        session.endTime = session.startTime.addSecs(qint64(args[0].toInt()) * 60);
        if (command == QLatin1String("block-apps")) {
            session.kind = BlockKind::apps;
            const QStringList apps = args.mid(1);
            // The set drops repeats, so an application named twice is blocked once.
            session.targets.apps = QSet<QString>(apps.cbegin(), apps.cend());
        } else {
            session.kind = BlockKind::websites;
            // Stores the cleaned domain, the form that checkArguments() found not to be empty, and
            // not the text as typed.
            for (const QString& site : args.mid(1))
                session.targets.sites << WebsiteItem::create(BlockEditorModel::cleanDomain(site));
        }
        ScheduleStore store(platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
                            app->blocking().childBlocker);
        app->sessionControl().startSession(session, store);
    } else if (command == QLatin1String("lock")) {
        // Posts the screen-lock notification itself; the screen is not locked by this.
        platform.distributedCenter().post(platform::distributed_notification::screenIsLocked);
    } else if (command == QLatin1String("unlock")) {
        platform.distributedCenter().post(platform::distributed_notification::screenIsUnlocked);
    } else if (command == QLatin1String("sleep")) {
        platform.simulatedWorkspace().sleep();
    } else if (command == QLatin1String("wake")) {
        platform.simulatedWorkspace().wake();
    } else if (command == QLatin1String("network-change")) {
        platform.networkPaths().simulateChange();
    }
}
