#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ChildPairingClient;
class ParentUnlock;

namespace platform {
class Defaults;
class Keychain;
}

// The lock-PIN prompt's logic: the parent's PIN goes, with this Mac's device record id and its pairing
// credential, to the account service's lock-PIN check; a grant becomes the parent unlock. The PIN is
// never stored, checked or logged here: the service decides. Every finished check leaves the prompt idle
// with an empty field; a message stays until the next outcome replaces it. An empty PIN sends nothing.
// GUI thread.
class LockPinEntryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    // The length of an unlock in whole minutes, as the last grant had it (15 before any).
    Q_PROPERTY(int unlockMinutes READ unlockMinutes NOTIFY unlockMinutesChanged)

public:
    struct Environment {
        platform::Defaults* standardDefaults = nullptr;
        platform::Keychain* keychain = nullptr;
        // A pairing client for one check.
        std::function<std::unique_ptr<ChildPairingClient>()> makeClient;
        ParentUnlock* unlock = nullptr;
    };

    // The environment of prompts made from QML, installed by the composition root (none: every prompt
    // answers that the Mac needs pairing again and sends nothing).
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit LockPinEntryModel(QObject* parent = nullptr);
    LockPinEntryModel(Environment environment, QObject* parent = nullptr);
    ~LockPinEntryModel() override;

    QString pin() const { return m_pin; }
    void setPin(const QString& pin);
    bool busy() const { return m_busy; }
    QString errorMessage() const { return m_errorMessage; }
    bool canSubmit() const { return !m_pin.isEmpty() && !m_busy; }
    int unlockMinutes() const;

    // Sends the PIN; nothing while a check runs or while the field is empty.
    Q_INVOKABLE void submit();
    // The prompt went away: a running check is abandoned and its outcome, even a grant, dropped.
    Q_INVOKABLE void cancel();

signals:
    void pinChanged();
    void busyChanged();
    void errorMessageChanged();
    void canSubmitChanged();
    void unlockMinutesChanged();
    // A grant was adopted as the parent unlock.
    void unlocked();

private:
    QCoro::Task<void> check(QString recordId, QString credential, QString pin, quint64 attempt);
    void setBusy(bool busy);
    void setErrorMessage(const QString& message);
    void finishCheck();

    Environment m_env;
    QString m_pin;
    bool m_busy = false;
    QString m_errorMessage;
    quint64 m_attempt = 0;
    std::unique_ptr<ChildPairingClient> m_client;
    std::shared_ptr<bool> m_alive;
    QMetaObject::Connection m_minutesConnection;
};
