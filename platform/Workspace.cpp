#include "platform/Workspace.h"

#include "platform/PropertyList.h"

#include <QFile>

namespace platform {

SimulatedWorkspace::SimulatedWorkspace(NotificationCenter& workspaceCenter, const Clock& clock)
    : m_center(workspaceCenter)
    , m_clock(clock)
{
}

QList<RunningApplication> SimulatedWorkspace::runningApplications() const
{
    QMutexLocker lock(&m_mutex);
    QList<RunningApplication> running;
    for (const App& app : m_apps) {
        if (!app.info.isTerminated)
            running << app.info;
    }
    return running;
}

std::optional<RunningApplication> SimulatedWorkspace::frontmostApplication() const
{
    QMutexLocker lock(&m_mutex);
    for (const App& app : m_apps) {
        if (app.info.processIdentifier == m_frontmost && !app.info.isTerminated)
            return app.info;
    }
    return std::nullopt;
}

std::optional<RunningApplication> SimulatedWorkspace::application(qint64 processIdentifier) const
{
    QMutexLocker lock(&m_mutex);
    // The newest holder first: an identifier is reused only once its application has ended.
    for (auto it = m_apps.crbegin(); it != m_apps.crend(); ++it) {
        if (it->info.processIdentifier == processIdentifier)
            return it->info;
    }
    return std::nullopt;
}

std::optional<QString> SimulatedWorkspace::urlForApplication(const QString& bundleIdentifier) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_installed.constFind(bundleIdentifier);
    if (it == m_installed.constEnd())
        return std::nullopt;
    return *it;
}

bool SimulatedWorkspace::hide(qint64 processIdentifier)
{
    QMutexLocker lock(&m_mutex);
    for (App& app : m_apps) {
        if (app.info.processIdentifier != processIdentifier || app.info.isTerminated)
            continue;
        m_requests << QStringLiteral("hide %1").arg(processIdentifier);
        app.info.isHidden = true;
        app.info.isActive = false;
        if (m_frontmost == processIdentifier)
            m_frontmost = 0;
        return true;
    }
    return false;
}

bool SimulatedWorkspace::terminate(qint64 processIdentifier)
{
    bool ended = false;
    {
        QMutexLocker lock(&m_mutex);
        bool found = false;
        for (App& app : m_apps) {
            if (app.info.processIdentifier != processIdentifier || app.info.isTerminated)
                continue;
            found = true;
            m_requests << QStringLiteral("terminate %1").arg(processIdentifier);
            if (!app.ignoresTerminate) {
                endLocked(app);
                ended = true;
            }
        }
        if (!found)
            return false;
    }
    if (ended)
        post(workspace_notification::didTerminateApplication, processIdentifier);
    return true;
}

bool SimulatedWorkspace::forceTerminate(qint64 processIdentifier)
{
    return end(processIdentifier, QStringLiteral("force %1").arg(processIdentifier));
}

bool SimulatedWorkspace::openApplication(const QString& bundlePath, bool activates)
{
    QFile file(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto parsed = plist::parse(file.readAll());
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap info = parsed->toMap();
    const QString identifier = info.value(QStringLiteral("CFBundleIdentifier")).toString();
    QString name = info.value(QStringLiteral("CFBundleName")).toString();
    if (name.isEmpty())
        name = info.value(QStringLiteral("CFBundleExecutable")).toString();

    std::optional<qint64> running;
    if (!identifier.isEmpty()) {
        for (const RunningApplication& app : runningApplications()) {
            if (app.bundleIdentifier == identifier)
                running = app.processIdentifier;
        }
    }
    const qint64 pid = running ? *running
                               : launch({identifier.isEmpty() ? std::nullopt : std::optional<QString>(identifier), name, false});
    if (activates)
        activate(pid);
    return true;
}

qint64 SimulatedWorkspace::launch(const Launch& launch)
{
    qint64 pid = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (launch.processIdentifier) {
            for (const App& running : m_apps) {
                if (running.info.processIdentifier == *launch.processIdentifier && !running.info.isTerminated)
                    return 0;
            }
        }
        App app;
        pid = launch.processIdentifier ? *launch.processIdentifier : m_nextPid++;
        app.info.processIdentifier = pid;
        app.info.bundleIdentifier = launch.bundleIdentifier;
        app.info.localizedName = launch.name;
        app.info.launchDate = m_clock.now();
        app.ignoresTerminate = launch.ignoresTerminate;
        m_apps << app;
    }
    post(workspace_notification::didLaunchApplication, pid);
    return pid;
}

bool SimulatedWorkspace::activate(qint64 processIdentifier)
{
    {
        QMutexLocker lock(&m_mutex);
        bool found = false;
        for (App& app : m_apps) {
            const bool target = app.info.processIdentifier == processIdentifier && !app.info.isTerminated;
            app.info.isActive = target;
            if (target) {
                app.info.isHidden = false;
                found = true;
            }
        }
        if (!found)
            return false;
        m_frontmost = processIdentifier;
    }
    post(workspace_notification::didActivateApplication, processIdentifier);
    return true;
}

bool SimulatedWorkspace::quit(qint64 processIdentifier) { return end(processIdentifier, {}); }

bool SimulatedWorkspace::end(qint64 processIdentifier, const QString& request)
{
    {
        QMutexLocker lock(&m_mutex);
        App* target = nullptr;
        for (App& app : m_apps) {
            if (app.info.processIdentifier == processIdentifier && !app.info.isTerminated)
                target = &app;
        }
        if (!target)
            return false;
        if (!request.isEmpty())
            m_requests << request;
        endLocked(*target);
    }
    post(workspace_notification::didTerminateApplication, processIdentifier);
    return true;
}

void SimulatedWorkspace::installApplication(const QString& bundleIdentifier, const QString& bundlePath)
{
    QMutexLocker lock(&m_mutex);
    m_installed.insert(bundleIdentifier, bundlePath);
}

void SimulatedWorkspace::sleep() { post(workspace_notification::willSleep); }
void SimulatedWorkspace::wake() { post(workspace_notification::didWake); }
void SimulatedWorkspace::resignSession() { post(workspace_notification::sessionDidResignActive); }
void SimulatedWorkspace::becomeActiveSession() { post(workspace_notification::sessionDidBecomeActive); }

QStringList SimulatedWorkspace::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void SimulatedWorkspace::endLocked(App& app)
{
    app.info.isTerminated = true;
    app.info.isActive = false;
    if (m_frontmost == app.info.processIdentifier)
        m_frontmost = 0;
}

void SimulatedWorkspace::post(const char* name, qint64 processIdentifier)
{
    QVariantMap info;
    if (processIdentifier != 0)
        info.insert(QString::fromLatin1(workspace_notification::applicationKey), processIdentifier);
    m_center.post(QString::fromLatin1(name), info, this);
}

} // namespace platform
