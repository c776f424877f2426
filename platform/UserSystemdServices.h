#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QString>
#include <QStringList>

#include <memory>

#include "platform/ServiceManager.h"
#include "platform/SystemdServiceManager.h"
#include "platform/XdgDesktopIntegration.h"

namespace platform {

// The session's kinds of the service manager as units of the user's systemd, reached over the session
// bus (org.freedesktop.systemd1, as `systemctl --user` does): a login item (a helper application under
// Contents/Library/LoginItems, by its bundle identifier) or an agent (a property list under
// Contents/Library/LaunchAgents, by its file name) becomes "<name>.service" (".plist" left off) in
// "<config>/systemd/user", started with the graphical session. Registering writes the unit, reloads and
// enables it; unregistering disables it and removes the unit. Neither starts or stops anything now, as
// an autostart entry would not: the agent's program is the application itself, which runs already (a
// second copy would take its place) and may be the unit's own process (stopping the unit would end
// it), and the relaunch guard starts and ends the helper itself. The programs the units start outlive
// them (KillMode=process): the application's relaunched copy, its widget and its helper are not ended
// with the process that started them. Status is the unit file's state as the user's systemd reports
// it. Daemons are not the session's: notFound.
class UserSystemdServices final : public ServiceManager {
public:
    static constexpr const char* service = "org.freedesktop.systemd1";
    static constexpr const char* path = "/org/freedesktop/systemd1";
    static constexpr const char* managerInterface = "org.freedesktop.systemd1.Manager";

    UserSystemdServices(QString bundlePath, XdgFolders folders, QDBusConnection sessionBus);

    // Whether the user's systemd answers on `sessionBus` (else the session's services are autostart
    // entries: XdgLoginItems).
    static bool isAvailable(const QDBusConnection& sessionBus);

    ServiceStatus status(ServiceKind kind, const QString& name) const override;
    bool registerService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    bool unregisterService(ServiceKind kind, const QString& name, QString* error = nullptr) override;

    // The unit's name and text for the service, or empty with a reason when it is not in the bundle.
    static QString unitName(const QString& name);
    QByteArray unitText(ServiceKind kind, const QString& name, QString* error = nullptr) const;
    QString unitPath(const QString& name) const;

private:
    QStringList command(ServiceKind kind, const QString& name) const;
    bool call(const QString& method, const QVariantList& arguments, QString* error, QVariantList* reply = nullptr) const;

    QString m_bundlePath;
    XdgFolders m_folders;
    QDBusConnection m_bus;
};

// The session's service manager on this machine: units of the user's systemd when it answers on
// `sessionBus`, else autostart entries (XdgLoginItems).
std::unique_ptr<ServiceManager> makeSessionServiceManager(const QString& bundlePath, const XdgFolders& folders,
                                                          const QDBusConnection& sessionBus);

// The service manager of a machine that systemd runs: the session's kinds to makeSessionServiceManager's
// (over `sessionBus`), the root daemon to a SystemdServiceManager with `system`.
std::unique_ptr<ServiceManager> makeSystemdServiceManager(const QString& bundlePath, SystemdServiceManager::Options system,
                                                          const XdgFolders& folders, const QDBusConnection& sessionBus);

class ProgramProcesses;

// Takes the application of the bundle at `bundlePath` off the user's desktop for good, as a real uninstall
// does (erase and sign-out keep the installed copy, and all of this with it): its prayer widget asked to
// end, its session services (the bundle's login items and launch agents) unregistered from the user's
// systemd where it answers on `sessionBus`, then every entry, autostart entry, unit file and link
// handler removed (`integration`'s uninstall). Goes on past a failed step; false with the first failure's
// text.
bool removeApplicationFromDesktop(const QString& bundlePath, DesktopIntegration& integration, const XdgFolders& folders,
                                  ProgramProcesses& processes, const QDBusConnection& sessionBus,
                                  QString* error = nullptr);

// Sends each kind to the manager that runs it: login items and agents to the session's, daemons to the
// system's.
class SplitServiceManager final : public ServiceManager {
public:
    SplitServiceManager(std::unique_ptr<ServiceManager> session, std::unique_ptr<ServiceManager> system);

    ServiceStatus status(ServiceKind kind, const QString& name) const override;
    bool registerService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    bool unregisterService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    bool approvalIsAskedAgainByRegistering(ServiceKind kind) const override;

private:
    ServiceManager& managerFor(ServiceKind kind) const;

    std::unique_ptr<ServiceManager> m_session;
    std::unique_ptr<ServiceManager> m_system;
};

} // namespace platform
