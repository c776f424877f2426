#include "mindful-pause/MacMindfulPauseEngine.h"

#include "blocking/BlockerEngine.h"
#include "blocking/EmergencyPass.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "blocking/ShieldPresenter.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"
#include "watchers/AXHelpers.h"
#include "watchers/WebMindfulPause.h"

#include <QPointer>

namespace {
MacMindfulPauseEngine* sharedMacMindfulPauseEngine = nullptr;
}

MacMindfulPauseEngine::MacMindfulPauseEngine(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

MacMindfulPauseEngine::~MacMindfulPauseEngine()
{
    if (sharedMacMindfulPauseEngine == this)
        sharedMacMindfulPauseEngine = nullptr;
}

MacMindfulPauseEngine* MacMindfulPauseEngine::shared() { return sharedMacMindfulPauseEngine; }

void MacMindfulPauseEngine::setShared(MacMindfulPauseEngine* instance) { sharedMacMindfulPauseEngine = instance; }

void MacMindfulPauseEngine::start(const std::function<void()>& installOverlay)
{
    if (m_started)
        return;
    m_started = true;
    if (installOverlay)
        installOverlay();
    // A notice posted on this thread is decided at once (before the application can show its window
    // for long); one from elsewhere on this thread's next turn. The token unregisters with the engine.
    const QPointer<MacMindfulPauseEngine> self(this);
    m_observer = m_services.workspaceCenter.addObserver(
        QString::fromLatin1(platform::workspace_notification::didActivateApplication),
        [self](const platform::Notification& notification) {
            if (!self)
                return;
            QMetaObject::invokeMethod(self.data(), [self, notification] {
                if (self)
                    self->handleActivation(notification);
            });
        });
}

void MacMindfulPauseEngine::handleActivation(const platform::Notification& notification)
{
    const QVariant pid =
        notification.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey));
    if (!pid.isValid())
        return;
    const std::optional<platform::RunningApplication> app = m_services.workspace.application(pid.toLongLong());
    if (!app || app->isTerminated)
        return;
    onActivate(*app);
}

void MacMindfulPauseEngine::onActivate(const platform::RunningApplication& app)
{
    if (!app.bundleIdentifier || app.bundleIdentifier->isEmpty())
        return;
    const QString& bundleID = *app.bundleIdentifier;
    const QSet<QString>& ignored = m_services.blocker.ignoredBundleIDs();

    bool guarded = false;
    if (m_services.org.policy().apps.contains(bundleID)) {
        guarded = true;
        // The organisation's open limit needs no pause: the application is closed. Inside its grace (the
        // activation a continue causes) or under the blocking engine's own shield nothing more is done.
        if (m_services.org.isOverDailyLimit(bundleID, m_services.clock.now())
            && !(MindfulPauseGrace::graceUntil(m_services.standardDefaults, bundleID) > nowSeconds())
            && !ignored.contains(bundleID) && !isBlockedNow(bundleID)) {
            shieldOverLimit(app, bundleID);
            return;
        }
    } else {
        // The stored list as it stands: an identifier stored there is guarded even when it would not
        // pass as a guard key now (the application may be gone from the application folders).
        guarded = m_services.standardDefaults.stringArray(QString::fromLatin1(GuardedItemsStore::guardedItemsKey))
                      .value_or(QStringList())
                      .contains(bundleID);
    }

    if (!guarded || m_services.emergencyPass.isActive() || ignored.contains(bundleID) || isBlockedNow(bundleID))
        return;
    if (MindfulPauseGrace::graceUntil(m_services.standardDefaults, bundleID) > nowSeconds())
        return;
    if (m_services.coordinator.hasRequest())
        return;

    // The frame first: a hidden application has no focused window.
    const std::optional<QRectF> frame = focusedWindowFrame(app.processIdentifier);
    m_services.workspace.hide(app.processIdentifier);
    m_services.coordinator.present(bundleID, false, frame, app.processIdentifier);
}

void MacMindfulPauseEngine::shieldOverLimit(const platform::RunningApplication& app, const QString& bundleID)
{
    m_services.shield.show(m_services.installedApps.appName(bundleID), BlockReason::appLimit, std::nullopt, true);
    m_services.workspace.hide(app.processIdentifier);
    m_services.workspace.terminate(app.processIdentifier);
}

double MacMindfulPauseEngine::nowSeconds() const
{
    return double(m_services.clock.now().toMSecsSinceEpoch()) / 1000.0;
}

bool MacMindfulPauseEngine::isBlockedNow(const QString& bundleID) const
{
    return !m_services.blocker.ignoredBundleIDs().contains(bundleID)
        && m_services.blocker.decision().blocked.contains(bundleID);
}

std::optional<QRectF> MacMindfulPauseEngine::focusedWindowFrame(qint64 processIdentifier) const
{
    const platform::AXElement application = m_services.accessibility.applicationElement(processIdentifier);
    const std::optional<platform::AXElement> window =
        axElementAttribute(application, QString::fromLatin1(platform::ax_attribute::focusedWindow));
    return window ? axFrame(*window) : std::nullopt;
}
