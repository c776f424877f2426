/*
 * Keeps service registrations in memory while checking each service against the files in a bundle
 * folder. Registering goes through the bundle check, then the state map, and, when a job registry
 * was given, on to loading the job; unregistering runs the same way back without the bundle check.
 * The state, the counts and the approval switch share one mutex. It stays held while the registry
 * is called, so the registry must not call back into this object from the same thread: the mutex
 * is not recursive.
 */
#include "platform/ServiceManager.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace platform {

SimulatedServiceManager::SimulatedServiceManager(QString bundlePath, JobRegistry* jobs)
    : m_bundlePath(std::move(bundlePath))
    , m_jobs(jobs)
{
}

QString SimulatedServiceManager::jobFile(ServiceKind kind, const QString& name) const
{
    return m_bundlePath + QStringLiteral("/Contents/Library/")
        + (kind == ServiceKind::daemon ? QStringLiteral("LaunchDaemons/") : QStringLiteral("LaunchAgents/")) + name;
}

QString SimulatedServiceManager::jobDomain(ServiceKind kind) const
{
    return kind == ServiceKind::daemon ? QStringLiteral("system") : QStringLiteral("gui/%1").arg(::geteuid());
}

void SimulatedServiceManager::loadJob(ServiceKind kind, const QString& name)
{
    // Login items have no job file here, so for them only the remembered state changes.
    if (!m_jobs || kind == ServiceKind::loginItem)
        return;
    const auto job = JobRegistry::readJobFile(jobFile(kind, name));
    if (!job)
        return;
    // The domain takes the job's label from inside the property list, which may differ from the
    // file name. A job already under that label is booted out before the file is bootstrapped.
    m_jobs->bootout(jobDomain(kind) + QLatin1Char('/') + job->label);
    m_jobs->bootstrap(jobDomain(kind), jobFile(kind, name));
}

void SimulatedServiceManager::unloadJob(ServiceKind kind, const QString& name)
{
    if (!m_jobs || kind == ServiceKind::loginItem)
        return;
    // The label isn't remembered from loading but read again, so this step depends on the property
    // list still being in the bundle.
    if (const auto job = JobRegistry::readJobFile(jobFile(kind, name)))
        m_jobs->bootout(jobDomain(kind) + QLatin1Char('/') + job->label);
}

QString SimulatedServiceManager::key(ServiceKind kind, const QString& name)
{
    // The kind goes in front because an agent and a daemon may share a file name: "a.plist" gives
    // "1:a.plist" as an agent and "2:a.plist" as a daemon.
    return QString::number(int(kind)) + QLatin1Char(':') + name;
}

bool SimulatedServiceManager::existsInBundle(ServiceKind kind, const QString& name) const
{
    // The name becomes part of a path, and a slash could lead out of the folder. An empty name
    // would also equal the missing CFBundleIdentifier of a login item, which reads as an empty
    // string.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return false;
    const QString library = m_bundlePath + QStringLiteral("/Contents/Library/");
    switch (kind) {
    case ServiceKind::agent:
        return QFileInfo(library + QStringLiteral("LaunchAgents/") + name).isFile();
    case ServiceKind::daemon:
        return QFileInfo(library + QStringLiteral("LaunchDaemons/") + name).isFile();
    case ServiceKind::loginItem: {
        const QDir items(library + QStringLiteral("LoginItems"));
        for (const QString& app : items.entryList({QStringLiteral("*.app")}, QDir::Dirs)) {
            QFile info(items.filePath(app) + QStringLiteral("/Contents/Info.plist"));
            if (!info.open(QIODevice::ReadOnly))
                continue;
            const auto parsed = plist::parse(info.readAll());
            if (parsed && parsed->toMap().value(QStringLiteral("CFBundleIdentifier")).toString() == name)
                return true;
        }
        return false;
    }
    }
    return false;
}

ServiceStatus SimulatedServiceManager::status(ServiceKind kind, const QString& name) const
{
    if (!existsInBundle(kind, name))
        return ServiceStatus::notFound;
    QMutexLocker lock(&m_mutex);
    // A service without an entry is notRegistered; unregistering removes the entry rather than
    // storing that value.
    return m_state.value(key(kind, name), ServiceStatus::notRegistered);
}

bool SimulatedServiceManager::registerService(ServiceKind kind, const QString& name, QString* error)
{
    if (!existsInBundle(kind, name)) {
        if (error)
            *error = QStringLiteral("No such service in the application bundle: ") + name;
        return false;
    }
    QMutexLocker lock(&m_mutex);
    const QString k = key(kind, name);
    // Counts every attempt on a service found in the bundle, including one that finds it already
    // enabled or is held for approval.
    ++m_registrations[k];
    const ServiceStatus current = m_state.value(k, ServiceStatus::notRegistered);
    if (current == ServiceStatus::enabled)
        return true;
    // Asking again while approval is pending ends here again; once the switch is off, the same
    // call enables the daemon.
    if (kind == ServiceKind::daemon && m_requiresApproval) {
        m_state.insert(k, ServiceStatus::requiresApproval);
        if (error)
            *error = QStringLiteral("The operation requires the user's approval.");
        return false;
    }
    m_state.insert(k, ServiceStatus::enabled);
    loadJob(kind, name);
    return true;
}

bool SimulatedServiceManager::unregisterService(ServiceKind kind, const QString& name, QString* error)
{
    QMutexLocker lock(&m_mutex);
    const QString k = key(kind, name);
    if (m_state.value(k, ServiceStatus::notRegistered) == ServiceStatus::notRegistered) {
        if (error)
            *error = QStringLiteral("The service is not registered: ") + name;
        return false;
    }
    m_state.remove(k);
    unloadJob(kind, name);
    return true;
}

void SimulatedServiceManager::setRequiresApproval(bool requiresApproval)
{
    QMutexLocker lock(&m_mutex);
    m_requiresApproval = requiresApproval;
}

void SimulatedServiceManager::approve(ServiceKind kind, const QString& name)
{
    QMutexLocker lock(&m_mutex);
    const QString k = key(kind, name);
    // An absent entry reads as the enum's first value, notRegistered, so approving an unknown
    // service does nothing.
    if (m_state.value(k) == ServiceStatus::requiresApproval) {
        m_state.insert(k, ServiceStatus::enabled);
        loadJob(kind, name);
    }
}

int SimulatedServiceManager::registrationCount(ServiceKind kind, const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    return m_registrations.value(key(kind, name));
}

} // namespace platform
