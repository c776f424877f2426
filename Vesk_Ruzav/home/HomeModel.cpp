/*
 * Joins the home page's cards, sheets and warnings to the DNS switch, the device role and the PIN
 * gate. State lives in the collaborators and in a few cached flags; setters and observers emit a
 * signal when a cached value really changes, so the page reads again only what moved. A level
 * change passes the lock test first, then the PIN if it filters less, and only then reaches the
 * DNS switch, whose hooks call back here to close the sheet or navigate. Three of the observers
 * live only between appeared() and disappeared(); the policy observer lasts as long as the model.
 */
#include "home/HomeModel.h"

#include "account/DeviceRoleState.h"
#include "account/SignInRoute.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"
#include "lock/PinSectionModel.h"
#include "mindful-pause/MindfulPauseHomeCardModel.h"
#include "platform/Analytics.h"
#include "platform/DesktopSettingsOpener.h"
#include "platform/Workspace.h"
#include "safe-internet/ProtectionScreens.h"

#include <QPointer>

namespace {

HomeEnvironment& sharedHomeModelEnvironment()
{
    static HomeEnvironment environment;
    return environment;
}

// How much a level filters: more is stricter; no protection filters nothing.
int filteringStrength(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::strong:
        return 3;
    case ProtectionLevel::moderate:
        return 2;
    case ProtectionLevel::weak:
        return 1;
    case ProtectionLevel::none:
        return 0;
    }
    return 0;
}

QVariantList row(std::initializer_list<const char*> kinds)
{
    QVariantList list;
    for (const char* kind : kinds)
        list << QString::fromLatin1(kind);
    return list;
}

} // namespace

HomeModel::HomeModel(QObject* parent)
    : HomeModel(sharedHomeModelEnvironment(), parent)
{
}

// m_env is declared before m_levelGate, so it is already filled when the gate takes its PIN store
// from it. The hooks capture this model, which owns the switch that calls them.
HomeModel::HomeModel(HomeEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_levelGate(new PinGate(m_env.pins, this))
{
    HomeDnsSwitch::Hooks hooks;
    hooks.askForLevel = [this] { openLevelChoice(); };
    hooks.closeLevelChoice = [this] { closeLevelChoice(); };
    hooks.showActivationTutorial = [this] {
        emit pushRoute(QStringLiteral("howToActivate"), {{QStringLiteral("isActivate"), true}});
    };
    hooks.returnHome = [this] {
        emit popToRoot();
        emit selectTab(QStringLiteral("home"));
    };
    m_dns = std::make_unique<HomeDnsSwitch>(m_env.dns, std::move(hooks));
    // An open sheet gets the new guarded level before the page is told, so its own "weaker" test
    // does not lag behind the status card. The lock depends on the enabled and loaded flags too,
    // hence the second signal.
    connect(m_dns.get(), &HomeDnsSwitch::stateChanged, this, [this] {
        if (m_levelSelection)
            m_levelSelection->setSelectedProtection(guardedLevel());
        emit dnsChanged();
        emit levelLockChanged();
    });
    connect(m_dns.get(), &HomeDnsSwitch::showSafeInternetCongratsChanged, this, &HomeModel::congratsChanged);

    if (m_env.roleState) {
        // A parent unlock changes the same answers as a change of role: the locked child state and
        // the level lock. Both signals therefore announce everything that depends on either.
        for (auto signal : {&DeviceRoleState::roleChanged, &DeviceRoleState::isParentUnlockedChanged}) {
            connect(m_env.roleState, signal, this, [this] {
                emit roleChanged();
                emit rowsChanged();
                emit levelLockChanged();
            });
        }
    }
    if (m_env.passManager)
        connect(m_env.passManager, &EmergencyPassManager::decisionChanged, this, &HomeModel::rowsChanged);
    // Stored before the observer is added, so a policy notification that leaves the answer as it
    // was emits no sign-in change.
    m_signInNotice = showSignInNotice();
    if (m_env.defaultCenter) {
        // Sign-in, sign-out and the guards (DNS-change prevention) all announce themselves here.
        m_policyObserver = m_env.defaultCenter->addObserver(QStringLiteral("veskBlockingPolicyChanged"), [this](const auto&) {
            emit levelLockChanged();
            const bool notice = showSignInNotice();
            if (notice == m_signInNotice)
                return;
            m_signInNotice = notice;
            emit signInNoticeChanged();
        });
    }
    if (m_env.makePinSection) {
        m_pinSection = m_env.makePinSection();
        // On a family child's Mac the PIN is the parent's to set or remove.
        if (m_pinSection && m_env.roleState) {
            // If the role state is destroyed before the PIN section asks, the pointer is null and
            // the right to change the PIN is refused.
            m_pinSection->setChangeRight([roles = QPointer<DeviceRoleState>(m_env.roleState)] {
                return roles && roles->canChangeSettings();
            });
        }
    }
    if (m_env.makeMindfulPauseCard)
        m_mindfulPauseCard = m_env.makeMindfulPauseCard();
}

HomeModel::~HomeModel() = default;

// Reaches only models built afterwards by the parent-only constructor; those already built keep
// their copy.
void HomeModel::setEnvironment(HomeEnvironment environment)
{
    sharedHomeModelEnvironment() = std::move(environment);
}

DeviceRole HomeModel::deviceRole() const
{
    return m_env.roleState ? m_env.roleState->role() : DeviceRole::personal;
}

bool HomeModel::isLockedChild() const
{
    return deviceRole() == DeviceRole::familyChild && !(m_env.roleState && m_env.roleState->isParentUnlocked());
}

// The order decides: a locked child is refused whatever the filter does, and a parent unlock then
// overrides the strict rule. With no level loaded or stored there is nothing to hold, so a strict
// Mac can still choose its first one. For example, a fleet Mac with a stored moderate level is
// locked before the first successful load, and afterwards only while the filter is enabled.
bool HomeModel::isLevelLocked() const
{
    if (isLockedChild())
        return true;
    if (m_env.roleState && m_env.roleState->isParentUnlocked())
        return false;
    const bool strict = deviceRole() != DeviceRole::personal || (m_env.strictRule && m_env.strictRule->isStrict());
    if (!strict || guardedLevel() == ProtectionLevel::none)
        return false;
    // Until a status load succeeds, whether the filter is enabled is unknown: it counts as enabled.
    return m_dns->isEnabled() || !m_dns->hasLoadedDNSStatus();
}

// Covers the time when nothing is loaded yet but a level is stored: loaded none (0) and stored
// strong (3) give strong. On a tie the loaded level is returned.
ProtectionLevel HomeModel::guardedLevel() const
{
    const ProtectionLevel loaded = m_dns->selectedProtection();
    const ProtectionLevel stored = m_dns->storedProtection();
    return filteringStrength(stored) > filteringStrength(loaded) ? stored : loaded;
}

// The callback wins over the manager. With neither, the pass counts as unavailable and
// protectionRows leaves its card out.
EmergencyPassManager::State HomeModel::passState() const
{
    if (m_env.passState)
        return m_env.passState();
    return m_env.passManager ? m_env.passManager->state() : EmergencyPassManager::State::Unavailable;
}

QVariantList HomeModel::rows() const
{
    // A card of another area joins here, in its place, when it exists.
    return {row({"status", "blocker"}), row({"reelsAndShorts", "telegramAndWhatsApp"}), row({"riskyWords", "vpnAndTor"}),
            row({"habits", "mindfulPause"})};
}

// A family child's Mac gets neither the PIN nor the pass card. Elsewhere the uninstall card sits
// beside the PIN card when there is no pass, and moves to a second row with a spacer when there is
// one.
QVariantList HomeModel::protectionRows() const
{
    if (deviceRole() == DeviceRole::familyChild)
        return {row({"uninstall", "pinSpacer"})};
    if (passState() == EmergencyPassManager::State::Unavailable)
        return {row({"pin", "uninstall"})};
    return {row({"pin", "emergencyPass"}), row({"uninstall", "pinSpacer"})};
}

void HomeModel::setSessionOverlayHeight(double height)
{
    // qFuzzyCompare is of no use when one value is 0, which is the height without an overlay, so
    // both sides are shifted by 1.
    if (qFuzzyCompare(m_overlayHeight + 1, height + 1))
        return;
    m_overlayHeight = height;
    emit sessionOverlayHeightChanged();
}

double HomeModel::supportBottomInset() const
{
    // An overlay of 100 puts the button at 108; without one it sits at 24.
    return m_overlayHeight > 0 ? m_overlayHeight + supportGapAboveOverlay : supportInsetWithoutOverlay;
}

// The role is tested only for showing, so an open sheet can still be closed after the Mac stops
// being personal.
void HomeModel::setShowShareSheet(bool shown)
{
    if (shown && !isPersonal())
        return;
    if (m_showShareSheet == shown)
        return;
    m_showShareSheet = shown;
    emit sheetsChanged();
}

void HomeModel::setShowWhatsAppSupport(bool shown)
{
    if (shown && !isPersonal())
        return;
    if (m_showSupport == shown)
        return;
    m_showSupport = shown;
    emit sheetsChanged();
}

void HomeModel::setShowProtectionSelectionSheet(bool shown)
{
    if (shown)
        openLevelChoice();
    else
        closeLevelChoice();
}

void HomeModel::setRuzavSheetGroup(const QString& group)
{
    if (m_ruzavSheetGroup == group)
        return;
    m_ruzavSheetGroup = group;
    emit sheetsChanged();
}

void HomeModel::appeared()
{
    // A repeated call without disappeared() in between changes nothing, so the observers are not
    // registered twice.
    if (m_shown)
        return;
    m_shown = true;
    if (m_env.defaultCenter) {
        m_levelChoiceObserver = m_env.defaultCenter->addObserver(
            QString::fromLatin1(showProtectionSelectionSheetNotification), [this](const auto&) { openLevelChoice(); });
        m_activeObserver = m_env.defaultCenter->addObserver(
            QString::fromLatin1(platform::application_notification::didBecomeActive), [this](const auto&) { becameActive(); });
        m_dnsObserver = m_env.defaultCenter->addObserver(
            QString::fromLatin1(platform::DnsSettingsManager::configurationDidChangeNotification),
            [this](const auto&) { m_dns->loadDNSStatus(); });
    }
    // Loaded after the observers are in place, so a configuration change announced from here on
    // triggers another load.
    m_dns->loadDNSStatus();
    readNotificationStatus();
    refreshHabitProgress();
}

// Changes made while the page is away are not followed; clearing the flag lets the next appeared()
// register again and read everything afresh.
void HomeModel::disappeared()
{
    m_shown = false;
    m_levelChoiceObserver.reset();
    m_activeObserver.reset();
    m_dnsObserver.reset();
}

void HomeModel::becameActive()
{
    readNotificationStatus();
    refreshHabitProgress();
    m_dns->loadDNSStatus();
}

void HomeModel::readNotificationStatus()
{
    // Without a reader the status stays undetermined, and the warning shows only for denied.
    const platform::NotificationAuthorization status =
        m_env.notificationStatus ? m_env.notificationStatus() : platform::NotificationAuthorization::notDetermined;
    if (status == m_notificationStatus)
        return;
    m_notificationStatus = status;
    emit notificationStatusChanged();
}

// The four guard cards share one sheet, with the card's kind as its group. An unknown kind does
// nothing.
void HomeModel::tapCard(const QString& kind)
{
    if (kind == QLatin1String("status"))
        openLevelChoice();
    else if (kind == QLatin1String("blocker"))
        emit selectTab(QStringLiteral("blocker"));
    else if (kind == QLatin1String("habits")) {
        emit selectTab(QStringLiteral("habitTracker"));
        if (m_env.dns.analytics)
            m_env.dns.analytics->capture(QString::fromLatin1(habitCardTappedEvent), {});
    } else if (kind == QLatin1String("mindfulPause"))
        emit pushRoute(QStringLiteral("mindfulPause"), {});
    else if (kind == QLatin1String("reelsAndShorts") || kind == QLatin1String("telegramAndWhatsApp")
             || kind == QLatin1String("riskyWords") || kind == QLatin1String("vpnAndTor"))
        setRuzavSheetGroup(kind);
}

void HomeModel::openTutorial()
{
    emit pushRoute(QStringLiteral("howToActivate"), {{QStringLiteral("isActivate"), true}});
}

// The lock is tested before anything changes, so a refusal leaves an open guard sheet alone. If
// the choice is already open it stays as it is and the answer is still true.
bool HomeModel::openLevelChoice()
{
    if (isLevelLocked())
        return false;
    setRuzavSheetGroup(QString());
    if (m_showLevelChoice)
        return true;
    m_showLevelChoice = true;
    if (m_env.makeLevelSelection) {
        // The sheet judges "weaker" against the guarded level, so a failed load does not spare its PIN.
        m_levelSelection = m_env.makeLevelSelection(m_dns->servers(), guardedLevel());
        if (m_levelSelection) {
            m_levelSelection->setOnSelect([this](ProtectionLevel level) {
                // The sheet lets every level weaker than the guarded one through only after its own
                // PIN check, so none is asked for twice.
                chooseLevel(level, true);
            });
            connect(m_levelSelection.get(), &ProtectionLevelSelectionModel::isPresentedChanged, this, [this] {
                if (m_levelSelection && !m_levelSelection->isPresented())
                    closeLevelChoice();
            });
        }
    }
    // The flag and the sheet's model share this signal, so it is sent once both are set.
    emit sheetsChanged();
    return true;
}

// One choice can lead here twice, through the switch's hook and through the sheet's own closing;
// the second call finds nothing open and returns.
void HomeModel::closeLevelChoice()
{
    if (!m_showLevelChoice && !m_levelSelection)
        return;
    m_showLevelChoice = false;
    if (m_levelSelection) {
        // The sheet may be the caller (its onSelect or its close button): it goes once that returns.
        m_levelSelection.release()->deleteLater();
    }
    emit sheetsChanged();
}

bool HomeModel::chooseLevel(const QString& levelRawValue)
{
    const std::optional<ProtectionLevel> level = protectionLevelFromRawValue(levelRawValue);
    // A text that names no level is refused like a locked one. No PIN counts as checked on this
    // path.
    return level && chooseLevel(*level);
}

bool HomeModel::chooseLevel(ProtectionLevel level, bool pinChecked)
{
    if (isLevelLocked())
        return false;
    // With strong (3) guarded, weak (1) waits for the PIN; picking strong again is not weaker and
    // goes straight through.
    const bool weakens = filteringStrength(level) < filteringStrength(guardedLevel());
    if (weakens && !pinChecked) {
        QPointer<HomeModel> self(this);
        m_levelGate->run([self, level] {
            // The lock may have come into force while the PIN was asked for; the PIN does not lift it.
            if (self && !self->isLevelLocked())
                self->m_dns->selectProtectionLevel(level);
        });
        // True means the request was accepted, not that the level has changed: the PIN may still
        // be refused.
        return true;
    }
    m_dns->selectProtectionLevel(level);
    return true;
}

void HomeModel::share()
{
    // Tested here as well as in the setter, so a refused share is not recorded as opened.
    if (!isPersonal())
        return;
    if (m_env.dns.analytics)
        m_env.dns.analytics->capture(QString::fromLatin1(shareOpenedEvent), {});
    setShowShareSheet(true);
}

void HomeModel::openSupport()
{
    setShowWhatsAppSupport(true);
}

bool HomeModel::showSignInNotice() const
{
    // Without the callback blocking counts as active, so no notice shows.
    return m_env.isBlockingActive && !m_env.isBlockingActive();
}

void HomeModel::signIn()
{
    SignInRoute::request();
}

bool HomeModel::openNotificationSettings()
{
    const bool opened =
        m_env.desktopSettings && m_env.desktopSettings->open(platform::DesktopSettingsPage::notifications);
    // The flag is the opposite of the result, so equal values mean it is out of date: a first
    // failure (false, false) sets it, and a later success (true, true) clears it.
    if (opened == m_notificationSettingsUnavailable) {
        m_notificationSettingsUnavailable = !opened;
        emit notificationSettingsUnavailableChanged();
    }
    return opened;
}

void HomeModel::refreshHabitProgress()
{
    const HabitEnvironment* habits = HabitEnvironment::shared();
    // Without a habit environment the card shows 0 of 0.
    const std::pair<int, int> progress = habits ? todayHabitProgress(habits->store, habits->today()) : std::pair{0, 0};
    if (progress == m_habitProgress)
        return;
    m_habitProgress = progress;
    emit habitProgressChanged();
}
