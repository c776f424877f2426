/*
 * Turns a text script into a list of steps and plays them in order against an application. Reading
 * and playing share one command table, filled from the run's own commands and those of each area.
 * A step returns at once, holds the script until its callback is called, or is a wait that arms a
 * timer; m_next, m_wait and m_busy record where the script stands. The areas look the application
 * up through a function at each use, so they outlive a restart that replaces it. For every
 * application, prepare comes before its start and attach after it.
 */
#include "app/TrialRun.h"

#include "app/MacMenuBarLabel.h"
#include "app/MenuBarSessions.h"
#include "app/ShellServices.h"
#include "app/TrialAccountCommands.h"
#include "app/TrialDesktopCommands.h"
#include "app/TrialRealDesktopCommands.h"
#include "app/TrialSafeInternetCommands.h"
#include "app/TrialShellCommands.h"
#include "app/VeskRuzavMacApp.h"

#include <QPointer>
#include <QQuickItem>
#include "account/AppLookupAddress.h"
#include "backend/AccountServiceAddress.h"
#include "block-editor/TrialBlockEditorCommands.h"
#include "blocker-home/TrialBlockerCommands.h"
#include "home/TrialHomeCommands.h"
#include "lock/TrialLockCommands.h"
#include "mindful-pause/TrialMindfulPauseCommands.h"
#include "protection/TrialProtectionCommands.h"
#include "reports/TrialReportsCommands.h"
#include "organisation/TrialOrganisationCommands.h"
#include "onboarding/TrialOnboardingCommands.h"
#include "onboarding/TrialFirstRunCommands.h"
#include "onboarding/TrialOnboardingFormCommands.h"
#include "parental-child/TrialChildCommands.h"
#include "profile/TrialProfileCommands.h"
#include "parental/ParentalControlScreenModel.h"
#include "parental/TrialManagedCommands.h"
#include "parental/TrialParentalCommands.h"
#include "prayer/PrayerDataAddress.h"
#include "prayer/TrialPrayerCommands.h"
#include "habits/TrialHabitCommands.h"
#include "account/DeviceIdManager.h"
#include "blocking/BlockingServices.h"

#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/SoundPlayer.h"
#include "platform/TrialClock.h"
#include "platform/TrialSwitches.h"

#include <cmath>

namespace {

// Shared by wait and skip. It reads arguments[0] without a length check, which relies on both
// being registered with exactly one argument.
std::optional<QString> checkArguments(const QString& command, const QStringList& arguments)
{
    bool ok = false;
    const double seconds = arguments[0].toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("%1 needs a number of seconds, not '%2'").arg(command, arguments[0]);
    return std::nullopt;
}

// What reaches one part of the application the run drives now: none while there is none.
template <typename Part>
std::function<Part*()> reach(const std::function<VeskRuzavMacApp*()>& app, Part& (VeskRuzavMacApp::*part)())
{
    // Both values are captured by copy, and the application is asked for at each call, not when
    // the function is made. The pointer it returns belongs to the application of that moment, so
    // callers should ask again and not keep it across a restart.
    return [app, part]() -> Part* {
        VeskRuzavMacApp* current = app();
        return current ? &(current->*part)() : nullptr;
    };
}

} // namespace

// Every area's trial commands, in the order they follow a (re)started application: an area with commands
// of its own adds its line here.
TrialRun::Areas TrialRun::makeAreas(const std::function<VeskRuzavMacApp*()>& app)
{
    // Copied into each area below that needs the platform.
    const auto platform = reach(app, &VeskRuzavMacApp::platform);
    Areas areas;
    areas.push_back(std::make_unique<TrialDesktopCommands>(app));
    areas.push_back(std::make_unique<TrialRealDesktopCommands>(app));
    areas.push_back(std::make_unique<TrialSafeInternetCommands>(app));
    areas.push_back(std::make_unique<TrialAccountCommands>(app));
    areas.push_back(std::make_unique<TrialShellCommands>(app));
    areas.push_back(std::make_unique<TrialLockCommands>(TrialLockCommands::Reach{
        platform, reach(app, &VeskRuzavMacApp::lock),
        [app] {
            // The list stays empty while there is no application.
            QStringList names;
            if (VeskRuzavMacApp* current = app()) {
                MenuBarSessions& sessions = *current->shell().menuBarSessions;
                // Refreshed on each call, so that the names are read from the sessions as they are
                // now and not from an earlier refresh.
                sessions.refresh();
                for (const MenuBarSessions::Session& session : sessions.sessions())
                    names << session.name;
            }
            return names;
        },
        [app] {
            VeskRuzavMacApp* current = app();
            return current ? current->shell().menuBarLabel->title() : QString();
        }}));
    areas.push_back(std::make_unique<TrialProtectionCommands>(reach(app, &VeskRuzavMacApp::protection)));
    areas.push_back(std::make_unique<TrialMindfulPauseCommands>(
        TrialMindfulPauseCommands::Reach{platform, reach(app, &VeskRuzavMacApp::mindfulPause)}));
    areas.push_back(std::make_unique<TrialBlockEditorCommands>(TrialBlockEditorCommands::Reach{
        platform, reach(app, &VeskRuzavMacApp::blocking), reach(app, &VeskRuzavMacApp::blockEditor)}));
    areas.push_back(std::make_unique<TrialBlockerCommands>(reach(app, &VeskRuzavMacApp::blockerHome)));
    areas.push_back(std::make_unique<TrialHomeCommands>(TrialHomeCommands::Reach{
        platform, [app](const QString& name) -> QObject* {
            VeskRuzavMacApp* current = app();
            return current ? current->sceneObject(name) : nullptr;
        }}));
    areas.push_back(std::make_unique<TrialReportsCommands>(platform));
    // Shared by the child and the organisation commands, so both see the same id. It is an empty
    // string while there is no application.
    const auto uniqueDeviceId = [app] {
        VeskRuzavMacApp* current = app();
        return current ? current->deviceIds().deviceId() : QString();
    };
    areas.push_back(std::make_unique<TrialChildCommands>(TrialChildCommands::Reach{
        platform, reach(app, &VeskRuzavMacApp::handOver), reach(app, &VeskRuzavMacApp::pairingSeed),
        [app]() -> ChildBlockerLink* {
            VeskRuzavMacApp* current = app();
            return current ? &current->blocking().childBlocker : nullptr;
        },
        uniqueDeviceId}));
    areas.push_back(std::make_unique<TrialOrganisationCommands>(TrialOrganisationCommands::Reach{
        platform, reach(app, &VeskRuzavMacApp::organisation), reach(app, &VeskRuzavMacApp::handOver), uniqueDeviceId}));
    areas.push_back(std::make_unique<TrialOnboardingCommands>(TrialOnboardingCommands::Reach{
        platform, {}, reach(app, &VeskRuzavMacApp::accessibilityPermission),
        [app]() -> platform::UserNotificationCenter* {
            VeskRuzavMacApp* current = app();
            return current ? current->shell().notifications.get() : nullptr;
        },
        [app]() -> RedavPreferences* {
            VeskRuzavMacApp* current = app();
            return current ? &current->blocking().preferences : nullptr;
        }}));
    areas.push_back(std::make_unique<TrialOnboardingFormCommands>());
    areas.push_back(std::make_unique<TrialFirstRunCommands>(TrialFirstRunCommands::Reach{
        platform, [app](const QUrl& url) {
            VeskRuzavMacApp* current = app();
            return current && current->handleURL(url);
        }}));
    areas.push_back(std::make_unique<TrialProfileCommands>());
    // Held in a local until the managed commands have a pointer to it. Moving the unique_ptr into
    // the vector further down leaves the object itself in place, so that pointer stays good.
    auto parental = std::make_unique<TrialParentalCommands>();
    // The managed phone's commands act on the Parental screen the parental commands opened.
    auto managed = std::make_unique<TrialManagedCommands>(
        [screen = QPointer<TrialParentalCommands>(parental.get())]() -> ParentalControlScreenModel* {
            // The QPointer becomes null when the parental commands are destroyed, so a later call
            // gets no screen instead of a stale one.
            return screen ? screen->screen() : nullptr;
        });
    areas.push_back(std::move(parental));
    areas.push_back(std::move(managed));
    areas.push_back(std::make_unique<TrialPrayerCommands>(TrialPrayerCommands::Reach{
        platform, reach(app, &VeskRuzavMacApp::prayer),
        [app]() -> platform::UserNotificationCenter* {
            VeskRuzavMacApp* current = app();
            return current ? current->shell().notifications.get() : nullptr;
        },
        [app] {
            VeskRuzavMacApp* current = app();
            // Played sounds can be read only from a recording player; another kind, or none, gives
            // an empty list. A restart installs a new recorder, so the list is then the new one's.
            auto* recorded = current ? dynamic_cast<platform::RecordingSoundPlayer*>(current->adhanSounds()) : nullptr;
            return recorded ? recorded->played() : QStringList();
        },
        {}}));
    areas.push_back(std::make_unique<TrialHabitCommands>(TrialHabitCommands::Reach{reach(app, &VeskRuzavMacApp::habits)}));
    return areas;
}

void TrialRun::registerCommands(TrialCommandRegistry& registry, TrialRun* run, const Areas& areas)
{
    // The run's own commands: time, restarting and ending. `run` is none when a script is only read.
    const auto own = [run](int line, const QString& command, const QStringList& arguments) {
        // Without a run the handler does nothing, which lets the same registration serve a script
        // that is only being read.
        if (run)
            run->runOwn(Step{line, command, arguments});
    };
    // Registered for its usage text and argument check; runSteps catches the command before it
    // could be dispatched.
    registry.add(QStringLiteral("wait"), {1, 1},
                 QStringLiteral("<seconds>  pause (on the platform clock) before the next line"), own, &checkArguments);
    registry.add(QStringLiteral("skip"), {1, 1},
                 QStringLiteral("<seconds>  time moves on at once (what falls due meanwhile runs, in order)"), own,
                 &checkArguments);
    registry.add(QStringLiteral("restart"), {0, 0},
                 QStringLiteral("the application quits and starts again over the same Keychain and folders"), own);
    registry.add(QStringLiteral("end"), {0, 0}, QStringLiteral("end the run"), own);
    for (const auto& area : areas)
        area->registerCommands(registry);
}

TrialRun::ScriptCommands TrialRun::scriptCommands()
{
    // The areas are returned together with the registry because registered handlers may point into
    // them, as those of Safe Internet do. The lookup always gives none, so nothing here touches an
    // application.
    ScriptCommands commands{makeAreas([] { return nullptr; }), {}};
    registerCommands(commands.registry, nullptr, commands.areas);
    return commands;
}

QStringList TrialRun::environmentSwitches()
{
    // Each name comes from the constant of the class that declares it, so a changed name needs no
    // edit here.
    return {QString::fromLatin1(platform::Paths::rootVariable),
            QString::fromLatin1(AccountServiceAddress::environmentVariable),
            QString::fromLatin1(AppLookupAddress::environmentVariable),
            QString::fromLatin1(PrayerDataAddress::environmentVariable),
            QString::fromLatin1(firstFrameVariable),
            QString::fromLatin1(TrialShellCommands::signingKeyVariable),
            QString::fromLatin1(TrialRealDesktopCommands::outputVariable),
            QString::fromLatin1(platform::trialScriptVariable)};
}

// Stops at the first line with a problem and returns no steps then, so a script is never played in
// part because of a mistake further down.
std::variant<QList<TrialRun::Step>, TrialRun::ParseError> TrialRun::parse(const QString& script)
{
    const ScriptCommands known = scriptCommands();
    const TrialCommandRegistry& commands = known.registry;
    QList<Step> steps;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Counted from 1 over all lines, blank and comment lines included, so that the number
        // matches what a text editor shows.
        const int lineNumber = int(i) + 1;
        QString text = lines[i];
        // A "#" cuts the line wherever it stands, even inside a word, so no argument can contain
        // one.
        if (const auto hash = text.indexOf(QLatin1Char('#')); hash >= 0)
            text.truncate(hash);
        QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The split is at spaces only. Trimming removes what else clings to a word, such as the
        // carriage return of a Windows line end: "end\r" becomes "end". A tab between two words
        // does not part them.
        for (auto& word : words)
            word = word.trimmed();
        // Trimming can leave a word empty after the split has already dropped empty parts: "wait 2
        // \r" gives "wait", "2" and "". Left in, the last would count as a second argument.
        words.removeAll(QString());
        if (words.isEmpty())
            continue;
        const QString command = words.takeFirst();
        // Names and arguments are checked here, before anything runs, so handlers can index their
        // arguments without checking again.
        if (const auto problem = commands.problem(command, words))
            return ParseError{lineNumber, *problem};
        steps << Step{lineNumber, command, words};
    }
    return steps;
}

QStringList TrialRun::commandUsage()
{
    return scriptCommands().registry.usage();
}

// The lookup given to the areas reads m_app at each call, so a restart has only to change that
// member. Initialisation follows the order of declaration in the class, which puts m_app and
// m_steps before m_areas.
TrialRun::TrialRun(VeskRuzavMacApp& app, QList<Step> steps, QObject* parent)
    : QObject(parent)
    , m_app(&app)
    , m_steps(std::move(steps))
    , m_areas(makeAreas([this] { return m_app; }))
{
    registerCommands(m_commands, this, m_areas);
    // Areas are told which commands the script uses, so they can set up only what is needed; Safe
    // Internet, for one, starts its servers only if the script names them.
    const QStringList used = commandsInScript();
    for (const auto& area : m_areas)
        area->prepare(used, false);
}

// The pointer must hold an application, since it is dereferenced at once. Its address is kept, so
// the caller's unique_ptr itself must stay where it is for as long as the run may restart.
TrialRun::TrialRun(std::unique_ptr<VeskRuzavMacApp>& app, QList<Step> steps, QObject* parent)
    : TrialRun(*app, std::move(steps), parent)
{
    m_owner = &app;
}

TrialRun::~TrialRun() = default;

// Gives each name once, in order of first use: wait, skip, wait yields wait, skip. It covers the
// whole script, not just the steps still to come.
QStringList TrialRun::commandsInScript() const
{
    QStringList commands;
    for (const Step& step : m_steps) {
        if (!commands.contains(step.command))
            commands << step.command;
    }
    return commands;
}

void TrialRun::start()
{
    // Areas attach before the first step, so that they already listen when it causes something.
    for (const auto& area : m_areas)
        area->attach();
    runSteps();
}

// Leaves in one of three ways: a wait has armed its timer, a holding step is running, or the steps
// are used up. In the first two cases a later call resumes at m_next.
void TrialRun::runSteps()
{
    // The wait that led here is over; clearing it makes isWaiting false while the next steps run.
    m_wait.reset();
    while (m_next < m_steps.size()) {
        // The index moves on before the step runs, because a failed restart sets m_next to the end
        // from inside run, and that value must stand.
        const Step step = m_steps[m_next++];
        if (step.command == QLatin1String("wait")) {
            platform::consoleLine(QStringLiteral("trial: line %1: wait %2 s").arg(step.line).arg(step.arguments[0]));
            // Rounded to whole milliseconds: "1.5" gives 1500, "0.0004" gives 0.
            const auto delay = std::chrono::milliseconds(qRound64(step.arguments[0].toDouble() * 1000));
            m_wait = m_app->platform().clock().singleShot(delay, [this] { runSteps(); });
            return;
        }
        run(step);
        // Still true even if the step called its callback at once, because stepDone clears the
        // flag only on a later turn of the event loop.
        if (m_busy)
            return;
    }
    // A script with no wait and no holding step gets here inside start(), so listeners have to be
    // connected before that call.
    emit finished();
}

void TrialRun::stepDone()
{
    // Queued, so that the next step does not run inside the handler that has just reported itself
    // done. With this object as context, the call is dropped if the run is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_busy = false;
            runSteps();
        },
        Qt::QueuedConnection);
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
        // Set before the handler is called, so that a completion delivered while the handler is
        // still running is not overwritten. The callback has to be called exactly once: without it
        // the script stays here, and a second call would set further steps going.
        m_busy = true;
        command->holdingHandler(step.line, step.command, step.arguments, [this] { stepDone(); });
    } else {
        command->handler(step.line, step.command, step.arguments);
    }
}

void TrialRun::runOwn(const Step& step)
{
    // This local does not get in the way of names such as platform::TrialClock, because lookup of
    // a name before "::" ignores variables.
    auto& platform = m_app->platform();
    if (step.command == QLatin1String("wait")) {
        // Held by the script itself (runSteps), never run as a step.
    } else if (step.command == QLatin1String("skip")) {
        // Time moves on at once: what falls due meanwhile runs, in order.
        const std::chrono::milliseconds by(qRound64(step.arguments[0].toDouble() * 1000));
        // Two kinds of clock can be moved by hand, each through its own method. With any other
        // clock the step prints a line and the script goes on.
        if (auto* clock = dynamic_cast<platform::TrialClock*>(&platform.clock()))
            clock->skip(by);
        else if (auto* manual = dynamic_cast<platform::ManualClock*>(&platform.clock()))
            manual->advance(by);
        else
            platform::consoleLine(QStringLiteral("trial: line %1: this clock cannot skip").arg(step.line));
    } else if (step.command == QLatin1String("restart")) {
        restartApplication(step.line);
    } else if (step.command == QLatin1String("end")) {
        // Only a request: whoever listens to the signal does the quitting.
        emit endRequested();
    }
}

// Works only for a run made with the owning pointer. The order matters: read what is needed from
// the old application, shut it down, build the new one over the same platform, prepare the areas,
// start, attach.
void TrialRun::restartApplication(int line)
{
    if (!m_owner) {
        platform::consoleLine(QStringLiteral("trial: line %1: this run cannot start the application again").arg(line));
        return;
    }
    // Read now, because the old application is gone after the next statement and the new one has
    // to be told again.
    const bool realHelper = m_app->usesRealRelaunchHelper();
    // Shutting down consumes the application and hands back its platform, which is how stored data
    // carries over. Until m_app is set again it holds the old address, so nothing in between may
    // use it.
    std::unique_ptr<platform::Platform> platform = VeskRuzavMacApp::shutDown(std::move(*m_owner));
    *m_owner = std::make_unique<VeskRuzavMacApp>(std::move(platform));
    m_app = m_owner->get();
    // These settings belong to the application object, so they are applied to each new one, before
    // it starts.
    m_app->setInstallCheck(false);
    m_app->setRealRelaunchHelper(realHelper);
    m_app->setAdhanSounds(std::make_unique<platform::RecordingSoundPlayer>());
    const QStringList used = commandsInScript();
    // The second argument says that this is a repeat, so an area can keep what it set up the first
    // time, as Safe Internet does with its servers.
    for (const auto& area : m_areas)
        area->prepare(used, true);
    if (!m_app->start()) {
        platform::consoleLine(QStringLiteral("trial: line %1: the application could not start again").arg(line));
        // Moves past the last step, so the loop in runSteps ends when this returns; finished is
        // then emitted after endRequested.
        m_next = m_steps.size();
        emit endRequested();
        return;
    }
    // The signals the areas listened to belonged to the old application's objects, so they connect
    // to the new ones.
    for (const auto& area : m_areas)
        area->attach();
}
