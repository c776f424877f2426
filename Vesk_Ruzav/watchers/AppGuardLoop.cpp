#include "watchers/AppGuardLoop.h"

#include "blocking/OrgPolicy.h"
#include "blocking/RedavPreferences.h"
#include "blocking/ShieldPresenter.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <algorithm>

namespace {
const QString blockingPolicyChanged = QStringLiteral("veskBlockingPolicyChanged");
}

AppGuardLoop::AppGuardLoop(const AppGuardServices& services, Config config, Check check, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_config(std::move(config))
    , m_check(std::move(check))
{
}

AppGuardLoop::~AppGuardLoop() = default;

void AppGuardLoop::start()
{
    if (m_started)
        return;
    m_started = true;
    // Either notice may come from another thread; the look itself runs here (at once when posted here).
    const auto lookAgain = [this](const platform::Notification&) {
        QMetaObject::invokeMethod(this, [this] { rearm(); });
    };
    m_observers.push_back(m_services.workspaceCenter.addObserver(
        QString::fromLatin1(platform::workspace_notification::didActivateApplication), lookAgain));
    m_observers.push_back(m_services.defaultCenter.addObserver(blockingPolicyChanged, lookAgain));
    rearm();
}

void AppGuardLoop::rearm()
{
    m_timer.reset();
    if (!m_started || !guardInForce() || !m_services.permission.hasPermission())
        return;
    const std::optional<platform::RunningApplication> front = m_services.workspace.frontmostApplication();
    if (!front || !front->bundleIdentifier || !m_config.bundleIDs.contains(*front->bundleIdentifier))
        return;
    // The check keeps this application until the next look, even when another one comes to the front
    // in between without a notice.
    m_timer = m_services.clock.repeating(m_config.checkInterval, [this, application = *front] { m_check(application); });
    m_check(*front);
}

bool AppGuardLoop::claimAction()
{
    const QDateTime now = m_services.clock.now();
    if (m_lastEnforced && m_lastEnforced->msecsTo(now) < std::chrono::milliseconds(m_config.actionSpacing).count())
        return false;
    m_lastEnforced = now;
    return true;
}

void AppGuardLoop::showShield(const QString& subject, BlockReason reason, std::optional<QRectF> windowFrame)
{
    m_services.shield.show(subject, reason, windowFrame, true);
}

void AppGuardLoop::showShieldAfterSettling(const QString& subject, BlockReason reason,
                                           std::optional<QRectF> windowFrame)
{
    std::erase_if(m_pendingShields, [](const auto& timer) { return !timer->isActive(); });
    m_pendingShields.push_back(m_services.clock.singleShot(
        settleDelay, [this, subject, reason, windowFrame] { showShield(subject, reason, windowFrame); }));
}

bool AppGuardLoop::guardInForce() const
{
    return m_services.preferences.enabledGuards().contains(m_config.guard)
        || m_services.orgPolicy.orgEnabledGuards().contains(m_config.guard);
}
