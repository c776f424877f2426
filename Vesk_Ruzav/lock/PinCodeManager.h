#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Keychain;
}

// The application PIN: a salted digest of it in the Keychain, never the PIN itself.
//
// The record is one generic-password item of account "veskruzav.pincode.v1" and no service: 48 bytes,
// a 16-byte random salt followed by SHA-256 over the salt and the PIN's UTF-8 bytes. Nothing here
// checks the PIN's length or characters (the pad hands over five digits).
//
// `isPinSet` and `isLocked` both start as whether the record exists, so a Mac with a PIN starts locked;
// `isLocked` is a plain flag the window lock sets and clears. GUI thread only.
class PinCodeManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPinSet READ isPinSet NOTIFY isPinSetChanged)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setLocked NOTIFY isLockedChanged)

public:
    static constexpr const char* recordAccount = "veskruzav.pincode.v1";
    static constexpr int saltLength = 16;
    static constexpr int digestLength = 32;
    static constexpr int recordLength = saltLength + digestLength;

    // Fills the buffer with cryptographically random bytes; false when the source failed.
    using RandomSource = std::function<bool(QByteArray& buffer)>;
    static RandomSource systemRandom();

    explicit PinCodeManager(platform::Keychain& keychain, RandomSource random = systemRandom(),
                            QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static PinCodeManager* shared();
    static void setShared(PinCodeManager* instance);
    // The QML singleton: the shared instance.
    static PinCodeManager* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool isPinSet() const { return m_isPinSet; }
    bool isLocked() const { return m_isLocked; }
    void setLocked(bool locked);

    // Stores a record for `pin` with a fresh salt. The new record is written before anything of the old
    // one goes, so a refused write keeps the old PIN (and the published flags). True on success, which
    // also sets `isPinSet`.
    Q_INVOKABLE bool setPin(const QString& pin);
    // True only when a record of exactly 48 bytes exists and its digest matches `pin`.
    Q_INVOKABLE bool verifyPin(const QString& pin) const;
    // Deletes the record; clears `isPinSet` and `isLocked`. Always true.
    Q_INVOKABLE bool removePin();

    // The record for `pin` with `salt`: the salt, then SHA-256(salt + UTF-8 of pin).
    static QByteArray makeRecord(const QByteArray& salt, const QString& pin);
    // Equal length and equal bytes, looking at every byte whatever the first difference.
    static bool constantTimeEqual(const QByteArray& a, const QByteArray& b);

signals:
    void isPinSetChanged();
    void isLockedChanged();

private:
    std::optional<QByteArray> loadPinRecord() const;
    bool savePinRecord(const QByteArray& record);
    void setPinSet(bool set);

    platform::Keychain& m_keychain;
    RandomSource m_random;
    bool m_isPinSet = false;
    bool m_isLocked = false;
};
