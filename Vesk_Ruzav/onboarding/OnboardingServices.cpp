/*
 * Connects the first-run models to the application's objects by turning a set of plain pointers
 * into hooks. Installing builds four environments that draw on the same role, authorisation and
 * capture lambdas, so the steps that use them get the same answers, and hands them over as shared
 * state. A null pointer either leaves its hook empty or makes the hook return a fallback. The
 * lambdas copy the pointers and never the struct itself, so the struct may go once installation
 * returns, while the objects captured as raw pointers must live as long as the hooks can be
 * called.
 */
#include "onboarding/OnboardingServices.h"

#include "account/DeviceRoleState.h"
#include "backend/AnalyticsManager.h"
#include "backend/OnboardingAnalytics.h"
#include "blocking/BlockerEngine.h"
#include "blocking/RedavPreferences.h"
#include "onboarding/NotificationPermissionModel.h"
#include "onboarding/OnboardingFlow.h"
#include "onboarding/ScreenTimePermissionModel.h"
#include "onboarding/VpnTorBlockModel.h"
#include "platform/Accessibility.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "platform/UserNotifications.h"
#include "protection/UninstallProtectionManager.h"
#include "session/VeskIdManager.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QPointer>

void OnboardingServices::capture(AnalyticsManager* analytics, const OnboardingAnalytics* funnel, const QString& event,
                                 const QVariantMap& properties)
{
    // Checked before the funnel is read: with no recorder the event is dropped.
    if (!analytics)
        return;
    // The common properties go in first because insert() replaces the value of an existing key.
    // With a common {"a": 1, "b": 2} and an own {"b": 3}, the event carries {"a": 1, "b": 3}.
    QVariantMap merged = funnel ? funnel->commonProperties() : QVariantMap();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        merged.insert(it.key(), it.value());
    analytics->capture(event, merged);
}

void OnboardingServices::install() const
{
    // The role is read at the time of the call, so a later change is seen. QPointer turns null
    // when the role state is destroyed, and the hook then answers personal.
    const auto role = [roleState = QPointer<DeviceRoleState>(roleState)] {
        return roleState ? roleState->role() : DeviceRole::personal;
    };
    const auto captureEvent = [analytics = analytics, funnel = funnel](const QString& event, const QVariantMap& properties) {
        capture(analytics, funnel, event, properties);
    };
    platform::UserNotificationCenter* center = notifications;
    // Answers before it returns, so the caller's continuation runs inside its own call. Without a
    // notification centre the status reads as not determined.
    const auto readStatus = [center](std::function<void(platform::NotificationAuthorization)> answer) {
        answer(center ? center->authorizationStatus() : platform::NotificationAuthorization::notDetermined);
    };

    OnboardingFlow::Environment flow;
    flow.standardDefaults = platform ? &platform->standardDefaults() : nullptr;
    flow.funnel = funnel;
    flow.analytics = analytics;
    flow.role = role;
    // Set only when a role state exists at installation. The hook tests the pointer again because
    // the object may be destroyed later, and then returns false, which the flow takes as a role
    // that was not stored.
    if (roleState)
        flow.setRole = [roleState = QPointer<DeviceRoleState>(roleState)](DeviceRole chosen) {
            return roleState && roleState->setRole(chosen);
        };
    flow.mayChangeRole = mayChangeRole;
    // Installed even without an account, which then reads as signed out.
    flow.isSignedIn = [account = account] { return account && account->isAuthenticated(); };
    flow.notificationSettings = readStatus;
    // Testing here lets the lambda use the pointer unchecked; with no engine the hook stays empty.
    if (engine)
        flow.refreshBlocking = [engine = engine] { engine->refresh(); };
    if (protection)
        flow.applyOrganisationPolicy = [protection = protection] { protection->applyOrganisationPolicy(); };
    OnboardingFlow::setSharedEnvironment(flow);

    NotificationPermissionModel::Environment notification;
    notification.clock = platform ? &platform->clock() : nullptr;
    notification.readStatus = readStatus;
    // The same test as for the engine: the request needs a real centre, whereas the status read
    // above has a fallback.
    if (center)
        notification.requestAuthorization = [center](std::function<void(bool)> answer) {
            center->requestAuthorization(std::move(answer));
        };
    notification.authorizationAnswered = notificationAuthorizationAnswered;
    if (platform)
        notification.desktopSettings = &platform->desktopSettingsOpener();
    notification.capture = captureEvent;
    NotificationPermissionModel::setSharedEnvironment(notification);

    ScreenTimePermissionModel::Environment screenTime;
    screenTime.manager = accessibility;
    if (platform)
        // The step's button asks with the prompt: on the desktop that switches its accessibility on (the
        // step's text asks the user to grant access, and the click is that grant); the answer is then
        // whether other applications can be read.
        screenTime.isTrusted = [ax = &platform->accessibility()] { return ax->isProcessTrustedWithPrompt(); };
    // Showing and closing are installed together or not at all, so a guide that can be opened can
    // also be closed.
    if (guide) {
        screenTime.showGuide = [guide = guide] { guide->show(); };
        screenTime.closeGuide = [guide = guide] { guide->close(); };
    }
    screenTime.role = role;
    // The context object bounds the connection: Qt drops it when the context is destroyed, so the
    // callback does not outlive the model that passed itself in. If the role state has already
    // gone, nothing is connected and the callback never runs.
    screenTime.onRoleChange = [roleState = QPointer<DeviceRoleState>(roleState)](QObject* context,
                                                                                 std::function<void()> changed) {
        if (roleState)
            QObject::connect(roleState, &DeviceRoleState::roleChanged, context, std::move(changed));
    };
    screenTime.capture = captureEvent;
    ScreenTimePermissionModel::setSharedEnvironment(screenTime);

    VpnTorBlockModel::Environment vpn;
    if (preferences)
        vpn.setRuzavEnabled = [preferences = preferences](const QString& guardName, bool on) {
            preferences->setRuzavEnabled(guardName, on);
        };
    VpnTorBlockModel::setSharedEnvironment(vpn);
}

void OnboardingServices::uninstall()
{
    // Mirrors the four installations above. An environment added there needs its reset here, or
    // its hooks would keep raw pointers past shut-down.
    OnboardingFlow::setSharedEnvironment(std::nullopt);
    NotificationPermissionModel::setSharedEnvironment(std::nullopt);
    ScreenTimePermissionModel::setSharedEnvironment(std::nullopt);
    VpnTorBlockModel::setSharedEnvironment(std::nullopt);
}
