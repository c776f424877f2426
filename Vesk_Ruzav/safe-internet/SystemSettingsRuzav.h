#pragma once

#include "account/DeviceRoleStore.h"
#include "platform/Accessibility.h"
#include "platform/NotificationCenter.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AccessibilityPermissionManager;
class DeviceRoleState;
class ShieldPresenter;

namespace platform {
class Clock;
class SyntheticEvents;
class Timer;
class Workspace;
} // namespace platform

// Keeps the user from switching the DNS filter off in System Settings on a child's Mac, and on any Mac
// whose policy asks for DNS-change prevention: while System Settings is in front, it looks twice a second
// at the focused window, and when the selected item belongs to the network or VPN settings and this
// application's name shows there, it closes the window with Command-W and covers the place with the
// shield, which says who manages the network filters.
//
// Reads System Settings' accessibility tree synchronously, bounded by depth and count limits. Never shows
// or logs an error: anything that cannot be read means no action. GUI thread only.
class SystemSettingsRuzav : public QObject {
    Q_OBJECT

public:
    static constexpr const char* systemSettingsBundleIdentifier = "com.apple.systempreferences";
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";
    static constexpr const char* defaultAppName = "Vesk Redav";
    static constexpr const char* parentSubject = "Network filters are managed by your parent";
    static constexpr const char* organisationSubject = "Network filters are managed by your organisation";
    static constexpr std::chrono::milliseconds scanInterval{500};
    static constexpr std::chrono::seconds enforcementSpacing{2};
    static constexpr std::chrono::milliseconds shieldDelay{350};

    // The walks' limits: selected identifiers (depth of the search, depth below a selected element, count)
    // and static texts (depth, count).
    static constexpr int selectionSearchDepth = 13;
    static constexpr int selectedSubtreeDepth = 5;
    static constexpr int maxIdentifiers = 31;
    static constexpr int staticTextDepth = 21;
    static constexpr int maxStaticTexts = 199;

    using Localize = std::function<QString(const QString& key)>;

    // `bundleDisplayName` is the main bundle's display name ("Vesk Redav" when it has none); `strictRule`
    // answers DNS-change prevention; `roleStore` the stored role the shield's text follows; `localize` looks
    // the shield's text up in the current language.
    SystemSettingsRuzav(platform::Clock& clock, platform::Workspace& workspace, platform::Accessibility& accessibility,
                        platform::SyntheticEvents& events, platform::NotificationCenter& workspaceCenter,
                        platform::NotificationCenter& defaultCenter, DeviceRoleState& roleState,
                        DeviceRoleStore roleStore, SafeInternetStrictRule strictRule,
                        AccessibilityPermissionManager& permission, ShieldPresenter& shield,
                        std::optional<QString> bundleDisplayName, Localize localize, QObject* parent = nullptr);
    ~SystemSettingsRuzav() override;

    // The composition root's instance (nullptr until it installs one).
    static SystemSettingsRuzav* shared();
    static void setShared(SystemSettingsRuzav* instance);

    // The Safe Internet status's enabled flag of the system configuration (none while unknown). Wired by
    // the composition root; until then the flag counts as unknown.
    void setProfileEnabledSource(std::function<std::optional<bool>()> source);

    // Arms the guard once per process.
    void start();
    // Re-decides whether to scan now.
    void evaluate();

    // True while the onboarding's Safe Internet step sends the user to System Settings; the guard never
    // acts meanwhile.
    bool safeInternetStepActive = false;

    bool shouldRuzav() const;
    bool isScanning() const { return m_timer != nullptr; }

    // The walks, exposed for their limits.
    static QStringList selectedIdentifiers(const platform::AXElement& window);
    static QStringList staticTexts(const platform::AXElement& window);

private:
    void scan(qint64 processIdentifier);

    platform::Clock& m_clock;
    platform::Workspace& m_workspace;
    platform::Accessibility& m_accessibility;
    platform::SyntheticEvents& m_events;
    platform::NotificationCenter& m_workspaceCenter;
    platform::NotificationCenter& m_defaultCenter;
    DeviceRoleState& m_roleState;
    DeviceRoleStore m_roleStore;
    SafeInternetStrictRule m_strictRule;
    AccessibilityPermissionManager& m_permission;
    ShieldPresenter& m_shield;
    QString m_appName;
    Localize m_localize;
    std::function<std::optional<bool>()> m_profileEnabled;

    std::unique_ptr<platform::Timer> m_timer;
    std::vector<platform::ObserverToken> m_observers;
    QList<QMetaObject::Connection> m_parentModeWatch;
    std::optional<QDateTime> m_lastEnforced; // none stands for the distant past
    bool m_started = false;
    std::unique_ptr<platform::Timer> m_shieldTimer;
};
