#pragma once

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

class TrialNetwork;
class VeskRuzavMacApp;

namespace platform {
class Timer;
}

// Drives the simulated session of a trial run from a script, so that a person can watch what the
// application does with blocked applications and with Safe Internet: one command per line, "#" starts a
// comment. Every change of the Safe Internet mode and status is printed as one line.
//
//   wait <seconds>                    pause (on the platform clock) before the next line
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
//   end                               quit this application
//
// A script with safe-internet-servers needs the run to be made before the application starts: the servers
// are set up then, so that the Safe Internet monitor is built with their addresses.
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

    // Made before `app` starts when the script uses the local Safe Internet servers.
    TrialRun(VeskRuzavMacApp& app, QList<Step> steps, QObject* parent = nullptr);
    ~TrialRun() override;

    // Runs the steps in order; the first runs at once. The application has started.
    void start();
    bool isFinished() const { return m_next >= m_steps.size() && !m_wait; }

signals:
    // After the last step.
    void finished();
    // The application should quit ("end").
    void endRequested();

private:
    void runSteps();
    void run(const Step& step);
    qint64 latestInstance(const QString& bundleID) const;
    void addOwnResolver();
    QCoro::Task<> turnOnSafeInternet(int line);
    void watchSafeInternet();

    VeskRuzavMacApp& m_app;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    std::unique_ptr<platform::Timer> m_wait;
    int m_sessions = 0;
    // Tells the person watching when an application ends.
    platform::ObserverToken m_terminations;
    // The local Safe Internet servers, when the script uses them and they could start.
    std::unique_ptr<TrialNetwork> m_network;
    // The Safe Internet mode last printed; none while no configuration is in force.
    std::optional<SafeInternetMode> m_shownMode;
};
