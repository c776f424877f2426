#pragma once

#include "profile/ProfileItem.h"
#include "protection/UninstallProtectionManager.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DeviceRoleState;
class PinCodeManager;
#include "lock/PinGate.h"
class ProfileAccount;
class UninstallProtectionLink;

namespace platform {
class Defaults;
class UrlOpener;
}

// What the profile's rows do, decided here and not by the buttons: a web page in the browser, the share
// menu, one of the three sheets, the account deletion page, and the sign-out road.
//
// An entry the screen does not list now (by role and account) does nothing. The sign-out and the
// deletion page are refused while uninstall protection is not off (an unknown state counts as on); on
// a child's Mac the sign-out needs the parent's lock PIN (an accepted PIN is a held parent unlock), and
// its release of protection is judged before the Mac leaves supervision, so that the parent's or the
// organisation's requirement can refuse it. Every other sign-out and the deletion page stand behind the
// application PIN. Every sign-out ends in the account's sign-out with erase. GUI thread only.
class ProfileRowActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "", "signOutConfirmation", "uninstallBlocked" or "childModeRequired" (the parent's sign-out, refused
    // while the child mode requires uninstall protection).
    Q_PROPERTY(QString alert READ alert NOTIFY alertChanged)
    // "", "language", "appearance" or "whatsAppSupport".
    Q_PROPERTY(QString sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(bool showsParentSignOut READ showsParentSignOut NOTIFY showsParentSignOutChanged)
    // "" or "deleteAccount": the page pushed under the title bar.
    Q_PROPERTY(QString pushedPage READ pushedPage NOTIFY pushedPageChanged)
    // The address the share menu offers while it is open; empty otherwise.
    Q_PROPERTY(QUrl shareAddress READ shareAddress NOTIFY shareAddressChanged)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY signingOutChanged)
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    using ProtectionState = UninstallProtectionManager::State;

    struct Environment {
        ProfileAccount* account = nullptr;
        DeviceRoleState* roleState = nullptr;
        // Uninstall protection's state now; none answering counts as armed.
        std::function<std::optional<ProtectionState>()> protectionState;
        // The parent's road asks it whether protection may be released, and releases it.
        UninstallProtectionLink* protection = nullptr;
        PinCodeManager* pins = nullptr;
        platform::Defaults* standardDefaults = nullptr;
        platform::UrlOpener* opener = nullptr;
        // Removes the organisation's and the parent's policy, the device record id with it, and makes the
        // role personal.
        std::function<void()> clearOrgPolicy;
    };

    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit ProfileRowActions(QObject* parent = nullptr);
    ProfileRowActions(Environment environment, QObject* parent = nullptr);
    ~ProfileRowActions() override;

    QString alert() const { return m_alert; }
    QString sheet() const { return m_sheet; }
    bool showsParentSignOut() const { return m_showsParentSignOut; }
    QString pushedPage() const { return m_pushedPage; }
    QUrl shareAddress() const { return m_shareAddress; }
    bool signingOut() const { return m_signingOut; }
    PinGate* pinGate() const { return m_gate; }

    // Whether the screen lists `item` now.
    bool isListed(ProfileItem item) const;
    // Whether the sign-out and the deletion page are allowed by uninstall protection now.
    bool protectionIsOff() const;

    // A click on the row of the entry named `item`; false when it did nothing.
    Q_INVOKABLE bool activate(const QString& item);
    Q_INVOKABLE void closeSheet();
    Q_INVOKABLE void dismissAlert();
    Q_INVOKABLE void closeShareMenu();
    // The share menu's two choices.
    Q_INVOKABLE void copyShareAddress();
    Q_INVOKABLE void openShareAddress();
    // "Sign Out and Erase" in the confirmation: the PIN first, then the sign-out.
    Q_INVOKABLE void confirmSignOut();
    Q_INVOKABLE void closeParentSignOut();
    // The parent's lock PIN was accepted.
    Q_INVOKABLE void parentUnlocked();
    Q_INVOKABLE void closePage();

signals:
    void alertChanged();
    void sheetChanged();
    void showsParentSignOutChanged();
    void pushedPageChanged();
    void shareAddressChanged();
    void signingOutChanged();

private:
    DeviceRole role() const;
    bool signedIn() const;
    void open(const QUrl& address);
    void beginSignOut();
    void openDeletionPage();
    void signOutAndErase();
    void setAlert(const QString& alert);
    void setSheet(const QString& sheet);
    void setShowsParentSignOut(bool shows);
    void setPushedPage(const QString& page);
    void setShareAddress(const QUrl& address);

    Environment m_env;
    PinGate* m_gate = nullptr;
    QString m_alert;
    QString m_sheet;
    bool m_showsParentSignOut = false;
    QString m_pushedPage;
    QUrl m_shareAddress;
    bool m_signingOut = false;
};
