#pragma once

#include "parental/ChildDevice.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "managed/ManagedDeviceCard.h"
#include "managed/ManagedDeviceModel.h"
#include "managed/ManagedDeviceScreen.h"
#include "managed/ManagedScreenContext.h"
#include "parental/ChildDeviceControlViewModel.h"
#include "parental/ParentalWebFlow.h"

class AppIcons;
class BrowserAuthFlow;
class PinGate;
class ChildDeviceRepositoryProtocol;
class ManagedDeviceService;
class ParentalControlViewModel;
class RestrictionRepositoryProtocol;
class VeskIdManager;

namespace platform {
class Clock;
class Defaults;
}

// The parental screen's state and decisions: which content shows (signed out, the first load, no
// children, the device area), the selected child device and its protection editor (a new
// ChildDeviceControlViewModel for every selection, whose restrictions load at once), the managed-device
// record of a selected iOS child, the protection tab shown, the add-child sequence (sign-in first when
// signed out, then the guide, then the add-child page, then the wait for the new device), the family web
// pages, the refresh of everything, and the error alert of both view models. The QML screen only binds
// to it and pushes the routes it asks for.
//
// Without an environment it shows the signed-out state, starts nothing and opens no page. GUI thread only.
class ParentalControlScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // "signedOut", "loading", "empty" (signed in without children) or "devices".
    Q_PROPERTY(QString content READ content NOTIFY stateChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY stateChanged)
    // The devices' maps (ChildDevice's JSON object), in list order.
    Q_PROPERTY(QVariantList childDevices READ childDevicesList NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY stateChanged)
    // Empty when none is selected.
    Q_PROPERTY(QString selectedDeviceId READ selectedDeviceId NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap selectedDevice READ selectedDeviceMap NOTIFY stateChanged)
    Q_PROPERTY(bool selectedIsIos READ selectedIsIos NOTIFY stateChanged)
    // The selected device's editor; null while none is selected.
    Q_PROPERTY(ChildDeviceControlViewModel* deviceViewModel READ deviceViewModel NOTIFY deviceViewModelChanged)
    Q_PROPERTY(ManagedDeviceModel* managed READ managed CONSTANT)
    // A selected iOS device whose managed-device record is loaded.
    Q_PROPERTY(bool isManagedSelection READ isManagedSelection NOTIFY stateChanged)
    // The managed phone's screen and header card of a selected iOS child; null for any other selection.
    Q_PROPERTY(ManagedDeviceScreenModel* managedScreen READ managedScreen NOTIFY managedScreenChanged)
    Q_PROPERTY(ManagedDeviceCardModel* managedCard READ managedCard NOTIFY managedScreenChanged)
    // The list refreshes, or the selected device's editor loads or writes.
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY stateChanged)
    // 0 social media, 1 apps, 2 screen time, 3 websites, 4 security; kept across selections.
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool showAddChildGuide READ showAddChildGuide NOTIFY guideChanged)
    Q_PROPERTY(bool pendingAddChildAfterLogin READ pendingAddChildAfterLogin NOTIFY guideChanged)
    // "addChild", "manageChildren" or "" (no family page open).
    Q_PROPERTY(QString selectedWebFlow READ selectedWebFlow NOTIFY selectedWebFlowChanged)
    Q_PROPERTY(bool alertShown READ alertShown NOTIFY stateChanged)
    // The list's error, else the selected device's; empty when none.
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY stateChanged)
    Q_PROPERTY(bool emergencyCodesEnabled READ hasSelection NOTIFY stateChanged)

public:
    static constexpr int tabCount = 5;

    struct Environment {
        ChildDeviceRepositoryProtocol* childDevices = nullptr;
        RestrictionRepositoryProtocol* restrictions = nullptr;
        platform::Defaults* standardDefaults = nullptr;
        VeskIdManager* account = nullptr;
        platform::Clock* clock = nullptr;
        // The browser flow of the family pages; null: every page ends at once as not come back.
        BrowserAuthFlow* browserAuthFlow = nullptr;
        // Starts the browser sign-in; none: the account manager's own.
        std::function<void()> signIn;
        // The managed-devices service; none: iOS children show the protection tabs.
        ManagedDeviceService* managedDevices = nullptr;
        // The trusted time a managed phone's rule edits are saved at and its rules judged by; empty: the
        // clock's time.
        std::function<QDateTime()> trustedNow;
        // The managed phone screens' icon cache; null: the shared one.
        AppIcons* appIcons = nullptr;
        // The PIN check of a managed phone's weakening edits; null: the screen's own gate over the shared
        // PIN store (without one installed those edits are refused).
        PinGate* pinGate = nullptr;
        // The family pages' root address and callback scheme; empty: the application's.
        QUrl webRoot;
        QString webScheme;
    };

    // The environment of screens made from QML, installed by the composition root (none: every screen
    // shows the signed-out state and starts nothing).
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit ParentalControlScreenModel(QObject* parent = nullptr);
    ParentalControlScreenModel(std::optional<Environment> environment, QObject* parent = nullptr);
    ~ParentalControlScreenModel() override;

    // ---- State --------------------------------------------------------------------------------------
    QString content() const;
    bool isSignedIn() const;
    QList<ChildDevice> childDevices() const;
    std::optional<ChildDevice> selectedDevice() const;
    bool hasSelection() const { return selectedDevice().has_value(); }
    ChildDeviceControlViewModel* deviceViewModel() const { return m_deviceViewModel; }
    ManagedDeviceModel* managed() const { return m_managed; }
    ManagedDeviceScreenModel* managedScreen() const { return m_managedScreen; }
    ManagedDeviceCardModel* managedCard() const { return m_managedCard; }
    ParentalWebFlow* webFlow() const { return m_webFlow; }
    ParentalControlViewModel* listViewModel() const { return m_list.get(); }
    bool isManagedSelection() const;
    bool isBusy() const;
    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    bool showAddChildGuide() const { return m_showAddChildGuide; }
    bool pendingAddChildAfterLogin() const { return m_pendingAddChildAfterLogin; }
    bool openJoinAfterGuide() const { return m_openJoinAfterGuide; }
    QString selectedWebFlow() const;
    bool alertShown() const;
    QString alertMessage() const;

    // ---- Operations (awaitable; none throws) ------------------------------------------------------
    // The screen is shown: when signed in, the first load, then the selection follows the list.
    QCoro::Task<void> showing();
    // Refreshes the managed record, the list and then the selected device's restrictions.
    QCoro::Task<void> refreshAll();
    // A family page ended: waits for the new device (the add-child page came back) or refreshes, then
    // rebuilds the selected device's editor.
    QCoro::Task<void> reloadAfterWebFlow(bool childAdded);
    void selectDevice(const ChildDevice& device);
    void openDeviceDetails(const ChildDevice& device);
    // A selected device that left the list is unselected; with nothing selected the first is.
    void reconcileSelection();

    // ---- From QML ------------------------------------------------------------------------------------
    Q_INVOKABLE void appear();
    Q_INVOKABLE void requestRefreshAll();
    // A chip was tapped; `wasSelected`: the chip showed its device as the selected one.
    Q_INVOKABLE void chipTapped(const QString& deviceId, bool wasSelected);
    // The device card was tapped.
    Q_INVOKABLE void openSelectedDeviceDetails();
    Q_INVOKABLE void startAddChild();
    Q_INVOKABLE void guideContinued();
    // The guide card has closed (by its continue button or by the parent).
    Q_INVOKABLE void guideDismissed();
    // The "Manage Accounts" tile and the title bar's person button.
    Q_INVOKABLE void manageAccounts();
    Q_INVOKABLE void openEmergencyCodes();
    Q_INVOKABLE void dismissAlert();
    // "Try again" under a managed device whose record failed to load.
    Q_INVOKABLE void retryManagedDevice();

signals:
    void stateChanged();
    void deviceViewModelChanged();
    void selectedTabChanged();
    void guideChanged();
    void selectedWebFlowChanged();
    // Push the device details route with this device map.
    void deviceDetailsRequested(const QVariantMap& device);
    // Push the emergency codes route.
    void emergencyCodesRequested();
    void managedScreenChanged();

private:
    void childDevicesChanged();
    void authStateChanged();
    QCoro::Task<void> signedInAfterChange();
    void webFlowEnded(bool childAdded);
    void clearSelection();
    void setDeviceViewModel(ChildDeviceControlViewModel* model);
    // Makes the managed phone's context, screen and header card for the selected iOS child and its
    // editor (none for any other selection), replacing those of the previous selection.
    void rebuildManagedScreen();
    ChildDeviceControlViewModel* makeDeviceViewModel(const ChildDevice& device);
    void loadSelectedRestrictions();
    void setShowAddChildGuide(bool shown);
    std::optional<ChildDevice> listedDevice(const QString& id) const;
    QVariantList childDevicesList() const;
    QString selectedDeviceId() const;
    QVariantMap selectedDeviceMap() const;
    bool selectedIsIos() const;

    std::optional<Environment> m_env;
    std::unique_ptr<ParentalControlViewModel> m_list;
    ManagedDeviceModel* m_managed = nullptr;
    ParentalWebFlow* m_webFlow = nullptr;
    QPointer<ChildDeviceControlViewModel> m_deviceViewModel;
    PinGate* m_ownPinGate = nullptr;
    QPointer<ManagedScreenContext> m_managedContext;
    QPointer<ManagedDeviceScreenModel> m_managedScreen;
    QPointer<ManagedDeviceCardModel> m_managedCard;
    int m_selectedTab = 0;
    bool m_pendingAddChildAfterLogin = false;
    bool m_showAddChildGuide = false;
    bool m_openJoinAfterGuide = false;
};
