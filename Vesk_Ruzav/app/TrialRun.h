#pragma once

#include "app/TrialCommands.h"
#include "platform/NotificationCenter.h"
#include "safe-internet/SafeInternetMachine.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class TrialAccountService;
class TrialNetwork;
class VeskRuzavMacApp;
class QNetworkAccessManager;
class QUrl;

namespace platform {
class Timer;
}

// Drives the simulated session of a trial run from a script, so that a person can watch what the
// application does with blocked applications and with Safe Internet: one command per line, "#" starts a
// comment. Every change of the Safe Internet mode and status is printed as one line.
//
//   wait <seconds>                    pause (on the platform clock) before the next line
//   skip <seconds>                    time moves on at once (what falls due meanwhile runs, in order)
//   sign-in                           a signed-in account: blocking becomes active
//   role personal|family_child|fleet  the Mac's role
//   permission on|off                 whether the application is trusted for accessibility
//   launch <bundle id> [name …]       start an application (not brought to the front)
//   activate <bundle id>              bring the latest running instance to the front
//   quit <bundle id>                  the application quits by itself
//   block-apps <minutes> <bundle id>… start a session that blocks the applications from now on
//   lock | unlock | sleep | wake      the screen lock and the machine's sleep
//   network-change                    the network path changes
//   safe-internet-servers             local servers on 127.0.0.1 (see TrialNetwork) stand for the user's own
//                                     resolver, the fallback resolver and the captive-portal check; the
//                                     user adds that resolver and selects it
//   safe-internet on                  the selected resolver's configuration is installed and the user
//                                     enables it in System Settings
//   resolver up|down                  the user's resolver answers, or drops every connection
//   fallback up|down                  the same for the fallback resolver
//   portal on|off                     a captive portal intercepts every request, or is gone
//   account-sign-in                   the browser sign-in against the local account service (see
//                                     TrialAccountService): the run plays the browser, opens the page the
//                                     application asked for and hands its redirect back to the application
//   account-grant-refresh-token       the session gets a refresh token the service knows, as a child
//                                     pairing would give it (a browser sign-in gives only an access token)
//   account-expire                    the service refuses the current access token from now on
//   account-refresh-profile           a screen downloads the profile again (an expired token is refreshed
//                                     on the way); prints how many refresh requests the service answered
//   account-sign-out                  the user signs out
//   restart                           the application quits and starts again over the same Keychain and
//                                     folders; prints whether the account session was restored
//   end                               end the run
//
// Each area adds its own commands (TrialCommandArea): TrialShellCommands.h, TrialLockCommands.h,
// TrialProtectionCommands.h, TrialMindfulPauseCommands.h, TrialBlockEditorCommands.h, TrialBlockerCommands.h
// and TrialHomeCommands.h list them. The run reads the script against every registered command and
// dispatches each line to the command's handler.
//
// The account commands each hold the script until their outcome is printed.
//
// A script with safe-internet-servers or account commands needs the run to be made before the application
// starts: the local servers are set up then, so that the services are built with their addresses.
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

    // Made before `app` starts when the script uses the local servers.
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
    static Areas makeAreas();
    // Registers the run's own commands (run by `run`, none when a script is only read), then each area's.
    static void registerCommands(TrialCommandRegistry& registry, TrialRun* run, const Areas& areas);

    void runSteps();
    // Dispatches the step to its command.
    void run(const Step& step);
    // Runs one of the run's own commands.
    void runOwn(const Step& step);
    // An account step has printed its outcome: the script goes on, on a later turn of the event loop.
    void stepDone();
    void restartApplication(int line);
    QCoro::Task<> signInToAccount(int line);
    // The browser's visit of the sign-in page: where the page sends it back to, without following.
    QCoro::Task<std::optional<QUrl>> visitSignInPage(QUrl page);
    QCoro::Task<> refreshAccountProfile();
    QCoro::Task<> signOutOfAccount();
    qint64 latestInstance(const QString& bundleID) const;
    void addOwnResolver();
    QCoro::Task<> turnOnSafeInternet(int line);
    void watchSafeInternet();

    VeskRuzavMacApp* m_app;
    // The owner of the application, when the run may replace it.
    std::unique_ptr<VeskRuzavMacApp>* m_owner = nullptr;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    std::unique_ptr<platform::Timer> m_wait;
    // An account step runs.
    bool m_busy = false;
    int m_sessions = 0;
    // Tells the person watching when an application ends.
    platform::ObserverToken m_terminations;
    // The local Safe Internet servers, when the script uses them and they could start.
    std::unique_ptr<TrialNetwork> m_network;
    // The local account service, when the script uses it and it could start; the account service address
    // override in effect before, put back when the run ends.
    std::unique_ptr<TrialAccountService> m_account;
    std::optional<QString> m_previousAccountAddress;
    QNetworkAccessManager* m_browser = nullptr;
    // The areas' commands, and every command the script may use.
    Areas m_areas;
    TrialCommandRegistry m_commands;
    // The Safe Internet mode last printed; none while no configuration is in force.
    std::optional<SafeInternetMode> m_shownMode;
};
