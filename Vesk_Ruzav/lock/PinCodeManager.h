#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace platform {
class Clock;
class Defaults;
class Keychain;
} // namespace platform

// The count of wrong PIN attempts since the last success, and the end of the lockout they caused. Kept
// as JSON {"failures": n, "lockedUntil": seconds since 2001-01-01T00:00:00Z, "lockedAt": the same,
// "uptimeAtLock": milliseconds}, the lockout's members left out when no lockout was set. `lockedAt` is
// the trusted time the lockout began and `uptimeAtLock` the machine's monotonic count then (Clock::
// elapsed), by which the lockout's length is measured as well as by the wall clock.
struct PinLockout {
    qint64 failures = 0;
    std::optional<QDateTime> lockedUntil;
    std::optional<QDateTime> lockedAt;
    std::optional<qint64> uptimeAtLock;

    bool operator==(const PinLockout&) const = default;

    QByteArray toJson() const;
    // Nothing when the bytes are not such a record.
    static std::optional<PinLockout> fromJson(const QByteArray& bytes);
};

// The application PIN: a salted digest of it in the Keychain, never the PIN itself.
//
// The record is one generic-password item of account "veskruzav.pincode.v1" and no service: 48 bytes,
// a 16-byte random salt followed by SHA-256 over the salt and the PIN's UTF-8 bytes. Nothing here
// checks the PIN's length or characters (the pad hands over five digits).
//
// `isPinSet` and `isLocked` both start as whether the record exists, so a Mac with a PIN starts locked;
// `isLocked` is a plain flag the window lock sets and clears. Only a Keychain that answers "not found"
// means no PIN: a record that cannot be read (the store is missing, stopped or refuses) or that is not
// 48 bytes long counts as a PIN that is set and that no entry matches, and `secureStorageUnavailable`
// tells the pad to say so. Such a record is never written over by a read; bytes of the wrong length are
// kept aside (KeychainSetAside.h) and stay the record until a new PIN is set or the PIN is removed.
// GUI thread only.
//
// Wrong attempts are counted in a second item (service "com.quorle.veskruzav.pincode", account
// "attempts"): from the fifth in a row each one locks every check for 30 s, doubling up to an hour, and
// only a matching PIN, a new PIN or the PIN's removal starts the count again. The lockout fails closed:
// what this run has counted is kept in memory as a floor, so an item that cannot be read or written
// never lifts a lockout or loses a failure, and attempts during a lockout are refused uncounted. An item
// that does not decode is kept aside and locks for the longest lockout from when it was found. With a
// mirror (setLockoutMirror) every count is also kept in the standard defaults, so a lockout outlives a
// restart while the Keychain refuses its writes. Each copy (the item, this run's floor, the mirror) is
// judged on its own and the one that locks longest counts, with the largest count: a copy can lengthen
// a lockout but never end or shorten one that another copy holds.
//
// A lockout is stamped with the trusted time (setTrustedNow: the greater of the clock and the clock
// floor) and ends once the machine's monotonic count has measured its whole length since it began:
// setting the clock forward or back neither ends it early nor stretches it. After a reboot the count
// only knows the time since the boot, so a lockout then runs its length from the boot at least. A
// record without the count (from an earlier version) ends when the trusted time reaches its end.
class PinCodeManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isPinSet READ isPinSet NOTIFY isPinSetChanged)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setLocked NOTIFY isLockedChanged)
    // The last look at the record could not tell the PIN: the store did not answer or the record does
    // not decode. The PIN then counts as set and nothing verifies.
    Q_PROPERTY(bool secureStorageUnavailable READ secureStorageUnavailable NOTIFY secureStorageUnavailableChanged)

public:
    static constexpr const char* recordAccount = "veskruzav.pincode.v1";
    static constexpr int saltLength = 16;
    static constexpr int digestLength = 32;
    static constexpr int recordLength = saltLength + digestLength;
    static constexpr const char* lockoutService = "com.quorle.veskruzav.pincode";
    static constexpr const char* lockoutAccount = "attempts";
    // The fifth wrong attempt in a row locks for 30 s; each further one doubles that, up to an hour.
    static constexpr qint64 failuresBeforeLockout = 4;
    static constexpr std::chrono::seconds firstLockout{30};
    static constexpr std::chrono::seconds longestLockout{3600};
    // The lockout the n-th wrong attempt in a row sets (zero: none).
    static std::chrono::seconds lockoutAfter(qint64 failures);

    // Fills the buffer with cryptographically random bytes; false when the source failed.
    using RandomSource = std::function<bool(QByteArray& buffer)>;
    static RandomSource systemRandom();

    PinCodeManager(platform::Keychain& keychain, platform::Clock& clock, RandomSource random = systemRandom(),
                   QObject* parent = nullptr);
    // On the system clock.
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
    bool secureStorageUnavailable() const { return m_secureStorageUnavailable; }

    // The time lockouts are stamped and judged with; the clock's until set.
    void setTrustedNow(std::function<QDateTime()> trustedNow);
    // The second copy of the lockout (key `lockoutMirrorKey`); none until set. Must outlive the manager.
    void setLockoutMirror(platform::Defaults* defaults);
    static constexpr const char* lockoutMirrorKey = "pinCode.lockout";

    // Stores a record for `pin` with a fresh salt. The new record is written before anything of the old
    // one goes, so a refused write keeps the old PIN (and the published flags). True on success, which
    // also sets `isPinSet`.
    Q_INVOKABLE bool setPin(const QString& pin);
    // True only when no lockout runs and a record of exactly 48 bytes exists whose digest matches `pin`.
    // A match starts the count of wrong attempts again; a mismatch counts one. During a lockout every
    // PIN is refused and nothing is counted; without a usable record nothing is counted either.
    Q_INVOKABLE bool verifyPin(const QString& pin);
    // Deletes the record and the count of wrong attempts; clears `isPinSet` and `isLocked`. False (and
    // the flags kept) when the record is still there afterwards, or when the store cannot tell.
    Q_INVOKABLE bool removePin();

    // Whether a lockout runs now (it ends once its length has gone by on the monotonic count).
    Q_INVOKABLE bool isLockedOut() const;
    // Counts one wrong attempt (of a PIN or of any code that shares the lockout) and starts the lockout
    // it earns. An attempt during a running lockout is not counted.
    Q_INVOKABLE void registerFailure();
    // Starts the count again.
    Q_INVOKABLE void resetLockout();
    // The lockout as this run sees it: what is stored, never below what this run has counted.
    PinLockout lockout() const;

    // The record for `pin` with `salt`: the salt, then SHA-256(salt + UTF-8 of pin).
    static QByteArray makeRecord(const QByteArray& salt, const QString& pin);
    // Equal length and equal bytes, looking at every byte whatever the first difference.
    static bool constantTimeEqual(const QByteArray& a, const QByteArray& b);

signals:
    void isPinSetChanged();
    void isLockedChanged();
    void secureStorageUnavailableChanged();

private:
    enum class RecordState { none, usable, unreadable, undecodable };
    struct RecordRead {
        RecordState state = RecordState::none;
        QByteArray record; // the 48 bytes, when usable
    };
    // Reads the record, keeps undecodable bytes aside and updates `secureStorageUnavailable`.
    RecordRead readRecord();
    void setSecureStorageUnavailable(bool unavailable);
    bool savePinRecord(const QByteArray& record);
    void setPinSet(bool set);

    void deleteLockout();
    void storeLockout(const PinLockout& lockout) const;
    // Whether the lockout runs: by the monotonic count, or for a record without one at `trusted`.
    bool runs(const PinLockout& lockout, const QDateTime& trusted) const { return remaining(lockout, trusted) > 0; }
    // How long the lockout still runs, in milliseconds; zero when it does not.
    qint64 remaining(const PinLockout& lockout, const QDateTime& trusted) const;
    // The copy that locks longer (with its start), or when neither runs the later end; the larger count.
    PinLockout stricter(const PinLockout& a, const PinLockout& b, const QDateTime& trusted) const;
    QDateTime trustedNow() const;
    // The lockout that bytes which are no lockout record stand for: the longest, from now.
    PinLockout lockoutForUndecodable(const QByteArray& bytes) const;

    platform::Keychain& m_keychain;
    platform::Clock& m_clock;
    RandomSource m_random;
    std::function<QDateTime()> m_trustedNow;
    platform::Defaults* m_mirror = nullptr;
    // What this run has counted: the stored record may never read lower.
    mutable PinLockout m_floor;
    // The undecodable lockout bytes this run has found.
    mutable std::optional<QByteArray> m_undecodableLockout;
    bool m_isPinSet = false;
    bool m_isLocked = false;
    bool m_secureStorageUnavailable = false;
};
