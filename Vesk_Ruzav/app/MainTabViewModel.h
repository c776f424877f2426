#pragma once

#include "app/AppTab.h"
#include "app/GenericNavigationController.h"
#include "app/PushDestination.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

class AccessibilityPermissionManager;
class DeviceRoleState;
class MacModalPresenter;
class PushNavigationRouter;
class QJSEngine;
class QQmlEngine;

namespace platform {
class AnalyticsClient;
class Clock;
class Timer;
class UrlOpener;
}

// The main window's tabs: the selected tab, one navigation stack per tab, and the main view's reactions.
//
// MainTabView shows it; appear() and disappear() mark the time the view is shown, and the reactions act
// only meanwhile:
//  - appear starts afresh (Home selected, every stack empty), records Home's event, applies the
//    destination that became pending while no view was shown, and has the accessibility permission
//    read once;
//  - a change of the selected tab records the new tab's event; Parental on a Mac that is not personal
//    goes back to Home at once (and records Home's event, not Parental's);
//  - the end of a parent unlock closes the cards opened for the parent and empties the Home and Blocker
//    stacks;
//  - "NavigateToHabitTracker" on the default notification centre selects Habits;
//  - a destination the push router makes pending is taken and applied (navigate).
// GUI thread only.
class MainTabViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The selected tab's raw value; writing an unknown value does nothing.
    Q_PROPERTY(QString selectedTab READ selectedTabRawValue WRITE setSelectedTabRawValue NOTIFY selectedTabChanged)
    // The tabs the sidebar lists, as raw values: every tab but Profile (the account button stands for it),
    // and Parental only on a personal Mac.
    Q_PROPERTY(QStringList visibleTabs READ visibleTabRawValues NOTIFY roleChanged)
    Q_PROPERTY(QString role READ roleRawValue NOTIFY roleChanged)
    // A child's Mac without a parent unlock: gated screens ask for the parent first.
    Q_PROPERTY(bool parentGateLocked READ parentGateLocked NOTIFY parentGateLockedChanged)
    Q_PROPERTY(GenericNavigationController* currentNavigationController READ currentNavigationController NOTIFY selectedTabChanged)
    Q_PROPERTY(GenericNavigationController* homeNavigationController READ homeNavigationController CONSTANT)
    Q_PROPERTY(GenericNavigationController* blockerNavigationController READ blockerNavigationController CONSTANT)
    Q_PROPERTY(GenericNavigationController* habitTrackerNavigationController READ habitTrackerNavigationController CONSTANT)
    Q_PROPERTY(GenericNavigationController* prayersNavigationController READ prayersNavigationController CONSTANT)
    Q_PROPERTY(GenericNavigationController* parentalControlNavigationController READ parentalControlNavigationController CONSTANT)
    Q_PROPERTY(GenericNavigationController* analyticsNavigationController READ analyticsNavigationController CONSTANT)
    Q_PROPERTY(GenericNavigationController* profileNavigationController READ profileNavigationController CONSTANT)

public:
    // The delay before a destination's route is pushed, and before the home screen is asked for its
    // protection-level selection, after the tab switch.
    static constexpr std::chrono::milliseconds routePushDelay{100};
    static constexpr std::chrono::milliseconds protectionSheetDelay{300};
    static constexpr const char* navigateToHabitTrackerNotification = "NavigateToHabitTracker";
    static constexpr const char* showProtectionSelectionSheetNotification = "ShowProtectionSelectionSheet";

    struct Collaborators {
        platform::Clock* clock = nullptr;
        platform::NotificationCenter* defaultCenter = nullptr;
        DeviceRoleState* roleState = nullptr;
        platform::AnalyticsClient* analytics = nullptr;
        platform::UrlOpener* urlOpener = nullptr;
        PushNavigationRouter* router = nullptr;
        // The shared card stack; may be null.
        MacModalPresenter* presenter = nullptr;
        // Read once each time the main view appears; may be null.
        AccessibilityPermissionManager* accessibility = nullptr;
    };

    // Every collaborator but `presenter` and `accessibility` is required.
    explicit MainTabViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~MainTabViewModel() override;

    // The composition root's instance (nullptr until it installs one).
    static MainTabViewModel* shared();
    static void setShared(MainTabViewModel* instance);
    // The QML singleton: the shared instance.
    static MainTabViewModel* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    AppTab selectedTab() const { return m_selectedTab; }
    // Selects a tab and runs the reaction to the change; selecting the selected tab does nothing.
    void setSelectedTab(AppTab tab);
    QString selectedTabRawValue() const { return AppTabs::rawValue(m_selectedTab); }
    void setSelectedTabRawValue(const QString& rawValue);

    QList<AppTab> visibleTabs() const;
    QStringList visibleTabRawValues() const;
    QString roleRawValue() const;
    bool parentGateLocked() const;

    GenericNavigationController* navigationController(AppTab tab) const;
    GenericNavigationController* currentNavigationController() const { return navigationController(m_selectedTab); }
    GenericNavigationController* homeNavigationController() const { return navigationController(AppTab::home); }
    GenericNavigationController* blockerNavigationController() const { return navigationController(AppTab::blocker); }
    GenericNavigationController* habitTrackerNavigationController() const { return navigationController(AppTab::habitTracker); }
    GenericNavigationController* prayersNavigationController() const { return navigationController(AppTab::prayers); }
    GenericNavigationController* parentalControlNavigationController() const { return navigationController(AppTab::parentalControl); }
    GenericNavigationController* analyticsNavigationController() const { return navigationController(AppTab::analytics); }
    GenericNavigationController* profileNavigationController() const { return navigationController(AppTab::profile); }
    Q_INVOKABLE GenericNavigationController* navigationControllerFor(const QString& tabRawValue) const;

    // The tab's title key and symbol, for the sidebar rows.
    Q_INVOKABLE QString tabTitle(const QString& tabRawValue) const;
    Q_INVOKABLE QString tabSymbol(const QString& tabRawValue, bool selected) const;

    // The main view was built and shown, or went away.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    bool isShown() const { return m_shown; }

    // Applies a destination: opens an outside address, or selects its tab and, after a short delay,
    // asks for the protection selection or pushes its route.
    void navigate(const PushDestination& destination);
    // Empties the stack of the destination's tab and pushes the route: the route is then the only screen
    // above the tab's root.
    void pushRoute(const NavigationRoute& route, const PushDestination& destination);
    // Records the tab's event (none for the Blocker tab).
    void trackTabOpened(AppTab tab);

signals:
    void selectedTabChanged();
    void roleChanged();
    void parentGateLockedChanged();

private:
    void parentUnlockChanged();
    void takePendingDestination();
    void runLater(std::chrono::milliseconds delay, std::function<void()> work);

    Collaborators m_c;
    AppTab m_selectedTab = AppTab::home;
    bool m_shown = false;
    std::array<GenericNavigationController*, 7> m_controllers{};
    platform::ObserverToken m_habitTrackerObserver;
    std::vector<std::unique_ptr<platform::Timer>> m_delayed;
};
