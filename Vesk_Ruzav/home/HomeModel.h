#pragma once

#include "backend/DeviceRole.h"
#include "home/HomeDnsSwitch.h"
#include "lock/EmergencyPassManager.h"
#include "lock/PinGate.h"
#include "lock/PinSectionModel.h"
#include "mindful-pause/MindfulPauseHomeCardModel.h"
#include "platform/NotificationCenter.h"
#include "platform/UserNotifications.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/ProtectionScreens.h"
#include "safe-internet/Resolver.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class DeviceRoleState;
class PinCodeManager;

namespace platform {
class DesktopSettingsOpener;
} // namespace platform

// What the home screen reads and writes through, gathered once by the composition root
// (HomeModel::setEnvironment) or built by a test.
struct HomeEnvironment {
    // The DNS switch's collaborators: the system DNS settings manager, the standard defaults ("servers",
    // "usedID"), the clock, the product analytics and the monitor's fallback resolver.
    HomeDnsSwitch::Services dns;
    // Application activation and the DNS configuration's change notification arrive here.
    platform::NotificationCenter* defaultCenter = nullptr;
    // Opens the desktop's own settings (the notification warning's "Allow").
    platform::DesktopSettingsOpener* desktopSettings = nullptr;
    // The Mac's role and the parent unlock; observed.
    DeviceRoleState* roleState = nullptr;
    // The emergency pass: the manager the pass cards and the banner show (observed), and its decision.
    EmergencyPassManager* passManager = nullptr;
    std::function<EmergencyPassManager::State()> passState;
    // The desktop's notification authorisation, read afresh (a notification service present counts as
    // authorised).
    std::function<platform::NotificationAuthorization()> notificationStatus;
    // The application's bundle identifier, for the notification settings' address.
    QString bundleIdentifier;
    // The PIN store the weakening gate checks against.
    PinCodeManager* pins = nullptr;
    // DNS-change prevention among the organisation's or the user's guards, or a Mac that is not personal:
    // while filtering is in force, the level stays as it is (a parent unlock lifts this).
    std::optional<SafeInternetStrictRule> strictRule;
    // The level choice over the current resolvers and level.
    std::function<std::unique_ptr<ProtectionLevelSelectionModel>(QList<Resolver>, ProtectionLevel)> makeLevelSelection;
    // The PIN card's and the mindful pause card's models.
    std::function<std::unique_ptr<PinSectionModel>()> makePinSection;
    std::function<std::unique_ptr<MindfulPauseHomeCardModel>()> makeMindfulPauseCard;
    // The panel of running and upcoming sessions at the bottom of the page (none: no panel).
    QObject* sessionsOverlay = nullptr;
    // Whether this Mac enforces blocking at all (managed, or an account signed in); read afresh, and again
    // on "veskBlockingPolicyChanged". None: it does.
    std::function<bool()> isBlockingActive;
};

// The home screen: which cards it shows for this Mac's role (`rows`, `protectionRows`), the sheets it
// opens, the notification warning, and the Safe Internet level through its DNS switch.
//
// The level choice opens through one operation, openLevelChoice, from every road (the status card,
// the shell's "ShowProtectionSelectionSheet" that push messages and application links post, a status
// load that finds the configuration gone), and choosing a level runs the same lock test
// (isLevelLocked): nothing on a family child's Mac without a parent unlock, and nothing while filtering
// is in force where the strict rule holds (DNS changes prevented, a Mac that is not personal) unless a
// parent unlock is held. The PIN never lifts that lock. A level that filters less than the one in force
// (the stronger of the loaded and the stored level) waits for the PIN; the sheet asks it itself for the
// levels it offers. GUI thread only.
class HomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // "personal", "family_child" or "fleet".
    Q_PROPERTY(QString role READ role NOTIFY roleChanged)
    // A family child's Mac without a parent unlock.
    Q_PROPERTY(bool isLockedChild READ isLockedChild NOTIFY roleChanged)
    Q_PROPERTY(bool isPersonal READ isPersonal NOTIFY roleChanged)
    // The card rows, top to bottom; each row a list of card kinds: "status", "blocker", the guard
    // groups "reelsAndShorts", "telegramAndWhatsApp", "riskyWords", "vpnAndTor", and "mindfulPause".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // The "Protection" section's rows: "pin", "emergencyPass", "uninstall", and "pinSpacer" (an
    // invisible copy of the PIN card that keeps its neighbour at half width).
    Q_PROPERTY(QVariantList protectionRows READ protectionRows NOTIFY rowsChanged)
    Q_PROPERTY(bool showShareButton READ isPersonal NOTIFY roleChanged)
    Q_PROPERTY(bool showSupportButton READ isPersonal NOTIFY roleChanged)
    // The height the sessions overlay reports; the support button sits above it.
    Q_PROPERTY(double sessionOverlayHeight READ sessionOverlayHeight WRITE setSessionOverlayHeight NOTIFY sessionOverlayHeightChanged)
    Q_PROPERTY(double supportBottomInset READ supportBottomInset NOTIFY sessionOverlayHeightChanged)

    Q_PROPERTY(bool showNotificationWarning READ showNotificationWarning NOTIFY notificationStatusChanged)
    // The last "Allow" found no settings of the desktop to open: the warning says where to turn them on.
    Q_PROPERTY(bool notificationSettingsUnavailable READ notificationSettingsUnavailable NOTIFY
                   notificationSettingsUnavailableChanged)
    Q_PROPERTY(bool showShareSheet READ showShareSheet WRITE setShowShareSheet NOTIFY sheetsChanged)
    Q_PROPERTY(bool showWhatsAppSupport READ showWhatsAppSupport WRITE setShowWhatsAppSupport NOTIFY sheetsChanged)
    Q_PROPERTY(bool showProtectionSelectionSheet READ showProtectionSelectionSheet WRITE setShowProtectionSelectionSheet NOTIFY sheetsChanged)
    // The guard group whose toggle sheet is open, "" while none is.
    Q_PROPERTY(QString ruzavSheetGroup READ ruzavSheetGroup WRITE setRuzavSheetGroup NOTIFY sheetsChanged)
    Q_PROPERTY(bool showSafeInternetCongrats READ showSafeInternetCongrats WRITE setShowSafeInternetCongrats NOTIFY congratsChanged)
    // The open level choice, null while none is.
    Q_PROPERTY(ProtectionLevelSelectionModel* levelSelection READ levelSelection NOTIFY sheetsChanged)
    // The PIN in front of a level that filters less.
    Q_PROPERTY(PinGate* levelGate READ levelGate CONSTANT)

    // The Safe Internet state the status card shows: the level's raw value ("Strong Protection" ...).
    Q_PROPERTY(QString selectedProtection READ selectedProtection NOTIFY dnsChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY dnsChanged)
    Q_PROPERTY(bool hasLoadedDNSStatus READ hasLoadedDNSStatus NOTIFY dnsChanged)
    Q_PROPERTY(bool isSavingDNS READ isSavingDNS NOTIFY dnsChanged)
    // isLevelLocked: the status card shows no step and its tap opens nothing.
    Q_PROPERTY(bool isLevelLocked READ isLevelLocked NOTIFY levelLockChanged)
    // Nothing is enforced because no account is signed in (a personal Mac): the page says so and offers
    // the sign-in.
    Q_PROPERTY(bool showSignInNotice READ showSignInNotice NOTIFY signInNoticeChanged)

    Q_PROPERTY(EmergencyPassManager* passManager READ passManager CONSTANT)
    Q_PROPERTY(PinSectionModel* pinSection READ pinSection CONSTANT)
    Q_PROPERTY(MindfulPauseHomeCardModel* mindfulPauseCard READ mindfulPauseCard CONSTANT)
    // Today's habits, done and tracked, for the habit card; read again each time the screen appears and
    // the application comes to the front.
    Q_PROPERTY(int habitCompleted READ habitCompleted NOTIFY habitProgressChanged)
    Q_PROPERTY(int habitTotal READ habitTotal NOTIFY habitProgressChanged)
    Q_PROPERTY(QObject* sessionsOverlay READ sessionsOverlay CONSTANT)

public:
    static constexpr const char* showProtectionSelectionSheetNotification = "ShowProtectionSelectionSheet";
    static constexpr const char* shareOpenedEvent = "share_sheet_opened";
    static constexpr const char* habitCardTappedEvent = "habit_home_card_tapped";
    static constexpr double supportInsetWithoutOverlay = 24;
    static constexpr double supportGapAboveOverlay = 8;

    explicit HomeModel(QObject* parent = nullptr);
    explicit HomeModel(HomeEnvironment environment, QObject* parent = nullptr);
    ~HomeModel() override;

    static void setEnvironment(HomeEnvironment environment);

    DeviceRole deviceRole() const;
    QString role() const { return deviceRoleRawValue(deviceRole()); }
    bool isLockedChild() const;
    bool isPersonal() const { return deviceRole() == DeviceRole::personal; }
    QVariantList rows() const;
    QVariantList protectionRows() const;
    double sessionOverlayHeight() const { return m_overlayHeight; }
    void setSessionOverlayHeight(double height);
    double supportBottomInset() const;

    platform::NotificationAuthorization notificationStatus() const { return m_notificationStatus; }
    bool showNotificationWarning() const { return m_notificationStatus == platform::NotificationAuthorization::denied; }
    bool notificationSettingsUnavailable() const { return m_notificationSettingsUnavailable; }
    bool showShareSheet() const { return m_showShareSheet; }
    void setShowShareSheet(bool shown);
    bool showWhatsAppSupport() const { return m_showSupport; }
    void setShowWhatsAppSupport(bool shown);
    bool showProtectionSelectionSheet() const { return m_showLevelChoice; }
    // Opening goes through openLevelChoice (and its lock test); closing always works.
    void setShowProtectionSelectionSheet(bool shown);
    QString ruzavSheetGroup() const { return m_ruzavSheetGroup; }
    void setRuzavSheetGroup(const QString& group);
    bool showSafeInternetCongrats() const { return m_dns->showSafeInternetCongrats(); }
    void setShowSafeInternetCongrats(bool shown) { m_dns->setShowSafeInternetCongrats(shown); }
    ProtectionLevelSelectionModel* levelSelection() const { return m_levelSelection.get(); }
    PinGate* levelGate() const { return m_levelGate; }

    QString selectedProtection() const { return protectionLevelRawValue(m_dns->selectedProtection()); }
    bool isEnabled() const { return m_dns->isEnabled(); }
    bool hasLoadedDNSStatus() const { return m_dns->hasLoadedDNSStatus(); }
    bool isSavingDNS() const { return m_dns->isSavingDNS(); }
    HomeDnsSwitch& dnsSwitch() { return *m_dns; }

    EmergencyPassManager* passManager() const { return m_env.passManager; }
    PinSectionModel* pinSection() const { return m_pinSection.get(); }
    MindfulPauseHomeCardModel* mindfulPauseCard() const { return m_mindfulPauseCard.get(); }
    int habitCompleted() const { return m_habitProgress.first; }
    int habitTotal() const { return m_habitProgress.second; }
    // Reads today's habit progress from the habit store ((0, 0) without one).
    Q_INVOKABLE void refreshHabitProgress();
    QObject* sessionsOverlay() const { return m_env.sessionsOverlay; }

    // The page came on screen: observers, the DNS status, the notification status. It went away: the
    // observers stop.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    // The application (and with it the window) became active: the notification status and the DNS
    // status are read again.
    Q_INVOKABLE void becameActive();
    // A card of `rows` was clicked.
    Q_INVOKABLE void tapCard(const QString& kind);
    // The lock on the level: a locked child's Mac; or, without a parent unlock, filtering in force (a
    // level installed and enabled, or a stored level while no status load has succeeded yet) where the
    // strict rule holds.
    bool isLevelLocked() const;
    // The level a change is judged against: the stronger of the loaded level and the stored one.
    ProtectionLevel guardedLevel() const;
    // The one road to the level choice. False (and nothing opens) while the level is locked.
    Q_INVOKABLE bool openLevelChoice();
    // The status card's "Finish Setup": the activation tutorial.
    Q_INVOKABLE void openTutorial();
    // The level choice's answer (also reached from the sheet's onSelect). False when refused: the level
    // is locked. A level that filters less than the guarded level waits for the PIN; the lock is tested
    // again once the PIN is given.
    Q_INVOKABLE bool chooseLevel(const QString& levelRawValue);
    bool chooseLevel(ProtectionLevel level, bool pinChecked = false);
    // The title bar's share button (personal Macs only).
    Q_INVOKABLE void share();
    // The support button (personal Macs only).
    Q_INVOKABLE void openSupport();
    // The warning's "Allow": the desktop's notification settings. False when none could be opened.
    Q_INVOKABLE bool openNotificationSettings();
    bool showSignInNotice() const;
    // The sign-in notice's "Sign In".
    Q_INVOKABLE void signIn();


signals:
    void habitProgressChanged();
    void roleChanged();
    void rowsChanged();
    void sessionOverlayHeightChanged();
    void notificationStatusChanged();
    void notificationSettingsUnavailableChanged();
    void sheetsChanged();
    void congratsChanged();
    void dnsChanged();
    void levelLockChanged();
    void signInNoticeChanged();
    // Navigation for the shell: select a tab ("blocker", "home"), push a route, empty the tab's stack.
    void selectTab(const QString& tab);
    void pushRoute(const QString& caseName, const QVariantMap& payload);
    void popToRoot();

private:
    EmergencyPassManager::State passState() const;
    void readNotificationStatus();
    void closeLevelChoice();

    HomeEnvironment m_env;
    std::unique_ptr<HomeDnsSwitch> m_dns;
    PinGate* m_levelGate;
    std::unique_ptr<ProtectionLevelSelectionModel> m_levelSelection;
    std::unique_ptr<PinSectionModel> m_pinSection;
    std::unique_ptr<MindfulPauseHomeCardModel> m_mindfulPauseCard;
    platform::ObserverToken m_levelChoiceObserver;
    platform::ObserverToken m_activeObserver;
    platform::ObserverToken m_dnsObserver;
    platform::ObserverToken m_policyObserver;
    bool m_shown = false;
    bool m_signInNotice = false;

    platform::NotificationAuthorization m_notificationStatus = platform::NotificationAuthorization::notDetermined;
    bool m_notificationSettingsUnavailable = false;
    std::pair<int, int> m_habitProgress{0, 0};
    bool m_showShareSheet = false;
    bool m_showSupport = false;
    bool m_showLevelChoice = false;
    QString m_ruzavSheetGroup;
    double m_overlayHeight = 0;
};
