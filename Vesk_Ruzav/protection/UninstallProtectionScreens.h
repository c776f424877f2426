#pragma once

#include "protection/UninstallProtectionManager.h"

#include "backend/DeviceRole.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class DeviceRoleState;

namespace platform {
class Clock;
class Timer;
}

// The text rules of the uninstall protection card, rebuilt from the manager each time the card reads them.
struct UninstallProtectionPresenter {
    using State = UninstallProtectionManager::State;

    // Where to approve a waiting service when the desktop's start-at-login settings could not be opened.
    static constexpr const char* startAtLoginSettingsMissingKey =
        "Allow Vesk Redav to start at login in your desktop's settings › Startup Applications.";

    State state = State::off;
    bool isAgentHealthy = true;
    bool needsApproval = false;
    bool orgLocked = false;
    // Seconds; 0 outside an active cooldown.
    double remainingCooldown = 0;
    // The stored role is the family-child role (chooses between the two "locked" texts).
    bool familyChildRole = false;
    // The last approval asked for needed the desktop's start-at-login settings, and none opened.
    bool startAtLoginSettingsMissing = false;

    // The text key of the status line; "Disabling — %1" takes shortRemaining().
    QString subtitleKey() const;
    // The status line in the selected language.
    QString subtitle() const;
    // The pill's word (a text key).
    QString badge() const;
    // "23h 5m": whole hours and minutes of what is left, without leading zeros.
    QString shortRemaining() const;
    bool needsRepair() const { return state != State::off && !isAgentHealthy; }
};

// What the protection screens ask of the rest of the application, installed by the composition root.
// Each may be left empty.
struct UninstallProtectionScreenServices {
    // The role stored in the Keychain; empty: the manager's reading of it.
    std::function<DeviceRole()> storedRole;
    // The organisation's or parent's enabled guards; empty: the manager's (the standard defaults' list).
    std::function<QSet<QString>()> orgEnabledGuards;
    // Switches a child's feature on the parent's behalf and syncs afterwards; answers through `done`
    // whether the switch succeeded. Empty: every switch fails.
    std::function<void(const QString& featureId, bool enabled, std::function<void(bool)> done)> switchChildFeature;
    // Drives the once-a-second countdown; none: the countdown moves with the manager's own tick only.
    platform::Clock* clock = nullptr;
    // Where "veskBlockingPolicyChanged" is posted; none: the card reads the lock only when shown.
    platform::NotificationCenter* defaultCenter = nullptr;

    static UninstallProtectionScreenServices* shared();
    static void setShared(UninstallProtectionScreenServices* instance);
};

// The confirmation that switches protection on, and the alert that reports why it could not.
class UninstallProtectionEnableFlowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the uninstall protection card")
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    // The failure text (a text key); empty while the alert is closed.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit UninstallProtectionEnableFlowModel(UninstallProtectionManager* manager, QObject* parent = nullptr);

    bool isPresented() const { return m_presented; }
    void setPresented(bool presented);
    QString error() const { return m_error; }

    // "Turn On": closes the confirmation, arms, and opens the alert when the manager reports a problem.
    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void cancel() { setPresented(false); }
    Q_INVOKABLE void dismissError();

signals:
    void isPresentedChanged();
    void errorChanged();

private:
    QPointer<UninstallProtectionManager> m_manager;
    bool m_presented = false;
    QString m_error;
};

// The home screen's uninstall protection card: what it says and what a tap does.
class UninstallProtectionCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The shell's navigation controller (anything with push(QString)).
    Q_PROPERTY(QObject* navigationController READ navigationController WRITE setNavigationController NOTIFY
                   navigationControllerChanged)
    Q_PROPERTY(QString subtitleKey READ subtitleKey NOTIFY changed)
    Q_PROPERTY(QString shortRemaining READ shortRemaining NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    // The pill's symbol; empty: none.
    Q_PROPERTY(QString badgeSymbol READ badgeSymbol NOTIFY changed)
    // The lock symbol's accessibility text key.
    Q_PROPERTY(QString lockLabel READ lockLabel NOTIFY changed)
    Q_PROPERTY(bool showsArrow READ showsArrow NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(bool orgLocked READ orgLocked NOTIFY changed)
    Q_PROPERTY(bool confirmParentOff READ confirmParentOff WRITE setConfirmParentOff NOTIFY confirmParentOffChanged)
    Q_PROPERTY(UninstallProtectionEnableFlowModel* enableFlow READ enableFlow CONSTANT)

public:
    static constexpr const char* disableRoute = "uninstallProtectionDisable";

    // Over the shared manager, role state and screen services.
    explicit UninstallProtectionCardModel(QObject* parent = nullptr);
    UninstallProtectionCardModel(UninstallProtectionManager* manager, DeviceRoleState* roleState,
                                 UninstallProtectionScreenServices* services, QObject* parent = nullptr);
    ~UninstallProtectionCardModel() override;

    QObject* navigationController() const { return m_navigation; }
    void setNavigationController(QObject* controller);

    UninstallProtectionPresenter presenter() const;
    QString subtitleKey() const { return presenter().subtitleKey(); }
    QString shortRemaining() const { return presenter().shortRemaining(); }
    QString badge() const { return presenter().badge(); }
    QString badgeSymbol() const;
    QString lockLabel() const;
    bool showsArrow() const { return !isLocked(); }
    QColor tint() const;
    bool orgLocked() const { return m_orgLocked; }
    bool confirmParentOff() const { return m_confirmParentOff; }
    void setConfirmParentOff(bool on);
    UninstallProtectionEnableFlowModel* enableFlow() const { return m_enableFlow; }

    Q_INVOKABLE void handleTap();
    // The service status and the organisation lock read again: when shown, on activation and on
    // every policy change.
    Q_INVOKABLE void refreshStatus();
    // "Turn Off" of the parent-off confirmation; only with a parent unlock.
    Q_INVOKABLE void turnOffForParent();
    // Switches the child's protection on the parent's behalf. Switching on arms nothing here: the
    // manager's policy step arms once the synced policy asks for it.
    void switchChildProtection(bool enabled);

signals:
    void changed();
    void navigationControllerChanged();
    void confirmParentOffChanged();

private:
    bool isParentUnlocked() const;
    bool isFamilyChildPublished() const;
    bool isLocked() const;
    DeviceRole storedRole() const;

    QPointer<UninstallProtectionManager> m_manager;
    QPointer<DeviceRoleState> m_roleState;
    UninstallProtectionScreenServices* m_services = nullptr;
    QPointer<QObject> m_navigation;
    UninstallProtectionEnableFlowModel* m_enableFlow = nullptr;
    bool m_orgLocked = false;
    bool m_confirmParentOff = false;
    bool m_startAtLoginSettingsMissing = false;
    std::optional<platform::ObserverToken> m_policyObserver;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The screen that walks the user through switching protection off: the 24-hour cooldown, its countdown,
// the final confirmation and the emergency code.
class UninstallProtectionDisableFlowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The shell's navigation controller (anything with removeLast() and depth).
    Q_PROPERTY(QObject* navigationController READ navigationController WRITE setNavigationController NOTIFY
                   navigationControllerChanged)
    Q_PROPERTY(Page page READ page NOTIFY changed)
    // The confirmation's title key.
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY changed)
    Q_PROPERTY(QString countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(bool skipOffered READ skipOffered NOTIFY changed)
    Q_PROPERTY(bool showsEmergencyButton READ showsEmergencyButton NOTIFY changed)
    Q_PROPERTY(bool showEmergencyCode READ showEmergencyCode WRITE setShowEmergencyCode NOTIFY
                   showEmergencyCodeChanged)

public:
    // Capitalised: QML reads an enumeration's keys only when they begin with a capital letter.
    enum class Page { Closed, Start, Cooldown, Confirm };
    Q_ENUM(Page)

    explicit UninstallProtectionDisableFlowModel(QObject* parent = nullptr);
    UninstallProtectionDisableFlowModel(UninstallProtectionManager* manager,
                                        UninstallProtectionScreenServices* services, QObject* parent = nullptr);
    ~UninstallProtectionDisableFlowModel() override;

    QObject* navigationController() const { return m_navigation; }
    void setNavigationController(QObject* controller);

    Page page() const;
    QString confirmTitle() const;
    // "HH:MM:SS" of what is left, hours past 24 included.
    QString countdown() const;
    bool skipOffered() const;
    bool showsEmergencyButton() const;
    bool showEmergencyCode() const { return m_showEmergencyCode; }
    void setShowEmergencyCode(bool on);

    // The screen came into view: closes at once when protection is already off.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void startCooldown();
    Q_INVOKABLE void confirmDisable();
    Q_INVOKABLE void keepProtection();
    Q_INVOKABLE void skipCooldown();
    Q_INVOKABLE void openEmergencyCode();
    // A valid emergency code: disarms (guarded as confirmDisable) and leaves, only where the code is offered.
    Q_INVOKABLE void emergencyCodeAccepted();
    Q_INVOKABLE void leave();

signals:
    void changed();
    void countdownChanged();
    void navigationControllerChanged();
    void showEmergencyCodeChanged();

private:
    void stateChanged();
    void updateTicker();
    bool isFleetWithoutRequirement() const;
    DeviceRole storedRole() const;
    bool orgGuardListed() const;

    QPointer<UninstallProtectionManager> m_manager;
    UninstallProtectionScreenServices* m_services = nullptr;
    QPointer<QObject> m_navigation;
    bool m_shown = false;
    bool m_showEmergencyCode = false;
    std::unique_ptr<platform::Timer> m_ticker;
};
