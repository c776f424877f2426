#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <optional>

#include "platform/JobRegistry.h"

namespace platform {

// The system's service manager as the application uses it: the login item, launch agent and daemon
// job that ship inside the application bundle, registered and unregistered by name.
enum class ServiceKind { loginItem, agent, daemon };

enum class ServiceStatus { notRegistered, enabled, requiresApproval, notFound };

namespace service_notification {
// Posted on the default center when the administrator's consent to a registration or removal has ended
// (userInfo "verb", and "error": empty on success): the statuses are worth reading again.
inline constexpr const char* consentFinished = "VeskServiceConsentFinished";
} // namespace service_notification

class ServiceManager {
public:
    virtual ~ServiceManager() = default;

    // `name`: the login item's bundle identifier, or the property-list file name of an agent or daemon.
    virtual ServiceStatus status(ServiceKind kind, const QString& name) const = 0;
    // False with a reason when the service is not in the bundle or the system refuses.
    virtual bool registerService(ServiceKind kind, const QString& name, QString* error = nullptr) = 0;
    virtual bool unregisterService(ServiceKind kind, const QString& name, QString* error = nullptr) = 0;
    // Whether the approval that a service of `kind` waits for is asked by its registration itself, so that
    // registering it again asks again (the administrator's consent to the root daemon's units). False
    // where the user gives it somewhere else (the desktop's start-at-login settings).
    virtual bool approvalIsAskedAgainByRegistering(ServiceKind /*kind*/) const { return false; }
};

// Keeps the registrations in memory and checks each service against the real bundle folder: a login
// item must be an application under Contents/Library/LoginItems whose Info.plist carries the
// identifier, an agent or daemon a property list under Contents/Library/LaunchAgents or
// LaunchDaemons. A daemon can be made to wait for the user's approval, as the system asks for.
// With a job registry, an enabled daemon is loaded into its "system" domain and an enabled agent into
// "gui/<the user's id>" from the bundle's property list, and unloaded when unregistered, so that other
// processes (the root daemon) see the jobs.
class SimulatedServiceManager final : public ServiceManager {
public:
    explicit SimulatedServiceManager(QString bundlePath, JobRegistry* jobs = nullptr);

    ServiceStatus status(ServiceKind kind, const QString& name) const override;
    bool registerService(ServiceKind kind, const QString& name, QString* error = nullptr) override;
    bool unregisterService(ServiceKind kind, const QString& name, QString* error = nullptr) override;

    // Driving the simulation.
    void setRequiresApproval(bool requiresApproval);
    void approve(ServiceKind kind, const QString& name);
    int registrationCount(ServiceKind kind, const QString& name) const;

private:
    bool existsInBundle(ServiceKind kind, const QString& name) const;
    static QString key(ServiceKind kind, const QString& name);

    QString jobFile(ServiceKind kind, const QString& name) const;
    QString jobDomain(ServiceKind kind) const;
    void loadJob(ServiceKind kind, const QString& name);
    void unloadJob(ServiceKind kind, const QString& name);

    QString m_bundlePath;
    JobRegistry* m_jobs = nullptr;
    mutable QMutex m_mutex;
    QHash<QString, ServiceStatus> m_state;
    QHash<QString, int> m_registrations;
    bool m_requiresApproval = false;
};

} // namespace platform
