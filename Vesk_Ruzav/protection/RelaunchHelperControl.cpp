#include "protection/RelaunchHelperControl.h"

WorkspaceRelaunchHelperControl::WorkspaceRelaunchHelperControl(platform::Workspace& workspace,
                                                               platform::NotificationCenter& workspaceCenter,
                                                               QString helperBundleIdentifier)
    : m_workspace(workspace)
    , m_center(workspaceCenter)
    , m_identifier(std::move(helperBundleIdentifier))
{
}

bool WorkspaceRelaunchHelperControl::isRunning() const
{
    const auto apps = m_workspace.runningApplications();
    return std::any_of(apps.begin(), apps.end(), [this](const auto& app) { return app.bundleIdentifier == m_identifier; });
}

bool WorkspaceRelaunchHelperControl::open(const QString& helperBundlePath)
{
    return m_workspace.openApplication(helperBundlePath, /*activates*/ false);
}

void WorkspaceRelaunchHelperControl::terminateAll()
{
    for (const auto& app : m_workspace.runningApplications()) {
        if (app.bundleIdentifier == m_identifier)
            m_workspace.terminate(app.processIdentifier);
    }
}

std::shared_ptr<void> WorkspaceRelaunchHelperControl::observeEnds(std::function<void()> ended)
{
    // Terminations of other applications are not the helper's.
    auto token = m_center.addObserver(
        QString::fromLatin1(platform::workspace_notification::didTerminateApplication),
        [this, ended = std::move(ended)](const platform::Notification& n) {
            const qint64 pid =
                n.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey)).toLongLong();
            const auto app = m_workspace.application(pid);
            if (app && app->bundleIdentifier == m_identifier)
                ended();
        });
    return std::make_shared<platform::ObserverToken>(std::move(token));
}

ProcessRelaunchHelperControl::ProcessRelaunchHelperControl(QString helperBundlePath, platform::ProgramProcesses& table,
                                                           platform::Clock& clock, platform::ProcessLauncher& launcher)
    : m_executable(helperBundlePath + QStringLiteral("/Contents/MacOS/") + QString::fromLatin1(programName))
    , m_table(table)
    , m_clock(clock)
    , m_launcher(launcher)
{
}

bool ProcessRelaunchHelperControl::isRunning() const { return !m_table.running(m_executable).isEmpty(); }

// The helper bundle is the one given at construction.
bool ProcessRelaunchHelperControl::open(const QString&)
{
    if (!m_launcher.startDetached(m_executable, {}))
        return false;
    // Watched from its start, so that even a short life is noticed.
    if (const auto watch = m_watch.lock())
        watch->rescan();
    return true;
}

void ProcessRelaunchHelperControl::terminateAll()
{
    for (const qint64 pid : m_table.running(m_executable))
        m_table.terminate(pid);
}

std::shared_ptr<void> ProcessRelaunchHelperControl::observeEnds(std::function<void()> ended)
{
    auto watch = std::make_shared<platform::ProcessExitWatch>(m_table, m_clock, m_executable,
                                                              [ended = std::move(ended)](qint64) { ended(); });
    m_watch = watch;
    return watch;
}
