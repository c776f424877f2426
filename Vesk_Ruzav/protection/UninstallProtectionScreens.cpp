/*
 * Decides what the uninstall protection card and its switch-on and switch-off screens say and
 * allow, while the protection state itself stays in UninstallProtectionManager. Texts, badge and
 * page are worked out from the manager on each read, and its signals are forwarded so that QML
 * reads them again. A tap on the card repairs the service, opens the enable confirmation, acts for
 * an unlocked parent or pushes the disable route. The disable model then follows the manager's
 * state from page to page and, while shown, pops itself once protection is off. Role, guards,
 * child switching, clock and notifications come through a services pointer that the card and
 * disable models take at construction.
 */
#include "protection/UninstallProtectionScreens.h"

#include "account/DeviceRoleState.h"
#include "platform/Clock.h"
#include "ui-kit/DisplayFormat.h"
#include "ui-kit/Localization.h"

#include <QMetaObject>

#include <cmath>

namespace {

using State = UninstallProtectionManager::State;

// Not owned here. The models copy this pointer, so the instance has to outlive them.
UninstallProtectionScreenServices* g_services = nullptr;
const QString orgGuard = QString::fromLatin1(UninstallProtectionManager::orgGuardId);

// Called from the constructors only, so a later setShared() does not reach a model that already
// exists.
UninstallProtectionScreenServices* servicesOrShared(UninstallProtectionScreenServices* given)
{
    return given ? given : UninstallProtectionScreenServices::shared();
}

// The role and the guards come from the screen services when the composition root gives them, else from
// the manager's own reading: never a guess of "personal" or "no guards" that would open the emergency
// code or the disarm on a managed Mac.
DeviceRole roleFrom(const UninstallProtectionScreenServices* services, const UninstallProtectionManager* manager)
{
    // Both the struct and the function inside it may be missing; calling an empty std::function
    // would throw std::bad_function_call.
    if (services && services->storedRole)
        return services->storedRole();
    return manager ? manager->storedRole() : DeviceRole::personal;
}

QSet<QString> guardsFrom(const UninstallProtectionScreenServices* services, const UninstallProtectionManager* manager)
{
    if (services && services->orgEnabledGuards)
        return services->orgEnabledGuards();
    return manager ? manager->orgEnabledGuards() : QSet<QString>();
}

// Drops the fraction, so 59.9 gives 59; zero, negative values and NaN all give 0.
qint64 wholeSeconds(double seconds) { return seconds > 0 ? qint64(std::trunc(seconds)) : 0; }

} // namespace

// ---- presenter

QString UninstallProtectionPresenter::subtitleKey() const
{
    // The order of the checks sets the priority: a service problem hides the lock text, and the
    // lock text hides the countdown. With protection off neither applies, so an unhealthy agent
    // still reads as plain "off".
    if (state != State::off && !isAgentHealthy) {
        if (!needsApproval)
            return QStringLiteral("Not active — tap to fix");
        return startAtLoginSettingsMissing ? QString::fromUtf8(startAtLoginSettingsMissingKey)
                                           : QStringLiteral("Needs approval to start at login");
    }
    if (state != State::off && orgLocked)
        return familyChildRole ? QStringLiteral("Family protected") : QStringLiteral("Set by your organisation");
    switch (state) {
    case State::off: return QStringLiteral("Stop Vesk Redav being deleted");
    case State::armed: return QStringLiteral("Vesk Redav can't be deleted");
    case State::cooldownExpired: return QStringLiteral("Tap to confirm");
    case State::cooldownActive: break;
    }
    return QStringLiteral("Disabling — %1");
}

QString UninstallProtectionPresenter::subtitle() const
{
    // The argument is filled in only for the key that has a place marker, because QString::arg()
    // logs a warning on a text without one.
    const QString key = subtitleKey();
    const QString text = appLocalized(key);
    return key.contains(QLatin1String("%1")) ? text.arg(shortRemaining()) : text;
}

QString UninstallProtectionPresenter::badge() const
{
    if (needsRepair())
        return QStringLiteral("Fix");
    switch (state) {
    case State::off: return QStringLiteral("Off");
    case State::armed: return QStringLiteral("On");
    case State::cooldownExpired: return QStringLiteral("Action");
    case State::cooldownActive: break;
    }
    return QStringLiteral("Pending");
}

QString UninstallProtectionPresenter::shortRemaining() const
{
    using DisplayFormat::Unit;
    // 83100 seconds give 83100 / 3600 = 23 hours, and the remaining 300 / 60 = 5 minutes. Leftover
    // seconds are dropped, not rounded.
    const qint64 s = wholeSeconds(remainingCooldown);
    return DisplayFormat::joined({{Unit::hours, s / 3600}, {Unit::minutes, (s % 3600) / 60}},
                                 DisplayFormat::displayLocale());
}

// ---- services

UninstallProtectionScreenServices* UninstallProtectionScreenServices::shared() { return g_services; }
void UninstallProtectionScreenServices::setShared(UninstallProtectionScreenServices* instance) { g_services = instance; }

// ---- enable flow

UninstallProtectionEnableFlowModel::UninstallProtectionEnableFlowModel(UninstallProtectionManager* manager,
                                                                       QObject* parent)
    : QObject(parent)
    , m_manager(manager)
{
}

void UninstallProtectionEnableFlowModel::setPresented(bool presented)
{
    if (m_presented == presented)
        return;
    m_presented = presented;
    emit isPresentedChanged();
}

void UninstallProtectionEnableFlowModel::turnOn()
{
    // Comes before the manager check, so the confirmation closes even when the manager is gone,
    // and always before an error is announced.
    setPresented(false);
    if (!m_manager)
        return;
    m_manager->arm();
    // The outcome is read back right after the call, so only a failure recorded by the time arm()
    // returns reaches the alert. An empty text counts as success.
    const QString failure = m_manager->lastAgentError();
    if (!failure.isEmpty()) {
        m_error = failure;
        emit errorChanged();
    }
}

void UninstallProtectionEnableFlowModel::dismissError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    emit errorChanged();
}

// ---- card

UninstallProtectionCardModel::UninstallProtectionCardModel(QObject* parent)
    : UninstallProtectionCardModel(UninstallProtectionManager::shared(), DeviceRoleState::shared(), nullptr, parent)
{
}

// Each pointer may be null. Without a manager the card reads as off and healthy, from the
// presenter's defaults; without services the shared ones are used.
UninstallProtectionCardModel::UninstallProtectionCardModel(UninstallProtectionManager* manager,
                                                           DeviceRoleState* roleState,
                                                           UninstallProtectionScreenServices* services,
                                                           QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_roleState(roleState)
    , m_services(servicesOrShared(services))
    , m_enableFlow(new UninstallProtectionEnableFlowModel(manager, this))
{
    if (m_manager) {
        // The list holds pointers of one type, so a signal added here needs the same signature as
        // the others. All of them end in changed(), which the text, symbol and colour properties
        // share as their notifier.
        for (auto signal : {&UninstallProtectionManager::stateChanged, &UninstallProtectionManager::agentStatusChanged,
                            &UninstallProtectionManager::agentHealthChanged,
                            &UninstallProtectionManager::remainingCooldownChanged})
            connect(m_manager, signal, this, &UninstallProtectionCardModel::changed);
    }
    if (m_roleState) {
        connect(m_roleState, &DeviceRoleState::roleChanged, this, &UninstallProtectionCardModel::changed);
        connect(m_roleState, &DeviceRoleState::isParentUnlockedChanged, this, &UninstallProtectionCardModel::changed);
    }
    if (m_services && m_services->defaultCenter) {
        // The callback holds only a weak reference to m_alive, so the observer does not keep the
        // flag alive after the destructor has dropped it.
        m_policyObserver = m_services->defaultCenter->addObserver(
            QString::fromLatin1(UninstallProtectionManager::blockingPolicyChanged),
            [this, alive = std::weak_ptr<bool>(m_alive)](const platform::Notification&) {
                if (alive.expired())
                    return;
                // Queued, so the refresh runs later from this object's event loop and not inside
                // the posting of the notification. Qt discards the pending call if the card is
                // destroyed first.
                QMetaObject::invokeMethod(this, &UninstallProtectionCardModel::refreshStatus, Qt::QueuedConnection);
            });
    }
    // m_orgLocked starts as false, so the first reading must happen here and not wait for a policy
    // change.
    refreshStatus();
}

UninstallProtectionCardModel::~UninstallProtectionCardModel()
{
    // Expires the weak reference before the observer is released, so a notification that arrives
    // from here on returns before it uses the card.
    m_alive.reset();
    if (m_policyObserver)
        m_policyObserver->reset();
}

void UninstallProtectionCardModel::setNavigationController(QObject* controller)
{
    if (m_navigation == controller)
        return;
    m_navigation = controller;
    emit navigationControllerChanged();
}

DeviceRole UninstallProtectionCardModel::storedRole() const { return roleFrom(m_services, m_manager); }

bool UninstallProtectionCardModel::isParentUnlocked() const { return m_roleState && m_roleState->isParentUnlocked(); }

// Reads the role held by DeviceRoleState, which is a separate source from storedRole(). The lock
// depends on this one, the wording on the stored one.
bool UninstallProtectionCardModel::isFamilyChildPublished() const
{
    return m_roleState && m_roleState->role() == DeviceRole::familyChild;
}

// A snapshot by value: callers that need several answers take one presenter so that their checks
// agree with each other.
UninstallProtectionPresenter UninstallProtectionCardModel::presenter() const
{
    UninstallProtectionPresenter p;
    if (m_manager) {
        p.state = m_manager->stateKind();
        p.isAgentHealthy = m_manager->isAgentHealthy();
        p.needsApproval = m_manager->agentRequiresApproval();
        // Milliseconds to seconds with the fraction kept: 90500 becomes 90.5.
        p.remainingCooldown = double(m_manager->remainingCooldown().count()) / 1000.0;
    }
    p.orgLocked = m_orgLocked;
    p.familyChildRole = storedRole() == DeviceRole::familyChild;
    p.startAtLoginSettingsMissing = m_startAtLoginSettingsMissing;
    return p;
}

// Decides whether the card shows its arrow. An unhealthy agent never counts as locked, because a
// tap can still start the repair, and a parent unlock lifts the lock.
bool UninstallProtectionCardModel::isLocked() const
{
    const UninstallProtectionPresenter p = presenter();
    return p.isAgentHealthy && m_orgLocked && p.state != State::off && !isParentUnlocked();
}

QString UninstallProtectionCardModel::badgeSymbol() const
{
    const UninstallProtectionPresenter p = presenter();
    if (p.needsRepair())
        return QStringLiteral("exclamationmark.triangle.fill");
    // Tested before the state, so a locked card in a cooldown shows the lock and not the
    // hourglass.
    if (m_orgLocked && p.state != State::off && !isParentUnlocked())
        return QStringLiteral("lock.fill");
    switch (p.state) {
    case State::off: return {};
    case State::armed: return QStringLiteral("bolt.fill");
    case State::cooldownActive:
    case State::cooldownExpired: break;
    }
    return QStringLiteral("hourglass");
}

QString UninstallProtectionCardModel::lockLabel() const
{
    return storedRole() == DeviceRole::familyChild ? QStringLiteral("Family protected")
                                                    : QStringLiteral("Set by your organisation");
}

QColor UninstallProtectionCardModel::tint() const
{
    const UninstallProtectionPresenter p = presenter();
    return p.needsRepair() ? QColor(199, 125, 125) : QColor(125, 159, 199);
}

void UninstallProtectionCardModel::setConfirmParentOff(bool on)
{
    if (m_confirmParentOff == on)
        return;
    m_confirmParentOff = on;
    emit confirmParentOffChanged();
}

void UninstallProtectionCardModel::handleTap()
{
    if (!m_manager)
        return;
    const UninstallProtectionPresenter p = presenter();
    // An unlocked parent is served first, except when protection is on with an unhealthy agent:
    // that tap falls through to the repair below. Switching on happens at once, switching off asks
    // for confirmation.
    if (isParentUnlocked() && (p.isAgentHealthy || p.state == State::off)) {
        if (p.state == State::off)
            switchChildProtection(true);
        else
            setConfirmParentOff(true);
        return;
    }
    if (p.needsRepair()) {
        if (m_manager->agentRequiresApproval()) {
            // Asked again, or the desktop's settings opened; where none open, the card says where to go.
            const bool missing = !m_manager->approveServices();
            if (missing != m_startAtLoginSettingsMissing) {
                m_startAtLoginSettingsMissing = missing;
                emit changed();
            }
        } else
            m_manager->refresh();
        return;
    }
    if (p.state == State::off) {
        m_enableFlow->setPresented(true);
        return;
    }
    // Here protection is on, the agent is healthy and no parent is unlocked, so a locked card
    // ignores the tap.
    if (m_orgLocked || !m_navigation)
        return;
    // Called by name through the meta-object, so this code needs no type for the shell's
    // controller.
    QMetaObject::invokeMethod(m_navigation, "push", Q_ARG(QString, QString::fromLatin1(disableRoute)));
}

void UninstallProtectionCardModel::refreshStatus()
{
    if (m_manager)
        m_manager->refreshAgentStatus();
    // Nothing waits for approval any more: the next wait starts from the usual words.
    if (m_startAtLoginSettingsMissing && !(m_manager && m_manager->agentRequiresApproval())) {
        m_startAtLoginSettingsMissing = false;
        emit changed();
    }
    // Either source is enough: a family child is locked even when the guard list does not name
    // this guard. This is the only place that updates m_orgLocked.
    const bool locked = guardsFrom(m_services, m_manager).contains(orgGuard) || isFamilyChildPublished();
    if (locked != m_orgLocked) {
        m_orgLocked = locked;
        emit changed();
    }
}

void UninstallProtectionCardModel::turnOffForParent()
{
    setConfirmParentOff(false);
    // Checked again because the unlock can end while the confirmation is open. The confirmation
    // closes either way.
    if (isParentUnlocked())
        switchChildProtection(false);
}

void UninstallProtectionCardModel::switchChildProtection(bool enabled)
{
    if (!m_services || !m_services->switchChildFeature)
        return;
    // The answer may arrive after the card is gone; the QPointer is null by then and the callback
    // does nothing.
    QPointer<UninstallProtectionCardModel> self(this);
    m_services->switchChildFeature(orgGuard, enabled, [self, enabled](bool succeeded) {
        // Only a successful switch to off goes on to disarm, and only if the parent is still
        // unlocked when the answer comes. A refused switch therefore leaves the local protection
        // as it was.
        if (!self || !succeeded || enabled || !self->isParentUnlocked() || !self->m_manager)
            return;
        if (self->m_manager->stateKind() != State::off)
            self->m_manager->disarm();
    });
}

// ---- disable flow

UninstallProtectionDisableFlowModel::UninstallProtectionDisableFlowModel(QObject* parent)
    : UninstallProtectionDisableFlowModel(UninstallProtectionManager::shared(), nullptr, parent)
{
}

UninstallProtectionDisableFlowModel::UninstallProtectionDisableFlowModel(UninstallProtectionManager* manager,
                                                                         UninstallProtectionScreenServices* services,
                                                                         QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_services(servicesOrShared(services))
{
    if (m_manager) {
        // Connected to the private stateChanged() and not straight to changed(), because a new
        // state must also start or stop the ticker and may close the screen.
        connect(m_manager, &UninstallProtectionManager::stateChanged, this,
                &UninstallProtectionDisableFlowModel::stateChanged);
        connect(m_manager, &UninstallProtectionManager::cooldownSkipOfferedChanged, this,
                &UninstallProtectionDisableFlowModel::changed);
        connect(m_manager, &UninstallProtectionManager::remainingCooldownChanged, this,
                &UninstallProtectionDisableFlowModel::countdownChanged);
    }
    // The screen can be opened in the middle of a cooldown, when no state change would come to
    // start the ticker.
    updateTicker();
}

// Defined here because the header only forward-declares platform::Timer, and unique_ptr needs the
// complete type to destroy m_ticker.
UninstallProtectionDisableFlowModel::~UninstallProtectionDisableFlowModel() = default;

void UninstallProtectionDisableFlowModel::setNavigationController(QObject* controller)
{
    if (m_navigation == controller)
        return;
    m_navigation = controller;
    emit navigationControllerChanged();
}

DeviceRole UninstallProtectionDisableFlowModel::storedRole() const { return roleFrom(m_services, m_manager); }

bool UninstallProtectionDisableFlowModel::orgGuardListed() const
{
    return guardsFrom(m_services, m_manager).contains(orgGuard);
}

// Uses m_manager without a check: its one caller, page(), has already returned Closed for a null
// manager.
bool UninstallProtectionDisableFlowModel::isFleetWithoutRequirement() const
{
    return storedRole() == DeviceRole::fleet && !m_manager->orgRequiresUninstallProtection()
        && m_manager->canReleaseUninstallProtection();
}

UninstallProtectionDisableFlowModel::Page UninstallProtectionDisableFlowModel::page() const
{
    if (!m_manager)
        return Page::Closed;
    switch (m_manager->stateKind()) {
    case State::off: return Page::Closed;
    // A fleet Mac whose organisation does not require protection goes straight to the
    // confirmation, with no cooldown.
    case State::armed: return isFleetWithoutRequirement() ? Page::Confirm : Page::Start;
    case State::cooldownActive: return Page::Cooldown;
    case State::cooldownExpired: break;
    }
    return Page::Confirm;
}

QString UninstallProtectionDisableFlowModel::confirmTitle() const
{
    // The confirmation page is reached in two ways. Still armed means the cooldown was bypassed
    // for a fleet Mac, so the title must not speak of a finished cooldown.
    if (m_manager && m_manager->stateKind() == State::armed)
        return QStringLiteral("Not required by your organisation");
    return QStringLiteral("Cooldown complete");
}

QString UninstallProtectionDisableFlowModel::countdown() const
{
    const qint64 s = m_manager ? m_manager->remainingCooldown().count() / 1000 : 0;
    // Hours do not wrap at 24: 90061 seconds give 25:01:01. Part seconds were dropped above, so
    // 999 milliseconds already show as 00:00:00.
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}

bool UninstallProtectionDisableFlowModel::skipOffered() const
{
    return m_manager && m_manager->isCooldownSkipOffered();
}

bool UninstallProtectionDisableFlowModel::showsEmergencyButton() const
{
    // The emergency code is for personal Macs without the organisation guard, and only while there
    // is something to switch off.
    return page() != Page::Closed && storedRole() == DeviceRole::personal && !orgGuardListed();
}

void UninstallProtectionDisableFlowModel::setShowEmergencyCode(bool on)
{
    // A request to open where the code is not offered turns into a request to close, so QML cannot
    // open it by writing the property. Closing is always accepted.
    if (on && !showsEmergencyButton())
        on = false;
    if (m_showEmergencyCode == on)
        return;
    m_showEmergencyCode = on;
    emit showEmergencyCodeChanged();
}

void UninstallProtectionDisableFlowModel::stateChanged()
{
    updateTicker();
    emit changed();
    emit countdownChanged();
    // Comes last, after the ticker and the signals reflect the new state. m_shown keeps a model
    // whose screen is not in view from removing another screen from the stack.
    if (m_shown && page() == Page::Closed)
        leave();
}

void UninstallProtectionDisableFlowModel::updateTicker()
{
    if (page() != Page::Cooldown || !m_services || !m_services->clock) {
        m_ticker.reset();
        return;
    }
    // A running timer is kept, so a repeated call during the same cooldown does not restart its
    // second. The tick counts nothing itself; it makes QML read the manager's remaining time
    // again.
    if (!m_ticker)
        m_ticker = m_services->clock->repeating(std::chrono::seconds(1), [this] { emit countdownChanged(); });
}

void UninstallProtectionDisableFlowModel::appear()
{
    // Set before the page check because leave() clears it again.
    m_shown = true;
    if (page() == Page::Closed)
        leave();
}

void UninstallProtectionDisableFlowModel::startCooldown()
{
    if (m_manager)
        m_manager->startCooldown();
}

// The conditions are tested at the moment of the press, since role or policy may have changed
// while the page was open. When they fail nothing is disarmed, but the screen still closes.
void UninstallProtectionDisableFlowModel::confirmDisable()
{
    if (m_manager && !m_manager->orgRequiresUninstallProtection() && storedRole() != DeviceRole::familyChild
        && m_manager->canReleaseUninstallProtection()) {
        // disarm() can raise stateChanged() before it returns; with m_shown still true that would
        // call leave() too, and two screens would be removed.
        m_shown = false; // leaving follows below, once
        m_manager->disarm();
    }
    leave();
}

void UninstallProtectionDisableFlowModel::keepProtection()
{
    if (m_manager)
        m_manager->cancelCooldown();
    leave();
}

void UninstallProtectionDisableFlowModel::skipCooldown()
{
    if (m_manager && skipOffered())
        m_manager->skipCooldown();
}

void UninstallProtectionDisableFlowModel::openEmergencyCode() { setShowEmergencyCode(true); }

void UninstallProtectionDisableFlowModel::emergencyCodeAccepted()
{
    // Read before the code sheet closes, since closing emits a signal. confirmDisable() then
    // applies its own conditions, so a valid code does not override an organisation's requirement.
    const bool offered = showsEmergencyButton();
    setShowEmergencyCode(false);
    if (offered)
        confirmDisable();
}

void UninstallProtectionDisableFlowModel::leave()
{
    // Cleared even when there is nothing to pop, so later state changes do not try to leave again.
    // A controller without a depth property reads as 0 and is left alone.
    m_shown = false;
    if (!m_navigation || m_navigation->property("depth").toInt() <= 0)
        return;
    QMetaObject::invokeMethod(m_navigation, "removeLast");
}
