#pragma once

#include "parental-child/ChildPairingClient.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class RoleChangeGuard;
class SessionHandOver;
class VeskIdManager;

// This Mac's localised host name, or "Mac" when the system gives none: the device name the pairing and
// enrolment services record.
QString thisMacDeviceName();

// The pairing form of a child's Mac: the child's name and a lock PIN (twice) are checked here, a device
// code is asked for, shown with the link the parent opens, and the parent's approval awaited. An approved
// session becomes this Mac's session (the role becomes family child), the parent-side protection is seeded
// in the background and a forced check-in follows; then `signedIn` is emitted once.
//
// The lock PIN goes to the pairing service over its https address and is not kept on this Mac. The
// verification address is offered as a link only when it is https on the account service's own host (or
// its loopback address in tests); anything else is shown as plain text. Closing the form (`cancel`, or
// destroying the model) ends the wait: no message is set and nothing is adopted. Without an environment
// (or while the role guard does not allow a child's Mac) nothing is sent. GUI thread.
class FamilyChildLoginFormModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString childName READ childName WRITE setChildName NOTIFY childNameChanged)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(QString pinAgain READ pinAgain WRITE setPinAgain NOTIFY pinAgainChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // The first problem with the typed values, empty when none (the button's tool tip).
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY codeChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    // The verification address as the service sent it (plain text).
    Q_PROPERTY(QString verificationText READ verificationText NOTIFY codeChanged)
    // The same address when it may be opened as a link; empty otherwise.
    Q_PROPERTY(QUrl verificationLink READ verificationLink NOTIFY codeChanged)

public:
    struct Environment {
        VeskIdManager* accountManager = nullptr;
        SessionHandOver* handOver = nullptr;
        // A pairing client on the account service's root address.
        std::function<std::unique_ptr<ChildPairingClient>()> makeClient;
        // This Mac's unique device identifier (DeviceIdManager).
        std::function<QString()> deviceId;
        // This Mac's name for the service; none: thisMacDeviceName.
        std::function<QString()> deviceName;
        // Seeds the parent-side protection after pairing (ChildPairingSeed::seedAfterPairing); may be empty.
        std::function<QCoro::Task<void>(QString deviceId, QString pairingCredential, QString lockPin)> seed;
        // One forced organisation check-in (OrgCheckInLink::requestForcedTick); may be empty.
        std::function<void()> forcedCheckIn;
        // Puts text on the pasteboard; none: the application's clipboard.
        std::function<void(const QString&)> copyText;
        // The account service's root address: the only host whose verification links are offered.
        QUrl serviceRoot;
        // Whether this Mac may become a child's Mac now (may be null: allowed).
        const RoleChangeGuard* guard = nullptr;
    };

    // The environment of forms made from QML, installed by the composition root (none: every form
    // refuses to send anything).
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit FamilyChildLoginFormModel(QObject* parent = nullptr);
    FamilyChildLoginFormModel(std::optional<Environment> environment, QObject* parent = nullptr);
    ~FamilyChildLoginFormModel() override;

    QString childName() const { return m_childName; }
    void setChildName(const QString& name);
    QString pin() const { return m_pin; }
    void setPin(const QString& pin);
    QString pinAgain() const { return m_pinAgain; }
    void setPinAgain(const QString& pin);
    bool busy() const { return m_busy; }
    QString errorMessage() const { return m_errorMessage; }
    QString validationMessage() const;
    bool hasCode() const { return m_code.has_value(); }
    QString code() const { return m_code ? m_code->code : QString(); }
    QString verificationText() const { return m_code ? m_code->verificationUrl : QString(); }
    QUrl verificationLink() const;

    // Whether `address` may be offered as a link for a service at `serviceRoot`: https on the same host,
    // or http to that host when it is this machine's loopback.
    static bool isTrustedLink(const QString& address, const QUrl& serviceRoot);
    // The message for a wait that did not end in an adopted session.
    static QString pairingFailureText(RedeemStep::Kind kind);

    // "Get my code": checks the values (the first problem becomes the message), then asks for a code and
    // waits for the approval. Nothing while busy.
    Q_INVOKABLE void getCode();
    // Puts the verification address on the pasteboard.
    Q_INVOKABLE void copyLink();
    // The form went away: the wait ends, no message is set and nothing is adopted.
    Q_INVOKABLE void cancel();

signals:
    void childNameChanged();
    void pinChanged();
    void pinAgainChanged();
    void busyChanged();
    void errorMessageChanged();
    void validationMessageChanged();
    // A code arrived (hasCode) or the wait ended (no code).
    void codeChanged();
    // The approved session was adopted and this Mac is a child's Mac.
    void signedIn();

private:
    QCoro::Task<void> runPairing(QString childName, QString pin, quint64 attempt);
    void setBusy(bool busy);
    void setErrorMessage(const QString& message);
    void setCode(std::optional<ChildPairingCode> code);
    void edited();
    static QCoro::Task<void> seedThenCheckIn(Environment environment, QString deviceId, QString credential,
                                             QString pin);

    std::optional<Environment> m_env;
    QString m_childName;
    QString m_pin;
    QString m_pinAgain;
    bool m_busy = false;
    QString m_errorMessage;
    std::optional<ChildPairingCode> m_code;
    quint64 m_attempt = 0;
    std::unique_ptr<ChildPairingClient> m_client;
    std::shared_ptr<bool> m_alive;
};
