#include "watchers/AccessibilityPermissionManager.h"

#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"

namespace {
AccessibilityPermissionManager* sharedAccessibilityPermissionManager = nullptr;
}

AccessibilityPermissionManager::AccessibilityPermissionManager(platform::Accessibility& accessibility,
                                                               platform::Defaults& defaults,
                                                               platform::NotificationCenter& defaultCenter,
                                                               platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_accessibility(accessibility)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_hasPermission(accessibility.isProcessTrusted())
{
    m_defaults.set(QString::fromLatin1(defaultsKey), m_hasPermission);
    // The notice may be posted on any thread; the re-check runs on this object's thread. The token
    // goes with the manager, and a hop still queued is dropped with it.
    m_foregroundObserver = defaultCenter.addObserver(QString::fromLatin1(applicationDidBecomeActive),
                                                     [this](const platform::Notification&) {
                                                         QMetaObject::invokeMethod(this, [this] { recheck(); });
                                                     });
}

AccessibilityPermissionManager::~AccessibilityPermissionManager()
{
    if (sharedAccessibilityPermissionManager == this)
        sharedAccessibilityPermissionManager = nullptr;
}

AccessibilityPermissionManager* AccessibilityPermissionManager::shared() { return sharedAccessibilityPermissionManager; }

void AccessibilityPermissionManager::setShared(AccessibilityPermissionManager* instance) { sharedAccessibilityPermissionManager = instance; }

void AccessibilityPermissionManager::setEngineRefresh(std::function<void()> refresh)
{
    m_engineRefresh = std::move(refresh);
}

void AccessibilityPermissionManager::setStatusReport(std::function<void(bool forced)> report)
{
    m_statusReport = std::move(report);
}

void AccessibilityPermissionManager::setPermission(bool granted)
{
    if (granted == m_hasPermission)
        return;
    m_hasPermission = granted;
    // The stored Bool is part of the change: whoever hears it (the first run's next-step rule reads the
    // defaults) finds the new answer there.
    m_defaults.set(QString::fromLatin1(defaultsKey), granted);
    emit hasPermissionChanged();
    if (m_engineRefresh)
        m_engineRefresh();
    if (m_statusReport) {
        QMetaObject::invokeMethod(
            this, [report = m_statusReport] { report(false); }, Qt::QueuedConnection);
    }
}

void AccessibilityPermissionManager::recheck()
{
    setPermission(m_accessibility.isProcessTrusted());
}

void AccessibilityPermissionManager::beginWatching()
{
    if (++m_watchers != 1)
        return;
    recheck();
    // The change steps may have ended the watch already.
    if (m_watchers > 0 && !m_pollTimer)
        m_pollTimer = m_clock.repeating(pollInterval, [this] { recheck(); });
}

void AccessibilityPermissionManager::endWatching()
{
    if (m_watchers <= 1) {
        m_watchers = 0;
        m_pollTimer.reset();
    } else {
        --m_watchers;
    }
}
