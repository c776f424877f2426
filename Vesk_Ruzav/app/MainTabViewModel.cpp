/*
 * Holds the selected tab and one navigation controller per tab, and turns outside events into
 * changes of them. Tab changes go through setSelectedTab(), which applies the role rule and
 * records the event; the reset in appear() is the exception. A destination passes from the router
 * through takePendingDestination() to navigate(), which switches the tab at once and leaves a
 * route or sheet request to a timer in m_delayed. m_shown gates the reactions to the router, the
 * habit notification and the end of an unlock.
 */
#include "app/MainTabViewModel.h"

#include "account/DeviceRoleState.h"
#include "app/PushNavigationRouter.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "ui-kit/MacModalPresenter.h"
#include "watchers/AccessibilityPermissionManager.h"

#include <QJSEngine>
#include <QPointer>

namespace {
// A guarded pointer without ownership: once the installed model is destroyed, shared() returns
// null.
QPointer<MainTabViewModel> sharedModel;
}

MainTabViewModel::MainTabViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , m_c(collaborators)
{
    // The presenter and the accessibility manager are absent here because they may be null; each
    // is tested where it is used.
    Q_ASSERT(m_c.clock && m_c.defaultCenter && m_c.roleState && m_c.analytics && m_c.urlOpener && m_c.router);
    // The controllers are children of this model, so Qt deletes them with it.
    for (auto& controller : m_controllers)
        controller = new GenericNavigationController(this);

    connect(m_c.roleState, &DeviceRoleState::roleChanged, this, [this] {
        emit roleChanged();
        // The gate depends on the role as well as on the unlock, so a role change has to announce
        // both.
        emit parentGateLockedChanged();
    });
    connect(m_c.roleState, &DeviceRoleState::isParentUnlockedChanged, this, [this] {
        emit parentGateLockedChanged();
        parentUnlockChanged();
    });
    m_habitTrackerObserver = m_c.defaultCenter->addObserver(
        QString::fromLatin1(navigateToHabitTrackerNotification), [self = QPointer(this)](const platform::Notification&) {
            if (self && self->m_shown)
                self->setSelectedTab(AppTab::habitTracker);
        });
    connect(m_c.router, &PushNavigationRouter::pendingDestinationChanged, this,
            &MainTabViewModel::takePendingDestination);
}

MainTabViewModel::~MainTabViewModel() = default;

MainTabViewModel* MainTabViewModel::shared()
{
    return sharedModel;
}

void MainTabViewModel::setShared(MainTabViewModel* instance)
{
    sharedModel = instance;
}

MainTabViewModel* MainTabViewModel::create(QQmlEngine*, QJSEngine*)
{
    MainTabViewModel* model = shared();
    // The QML engine would otherwise take ownership of the object a singleton factory returns, and
    // delete it along with the engine.
    if (model)
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void MainTabViewModel::setSelectedTab(AppTab tab)
{
    if (tab == m_selectedTab)
        return;
    // The role is tested here as well as in visibleTabs(), because a destination or a raw value
    // can name Parental without the sidebar listing it.
    if (tab == AppTab::parentalControl && m_c.roleState->role() != DeviceRole::personal) {
        // Parental opens only on a personal Mac: the selection goes straight back to Home, which counts
        // as Home being opened (also when Home was selected already).
        if (m_selectedTab == AppTab::home) {
            trackTabOpened(AppTab::home);
            return;
        }
        tab = AppTab::home;
    }
    m_selectedTab = tab;
    emit selectedTabChanged();
    // The tab may have been replaced above: with Blocker selected on a child's Mac, asking for
    // Parental selects Home, emits one change and records Home's event.
    trackTabOpened(tab);
}

void MainTabViewModel::setSelectedTabRawValue(const QString& rawValue)
{
    if (const std::optional<AppTab> tab = AppTabs::fromRawValue(rawValue))
        setSelectedTab(*tab);
}

QList<AppTab> MainTabViewModel::visibleTabs() const
{
    const bool personal = m_c.roleState->role() == DeviceRole::personal;
    QList<AppTab> tabs;
    for (AppTab tab : AppTabs::all()) {
        if (tab == AppTab::profile || (tab == AppTab::parentalControl && !personal))
            continue;
        tabs << tab;
    }
    return tabs;
}

QStringList MainTabViewModel::visibleTabRawValues() const
{
    QStringList values;
    for (AppTab tab : visibleTabs())
        values << AppTabs::rawValue(tab);
    return values;
}

QString MainTabViewModel::roleRawValue() const
{
    return m_c.roleState->roleRawValue();
}

bool MainTabViewModel::parentGateLocked() const
{
    return m_c.roleState->role() == DeviceRole::familyChild && !m_c.roleState->isParentUnlocked();
}

GenericNavigationController* MainTabViewModel::navigationController(AppTab tab) const
{
    // The enum value is the index and is not range-checked, so the tabs must keep values from 0 to
    // 6 to fit the seven slots.
    return m_controllers[static_cast<size_t>(tab)];
}

GenericNavigationController* MainTabViewModel::navigationControllerFor(const QString& tabRawValue) const
{
    const std::optional<AppTab> tab = AppTabs::fromRawValue(tabRawValue);
    return tab ? navigationController(*tab) : nullptr;
}

QString MainTabViewModel::tabTitle(const QString& tabRawValue) const
{
    const std::optional<AppTab> tab = AppTabs::fromRawValue(tabRawValue);
    return tab ? AppTabs::title(*tab) : QString();
}

QString MainTabViewModel::tabSymbol(const QString& tabRawValue, bool selected) const
{
    const std::optional<AppTab> tab = AppTabs::fromRawValue(tabRawValue);
    return tab ? AppTabs::symbol(*tab, selected) : QString();
}

void MainTabViewModel::appear()
{
    // The main view starts afresh each time it is built: Home selected, every stack empty.
    m_delayed.clear();
    // With the timers just cleared, a route scheduled for an earlier view cannot refill these
    // stacks.
    for (GenericNavigationController* controller : m_controllers)
        controller->setRoute({});
    // Set directly and not through setSelectedTab(), so that Home's event is recorded once below
    // whether or not the selection changes.
    if (m_selectedTab != AppTab::home) {
        m_selectedTab = AppTab::home;
        emit selectedTabChanged();
    }
    // Must come before takePendingDestination(), which returns at once while this is false and
    // would leave the destination waiting.
    m_shown = true;
    trackTabOpened(m_selectedTab);
    // A destination handed over while no view was shown (the tray during the first-run steps) opens now.
    takePendingDestination();
    // The read is queued, so it runs from the event loop after appear() has returned; the guarded
    // pointer covers a manager destroyed in between.
    if (QPointer<AccessibilityPermissionManager> accessibility = m_c.accessibility) {
        // Reads the permission afresh once; no polling stays behind unless another screen watches.
        QMetaObject::invokeMethod(
            this,
            [accessibility] {
                if (accessibility) {
                    accessibility->beginWatching();
                    accessibility->endWatching();
                }
            },
            Qt::QueuedConnection);
    }
}

void MainTabViewModel::disappear()
{
    m_shown = false;
    // A route or sheet request still waiting is dropped, so it cannot act after the view has gone.
    m_delayed.clear();
}

void MainTabViewModel::navigate(const PushDestination& destination)
{
    if (destination.kind == PushDestination::Kind::clickURL) {
        m_c.urlOpener->open(destination.url);
        return;
    }
    if (destination.kind == PushDestination::Kind::dnsProtection) {
        setSelectedTab(AppTab::home);
        runLater(protectionSheetDelay, [this] {
            m_c.defaultCenter->post(QString::fromLatin1(showProtectionSelectionSheetNotification));
        });
        return;
    }
    if (const std::optional<AppTab> tab = destination.tab())
        setSelectedTab(*tab);
    // The route and destination are captured by value, because the caller's reference may no
    // longer be valid when the timer fires.
    if (const std::optional<NavigationRoute> route = destination.route())
        runLater(routePushDelay, [this, route = *route, destination] { pushRoute(route, destination); });
}

void MainTabViewModel::pushRoute(const NavigationRoute& route, const PushDestination& destination)
{
    const std::optional<AppTab> tab = destination.tab();
    // Without a tab there is no stack to push onto, so the route is dropped.
    if (!tab)
        return;
    GenericNavigationController* controller = navigationController(*tab);
    controller->setRoute({});
    controller->append(route);
}

void MainTabViewModel::trackTabOpened(AppTab tab)
{
    if (const std::optional<QString> event = AppTabs::openedEvent(tab))
        m_c.analytics->capture(*event, {});
}

void MainTabViewModel::parentUnlockChanged()
{
    // The signal also arrives when an unlock begins; only its end, while the view is shown, needs
    // the clean-up below.
    if (!m_shown || m_c.roleState->isParentUnlocked())
        return;
    if (m_c.presenter)
        m_c.presenter->endParentMode();
    navigationController(AppTab::home)->setRoute({});
    navigationController(AppTab::blocker)->setRoute({});
}

void MainTabViewModel::takePendingDestination()
{
    if (!m_shown)
        return;
    const std::optional<PushDestination> destination = m_c.router->pendingDestination();
    // Cleared before navigating, so a destination is applied once and does not come back at the
    // next appear().
    m_c.router->setPendingDestination(std::nullopt);
    if (destination)
        navigate(*destination);
}

void MainTabViewModel::runLater(std::chrono::milliseconds delay, std::function<void()> work)
{
    // Timers that have fired are dropped here; the rest die with the view model (or its disappearance).
    std::erase_if(m_delayed, [](const std::unique_ptr<platform::Timer>& timer) { return !timer->isActive(); });
    // The timer has to be stored, since destroying it cancels the work; clearing m_delayed relies
    // on the same effect.
    m_delayed.push_back(m_c.clock->singleShot(delay, std::move(work)));
}
