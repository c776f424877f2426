#pragma once

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>
#include <string>

namespace platform {

// Names of the workspace's notifications (posted on the workspace centre), of the application's own
// termination notice (default centre) and of the screen-lock notices (distributed centre).
namespace workspace_notification {
inline constexpr const char* didLaunchApplication = "NSWorkspaceDidLaunchApplicationNotification";
inline constexpr const char* didActivateApplication = "NSWorkspaceDidActivateApplicationNotification";
inline constexpr const char* didTerminateApplication = "NSWorkspaceDidTerminateApplicationNotification";
inline constexpr const char* willSleep = "NSWorkspaceWillSleepNotification";
inline constexpr const char* didWake = "NSWorkspaceDidWakeNotification";
inline constexpr const char* sessionDidResignActive = "NSWorkspaceSessionDidResignActiveNotification";
inline constexpr const char* sessionDidBecomeActive = "NSWorkspaceSessionDidBecomeActiveNotification";
// User-info key of the application a notification is about: its process identifier (qint64).
inline constexpr const char* applicationKey = "NSWorkspaceApplicationKey";
} // namespace workspace_notification

namespace application_notification {
// The application became, or stopped being, the active application (posted by the application shell).
inline constexpr const char* willBecomeActive = "NSApplicationWillBecomeActiveNotification";
inline constexpr const char* didBecomeActive = "NSApplicationDidBecomeActiveNotification";
inline constexpr const char* didResignActive = "NSApplicationDidResignActiveNotification";
inline constexpr const char* willTerminate = "NSApplicationWillTerminateNotification";
}

namespace distributed_notification {
inline constexpr const char* screenIsLocked = "com.apple.screenIsLocked";
inline constexpr const char* screenIsUnlocked = "com.apple.screenIsUnlocked";
} // namespace distributed_notification

// A running program that no desktop entry describes (an X11 tool, a program started from a terminal)
// is known by its window's class (WM_CLASS), or by its process name when its window gives none:
// "program:" followed by that name. Such an identifier names no installed application; blocks, limits
// and pauses take it as they take any other.
inline constexpr const char* programIdentifierPrefix = "program:";
inline QString programIdentifier(const QString& name)
{
    return QLatin1String(programIdentifierPrefix) + name;
}
inline bool isProgramIdentifier(const QString& identifier)
{
    return identifier.size() > qsizetype(std::char_traits<char>::length(programIdentifierPrefix))
        && identifier.startsWith(QLatin1String(programIdentifierPrefix));
}

struct RunningApplication {
    qint64 processIdentifier = 0;
    std::optional<QString> bundleIdentifier;
    QString localizedName;
    QDateTime launchDate;
    bool isTerminated = false;
    bool isHidden = false;
    bool isActive = false;
};

// The running applications of the user's session, and what may be asked of them.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Applications that have not terminated, in launch order.
    virtual QList<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // The application that holds the process identifier now, else the last one that held it (terminated);
    // nothing when no application this session has seen had it.
    virtual std::optional<RunningApplication> application(qint64 processIdentifier) const = 0;
    // The installed application's bundle path for a bundle identifier.
    virtual std::optional<QString> urlForApplication(const QString& bundleIdentifier) const = 0;

    // Requests; false when there is no such running application.
    virtual bool hide(qint64 processIdentifier) = 0;
    virtual bool terminate(qint64 processIdentifier) = 0;
    virtual bool forceTerminate(qint64 processIdentifier) = 0;
    // Brings the application to the front, unhiding it.
    virtual bool activate(qint64 processIdentifier) = 0;
    // Opens the application bundle at `bundlePath`, bringing it to the front only when `activates`.
    // False when it is not an application bundle.
    virtual bool openApplication(const QString& bundlePath, bool activates) = 0;
};

// A simulated session: applications are launched, activated and quit by whoever drives it (tests, a
// trial-run script), and every change posts the notification the system would post. An application
// may be made to ignore polite terminate requests, as real ones sometimes do.
class SimulatedWorkspace final : public Workspace {
public:
    struct Launch {
        std::optional<QString> bundleIdentifier;
        QString name;
        bool ignoresTerminate = false;
        // The process identifier to give it, as a real system reuses the identifier of an ended process;
        // refused (0 returned) while a running application holds it. Nothing: the next new one.
        std::optional<qint64> processIdentifier;
    };

    SimulatedWorkspace(NotificationCenter& workspaceCenter, const Clock& clock);

    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<RunningApplication> application(qint64 processIdentifier) const override;
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) const override;
    bool hide(qint64 processIdentifier) override;
    bool terminate(qint64 processIdentifier) override;
    bool forceTerminate(qint64 processIdentifier) override;
    // Reads the bundle's Info.plist and launches it under its identifier and name; an application of
    // that identifier that already runs is only activated (when asked to).
    bool openApplication(const QString& bundlePath, bool activates) override;
    bool activate(qint64 processIdentifier) override;

    // Driving the simulation.
    qint64 launch(const Launch& launch);
    bool quit(qint64 processIdentifier); // the application quits by itself
    void installApplication(const QString& bundleIdentifier, const QString& bundlePath);
    void sleep();
    void wake();
    void resignSession();
    void becomeActiveSession();

    // What was asked of the applications, in order, as "hide <pid>", "terminate <pid>", "force <pid>".
    QStringList requests() const;

private:
    struct App {
        RunningApplication info;
        bool ignoresTerminate = false;
    };
    // Ends a running application and posts its termination; `request` (when not empty) is logged.
    bool end(qint64 processIdentifier, const QString& request);
    void endLocked(App& app);
    void post(const char* name, qint64 processIdentifier = 0);

    NotificationCenter& m_center;
    const Clock& m_clock;
    mutable QMutex m_mutex;
    QList<App> m_apps;
    QHash<QString, QString> m_installed;
    QStringList m_requests;
    qint64 m_nextPid = 1000;
    qint64 m_frontmost = 0;
};

} // namespace platform
