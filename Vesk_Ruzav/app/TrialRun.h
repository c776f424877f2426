#pragma once

#include "platform/TrialCommands.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class VeskRuzavMacApp;

namespace platform {
class Timer;
}

// Drives the simulated session of a trial run from a script, so that a person can watch what the
// application does: one command per line, "#" starts a comment. The run itself knows only these:
//
//   wait <seconds>   pause (on the platform clock) before the next line
//   skip <seconds>   time moves on at once (what falls due meanwhile runs, in order)
//   restart          the application quits and starts again over the same Keychain and folders
//   end              end the run
//
// Every other command belongs to an area (TrialCommandArea): the simulated desktop
// (TrialDesktopCommands.h), Safe Internet (TrialSafeInternetCommands.h), the account
// (TrialAccountCommands.h), the shell (TrialShellCommands.h) and each area of the application in its own
// folder (lock, protection, mindful-pause, block-editor, blocker-home, home, reports). The run reads the
// script against every registered command and dispatches each line to its area; an area that needs
// something in place before the application's services are built (local servers) sets it up when the run
// is made, which is before the application starts.
class TrialRun : public QObject {
    Q_OBJECT
public:
    struct Step {
        int line = 0;
        QString command;
        QStringList arguments;
        bool operator==(const Step&) const = default;
    };
    struct ParseError {
        int line = 0;
        QString message;
        bool operator==(const ParseError&) const = default;
    };

    // The steps of a script, or the first line that cannot be run.
    static std::variant<QList<Step>, ParseError> parse(const QString& script);
    // Every command a script may use, one line each: its name and usage.
    static QStringList commandUsage();
    // The environment variables that steer trial runs and tests (a root, local servers, a signing key, the
    // start-up figure); a production start reads none of them.
    static QStringList environmentSwitches();
    // Set to the moment the process was launched (milliseconds since the epoch): the run prints the time
    // from then to the main window's first frame and quits (the benchmarks' start-up figure).
    static constexpr const char* firstFrameVariable = "VESK_TIME_FIRST_FRAME";

    // Made before `app` starts: an area may set up what the services read when they are built.
    TrialRun(VeskRuzavMacApp& app, QList<Step> steps, QObject* parent = nullptr);
    // The same, and "restart" replaces `app` with a new application over the same platform.
    TrialRun(std::unique_ptr<VeskRuzavMacApp>& app, QList<Step> steps, QObject* parent = nullptr);
    ~TrialRun() override;

    // Runs the steps in order; the first runs at once. The application has started.
    void start();
    bool isFinished() const { return m_next >= m_steps.size() && !m_wait && !m_busy; }
    // A "wait" holds the script until the platform clock reaches its end.
    bool isWaiting() const { return m_wait != nullptr; }

signals:
    // After the last step.
    void finished();
    // The application should quit ("end").
    void endRequested();

private:
    using Areas = std::vector<std::unique_ptr<TrialCommandArea>>;
    // Every area's commands, in the order they follow a (re)started application; `app` is the
    // application the run drives (none while a script is only read).
    static Areas makeAreas(const std::function<VeskRuzavMacApp*()>& app);
    // Registers the run's own commands (run by `run`, none when a script is only read), then each area's.
    static void registerCommands(TrialCommandRegistry& registry, TrialRun* run, const Areas& areas);
    // Every command a script may use, for reading a script: no application runs, so none of them acts.
    struct ScriptCommands {
        Areas areas;
        TrialCommandRegistry registry;
    };
    static ScriptCommands scriptCommands();

    void runSteps();
    // Dispatches the step to its command.
    void run(const Step& step);
    // Runs one of the run's own commands.
    void runOwn(const Step& step);
    // A holding step is done: the script goes on, on a later turn of the event loop.
    void stepDone();
    void restartApplication(int line);
    QStringList commandsInScript() const;

    VeskRuzavMacApp* m_app;
    // The owner of the application, when the run may replace it.
    std::unique_ptr<VeskRuzavMacApp>* m_owner = nullptr;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    std::unique_ptr<platform::Timer> m_wait;
    // A holding step runs.
    bool m_busy = false;
    // The areas' commands, and every command the script may use.
    Areas m_areas;
    TrialCommandRegistry m_commands;
};
