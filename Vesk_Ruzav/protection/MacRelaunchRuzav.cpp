#include "protection/MacRelaunchRuzav.h"

#include <QFileInfo>

namespace {
MacRelaunchRuzav* sharedMacRelaunchRuzav = nullptr;
}

MacRelaunchRuzav::MacRelaunchRuzav(platform::Platform& platform, std::unique_ptr<RelaunchHelperControl> helper)
    : m_platform(platform)
    , m_helper(helper ? std::move(helper)
                      : std::make_unique<WorkspaceRelaunchHelperControl>(platform.workspace(), platform.workspaceCenter(),
                                                                         QString::fromLatin1(helperBundleIdentifier)))
{
}

MacRelaunchRuzav::~MacRelaunchRuzav()
{
    if (sharedMacRelaunchRuzav == this)
        sharedMacRelaunchRuzav = nullptr;
}

MacRelaunchRuzav* MacRelaunchRuzav::shared() { return sharedMacRelaunchRuzav; }

void MacRelaunchRuzav::setShared(MacRelaunchRuzav* instance) { sharedMacRelaunchRuzav = instance; }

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
    if (!m_helperObserver)
        m_helperObserver = m_helper->observeEnds([this] { helperDidTerminate(); });
}

void MacRelaunchRuzav::helperDidTerminate()
{
    if (m_sessionActive)
        launchHelperIfNeeded();
}

void MacRelaunchRuzav::unregisterHelper()
{
    m_platform.serviceManager().unregisterService(platform::ServiceKind::loginItem, QString::fromLatin1(helperBundleIdentifier));
    m_helperObserver.reset();
    m_helper->terminateAll();
}

void MacRelaunchRuzav::launchHelperIfNeeded()
{
    if (m_helper->isRunning())
        return;
    const QString url = helperURL();
    if (url.isEmpty() || !QFileInfo::exists(url))
        return;
    m_helper->open(url);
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
