#include "protection/MacRelaunchRuzav.h"

#include <QFileInfo>

namespace {
MacRelaunchRuzav* sharedInstance = nullptr;
}

MacRelaunchRuzav::MacRelaunchRuzav(platform::Platform& platform)
    : m_platform(platform)
{
}

MacRelaunchRuzav::~MacRelaunchRuzav()
{
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

MacRelaunchRuzav* MacRelaunchRuzav::shared() { return sharedInstance; }

void MacRelaunchRuzav::setShared(MacRelaunchRuzav* instance) { sharedInstance = instance; }

void MacRelaunchRuzav::setSessionActive(bool wanted)
{
    const bool effective = wanted && !m_updating && !m_allowsQuit;
    m_platform.standardDefaults().set(QString::fromLatin1(sessionActiveKey), effective);
    if (effective == m_sessionActive)
        return;
    m_sessionActive = effective;
    if (effective)
        registerHelper();
    else
        unregisterHelper();
}

void MacRelaunchRuzav::registerHelper()
{
    // Registration errors are left to the termination observer: while the application runs it
    // reopens the helper itself.
    m_platform.serviceManager().registerService(platform::ServiceKind::loginItem, QString::fromLatin1(helperBundleIdentifier));
    launchHelperIfNeeded();
    if (!m_helperObserver) {
        m_helperObserver = m_platform.workspaceCenter().addObserver(
            QString::fromLatin1(platform::workspace_notification::didTerminateApplication),
            [this](const platform::Notification& n) { helperDidTerminate(n); });
    }
}

void MacRelaunchRuzav::helperDidTerminate(const platform::Notification& notification)
{
    const qint64 pid = notification.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey)).toLongLong();
    const auto app = m_platform.workspace().application(pid);
    if (!app || app->bundleIdentifier != QLatin1String(helperBundleIdentifier))
        return;
    if (m_sessionActive)
        launchHelperIfNeeded();
}

void MacRelaunchRuzav::unregisterHelper()
{
    m_platform.serviceManager().unregisterService(platform::ServiceKind::loginItem, QString::fromLatin1(helperBundleIdentifier));
    m_helperObserver.reset();
    for (const auto& app : m_platform.workspace().runningApplications()) {
        if (app.bundleIdentifier == QLatin1String(helperBundleIdentifier))
            m_platform.workspace().terminate(app.processIdentifier);
    }
}

void MacRelaunchRuzav::launchHelperIfNeeded()
{
    for (const auto& app : m_platform.workspace().runningApplications()) {
        if (app.bundleIdentifier == QLatin1String(helperBundleIdentifier))
            return;
    }
    const QString url = helperURL();
    if (url.isEmpty() || !QFileInfo::exists(url))
        return;
    m_platform.workspace().openApplication(url, /*activates*/ false);
}

QString MacRelaunchRuzav::helperURL() const
{
    const QString bundle = m_platform.mainBundlePath();
    if (bundle.isEmpty())
        return {};
    return bundle + QLatin1Char('/') + QString::fromLatin1(helperRelativePath);
}

void MacRelaunchRuzav::allowQuit()
{
    m_allowsQuit = true;
    if (!m_updating)
        m_wasActive = m_sessionActive;
    setSessionActive(false);
    unregisterHelper();
    m_platform.standardDefaults().synchronize();
}

void MacRelaunchRuzav::suspendForUpdate()
{
    m_allowsQuit = true;
    if (m_updating)
        return;
    m_wasActive = m_sessionActive;
    setSessionActive(false);
    unregisterHelper();
    m_platform.standardDefaults().synchronize();
    m_updating = true;
    m_reArm = m_platform.clock().singleShot(updateReArmDelay, [this] { resumeAfterUpdate(); });
}

void MacRelaunchRuzav::resumeAfterUpdate()
{
    if (!m_updating)
        return;
    m_reArm.reset();
    m_updating = false;
    m_allowsQuit = false;
    setSessionActive(m_wasActive);
}
