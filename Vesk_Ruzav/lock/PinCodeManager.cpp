#include "lock/PinCodeManager.h"

#include "account/KeychainAccess.h"
#include "lock/KeychainSetAside.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/JsonCoding.h"
#include "platform/Keychain.h"

#include <QCryptographicHash>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>

namespace {

PinCodeManager*& sharedPinCodeManager()
{
    static PinCodeManager* instance = nullptr;
    return instance;
}

// The record's item: the class and the account, no service (so any service matches).
platform::KeychainQuery recordQuery()
{
    platform::KeychainQuery query;
    query.account = QString::fromLatin1(PinCodeManager::recordAccount);
    return query;
}

platform::Clock& systemClock()
{
    static platform::SystemClock clock;
    return clock;
}

QString lockoutServiceName()
{
    return QString::fromLatin1(PinCodeManager::lockoutService);
}

QString lockoutAccountName()
{
    return QString::fromLatin1(PinCodeManager::lockoutAccount);
}

} // namespace

QByteArray PinLockout::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("failures"), failures);
    if (lockedUntil)
        object.insert(QStringLiteral("lockedUntil"), platform::json::fromDate(*lockedUntil));
    if (lockedAt)
        object.insert(QStringLiteral("lockedAt"), platform::json::fromDate(*lockedAt));
    if (uptimeAtLock)
        object.insert(QStringLiteral("uptimeAtLock"), *uptimeAtLock);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PinLockout> PinLockout::fromJson(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue failures = object.value(QStringLiteral("failures"));
    // An integer count; anything else is not a record.
    if (!failures.isDouble() || failures.toDouble() != double(failures.toInteger()))
        return std::nullopt;
    PinLockout lockout;
    lockout.failures = failures.toInteger();
    const QJsonValue until = object.value(QStringLiteral("lockedUntil"));
    if (!until.isUndefined() && !until.isNull()) {
        lockout.lockedUntil = platform::json::toDate(until);
        if (!lockout.lockedUntil)
            return std::nullopt;
    }
    const QJsonValue at = object.value(QStringLiteral("lockedAt"));
    if (!at.isUndefined() && !at.isNull()) {
        lockout.lockedAt = platform::json::toDate(at);
        if (!lockout.lockedAt)
            return std::nullopt;
    }
    const QJsonValue uptime = object.value(QStringLiteral("uptimeAtLock"));
    if (!uptime.isUndefined() && !uptime.isNull()) {
        if (!uptime.isDouble() || uptime.toDouble() != double(uptime.toInteger()))
            return std::nullopt;
        lockout.uptimeAtLock = uptime.toInteger();
    }
    return lockout;
}

std::chrono::seconds PinCodeManager::lockoutAfter(qint64 failures)
{
    if (failures <= failuresBeforeLockout)
        return std::chrono::seconds(0);
    const qint64 doublings = failures - failuresBeforeLockout - 1;
    // 30 s doubled 7 times is past the cap already; stop before the shift could overflow.
    if (doublings >= 7)
        return longestLockout;
    const std::chrono::seconds length(firstLockout.count() << doublings);
    return std::min(length, std::chrono::seconds(longestLockout));
}

PinCodeManager::RandomSource PinCodeManager::systemRandom()
{
    return [](QByteArray& buffer) {
        // The operating system's generator (getrandom); it does not fail once the process runs.
        QRandomGenerator* generator = QRandomGenerator::system();
        for (char& byte : buffer)
            byte = char(generator->bounded(256));
        return true;
    };
}

PinCodeManager::PinCodeManager(platform::Keychain& keychain, RandomSource random, QObject* parent)
    : PinCodeManager(keychain, systemClock(), std::move(random), parent)
{
}

PinCodeManager::PinCodeManager(platform::Keychain& keychain, platform::Clock& clock, RandomSource random,
                               QObject* parent)
    : QObject(parent)
    , m_keychain(keychain)
    , m_clock(clock)
    , m_random(std::move(random))
{
    const bool exists = readRecord().state != RecordState::none;
    m_isPinSet = exists;
    m_isLocked = exists;
}

void PinCodeManager::setTrustedNow(std::function<QDateTime()> trustedNow)
{
    m_trustedNow = std::move(trustedNow);
}

void PinCodeManager::setLockoutMirror(platform::Defaults* defaults)
{
    m_mirror = defaults;
}

QDateTime PinCodeManager::trustedNow() const
{
    return m_trustedNow ? m_trustedNow() : m_clock.now();
}

PinCodeManager* PinCodeManager::shared()
{
    return sharedPinCodeManager();
}

void PinCodeManager::setShared(PinCodeManager* instance)
{
    sharedPinCodeManager() = instance;
}

PinCodeManager* PinCodeManager::create(QQmlEngine*, QJSEngine*)
{
    PinCodeManager* manager = shared();
    if (manager)
        QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

void PinCodeManager::setLocked(bool locked)
{
    if (m_isLocked == locked)
        return;
    m_isLocked = locked;
    emit isLockedChanged();
}

void PinCodeManager::setSecureStorageUnavailable(bool unavailable)
{
    if (m_secureStorageUnavailable == unavailable)
        return;
    m_secureStorageUnavailable = unavailable;
    emit secureStorageUnavailableChanged();
}

void PinCodeManager::setPinSet(bool set)
{
    if (m_isPinSet == set)
        return;
    m_isPinSet = set;
    emit isPinSetChanged();
}

bool PinCodeManager::setPin(const QString& pin)
{
    QByteArray salt(saltLength, '\0');
    if (!m_random || !m_random(salt) || salt.size() != saltLength)
        return false;
    if (!savePinRecord(makeRecord(salt, pin)))
        return false;
    setSecureStorageUnavailable(false);
    setPinSet(true);
    resetLockout();
    return true;
}

bool PinCodeManager::verifyPin(const QString& pin)
{
    if (isLockedOut())
        return false;
    const RecordRead read = readRecord();
    if (read.state != RecordState::usable) {
        // A record that cannot be told is still a PIN.
        if (read.state != RecordState::none)
            setPinSet(true);
        return false;
    }
    const QByteArray salt = read.record.left(saltLength);
    if (!constantTimeEqual(read.record.right(digestLength), makeRecord(salt, pin).right(digestLength))) {
        registerFailure();
        return false;
    }
    resetLockout();
    return true;
}

bool PinCodeManager::removePin()
{
    keychainDelete(m_keychain, recordQuery());
    resetLockout();
    // The flags tell what is stored: a record that could not be deleted, or a store that cannot say,
    // is still the PIN.
    if (readRecord().state != RecordState::none) {
        setPinSet(true);
        return false;
    }
    setPinSet(false);
    setLocked(false);
    return true;
}

PinLockout PinCodeManager::lockout() const
{
    const KeychainReadResult read = keychainReadData(m_keychain, lockoutServiceName(), lockoutAccountName());
    // A missing item is no count; an item that cannot be read leaves the floor; bytes that do not decode
    // lock for the longest lockout.
    PinLockout stored;
    if (read.status == platform::keychain::success && read.data) {
        if (const std::optional<PinLockout> decoded = PinLockout::fromJson(*read.data))
            stored = *decoded;
        else
            stored = lockoutForUndecodable(*read.data);
    }
    const QDateTime trusted = trustedNow();
    PinLockout current = stricter(stored, m_floor, trusted);
    if (m_mirror) {
        if (const std::optional<QString> text = m_mirror->string(QString::fromLatin1(lockoutMirrorKey))) {
            if (const std::optional<PinLockout> mirrored = PinLockout::fromJson(text->toUtf8()))
                current = stricter(current, *mirrored, trusted);
        }
    }
    return current;
}

PinLockout PinCodeManager::lockoutForUndecodable(const QByteArray& bytes) const
{
    // Found once per run: the lockout counts from the first sight of these bytes.
    if (m_undecodableLockout == bytes)
        return m_floor;
    m_undecodableLockout = bytes;
    PinLockout strictest = m_floor;
    const QDateTime now = trustedNow();
    strictest.lockedUntil = now.addSecs(longestLockout.count());
    strictest.lockedAt = now;
    strictest.uptimeAtLock = m_clock.elapsed().count();
    m_floor = stricter(m_floor, strictest, now);
    // The lockout's end is fixed by writing it over the bytes, once they are kept aside; while they cannot
    // be kept, they stay and lock again on the next start.
    const QString aside = setAsideUndecodableItem(m_keychain, lockoutServiceName(), lockoutAccountName(), bytes,
                                                  m_clock.now(), QStringLiteral("The PIN lockout"));
    if (!aside.isEmpty())
        keychainWriteData(m_keychain, m_floor.toJson(), lockoutServiceName(), lockoutAccountName(),
                          QString::fromLatin1(platform::keychain::accessibleWhenUnlockedThisDeviceOnly));
    if (m_mirror)
        m_mirror->set(QString::fromLatin1(lockoutMirrorKey), QString::fromUtf8(m_floor.toJson()));
    return m_floor;
}

qint64 PinCodeManager::remaining(const PinLockout& lockout, const QDateTime& trusted) const
{
    if (!lockout.lockedUntil)
        return 0;
    // A record of an earlier version knows only its end on the wall clock.
    if (!lockout.lockedAt || !lockout.uptimeAtLock)
        return std::max<qint64>(0, trusted.msecsTo(*lockout.lockedUntil));
    // Measured on the monotonic count, which no setting of the clock moves. Its reading since the start
    // is never more than the time gone by: after a reboot it starts again from zero, and then only the
    // time since the boot is counted.
    const qint64 length = lockout.lockedAt->msecsTo(*lockout.lockedUntil);
    const qint64 uptime = m_clock.elapsed().count();
    const qint64 measured = uptime >= *lockout.uptimeAtLock ? uptime - *lockout.uptimeAtLock : uptime;
    return std::max<qint64>(0, length - measured);
}

PinLockout PinCodeManager::stricter(const PinLockout& a, const PinLockout& b, const QDateTime& trusted) const
{
    const qint64 aLeft = remaining(a, trusted);
    const qint64 bLeft = remaining(b, trusted);
    bool takeA = aLeft > bLeft;
    if (aLeft == bLeft)
        takeA = a.lockedUntil && (!b.lockedUntil || *a.lockedUntil >= *b.lockedUntil);
    PinLockout result = takeA ? a : b;
    result.failures = std::max(a.failures, b.failures);
    return result;
}

bool PinCodeManager::isLockedOut() const
{
    return runs(lockout(), trustedNow());
}

void PinCodeManager::registerFailure()
{
    const QDateTime now = trustedNow();
    PinLockout current = lockout();
    if (runs(current, now))
        return;
    current.failures += 1;
    const std::chrono::seconds length = lockoutAfter(current.failures);
    if (length.count() > 0) {
        current.lockedUntil = now.addSecs(length.count());
        current.lockedAt = now;
        current.uptimeAtLock = m_clock.elapsed().count();
    } else {
        current.lockedUntil.reset();
        current.lockedAt.reset();
        current.uptimeAtLock.reset();
    }
    // Counted for this run whether or not the Keychain takes it.
    m_floor = current;
    storeLockout(current);
}

void PinCodeManager::storeLockout(const PinLockout& lockout) const
{
    keychainWriteData(m_keychain, lockout.toJson(), lockoutServiceName(), lockoutAccountName(),
                      QString::fromLatin1(platform::keychain::accessibleWhenUnlockedThisDeviceOnly));
    // The second copy, so that a Keychain refusing writes never resets the count at the next start.
    if (m_mirror)
        m_mirror->set(QString::fromLatin1(lockoutMirrorKey), QString::fromUtf8(lockout.toJson()));
}

void PinCodeManager::resetLockout()
{
    m_floor = PinLockout();
    deleteLockout();
}

void PinCodeManager::deleteLockout()
{
    platform::KeychainQuery query = keychainBaseQuery(lockoutServiceName(), lockoutAccountName());
    query.useDataProtection = true;
    m_keychain.remove(query);
    if (m_mirror)
        m_mirror->remove(QString::fromLatin1(lockoutMirrorKey));
}

QByteArray PinCodeManager::makeRecord(const QByteArray& salt, const QString& pin)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(pin.toUtf8());
    return salt + hash.result();
}

bool PinCodeManager::constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

PinCodeManager::RecordRead PinCodeManager::readRecord()
{
    platform::KeychainQuery query = recordQuery();
    query.returnData = true;
    QList<platform::KeychainItem> items;
    const platform::OSStatus status = keychainCopyMatching(m_keychain, query, &items);
    if (status == platform::keychain::itemNotFound) {
        setSecureStorageUnavailable(false);
        return {RecordState::none, {}};
    }
    if (status != platform::keychain::success || items.isEmpty()) {
        setSecureStorageUnavailable(true);
        return {RecordState::unreadable, {}};
    }
    const QByteArray record = items.first().data;
    if (record.size() != recordLength) {
        setAsideUndecodableItem(m_keychain, QString(), QString::fromLatin1(recordAccount), record, m_clock.now(),
                                QStringLiteral("The PIN record"));
        setSecureStorageUnavailable(true);
        return {RecordState::undecodable, {}};
    }
    setSecureStorageUnavailable(false);
    return {RecordState::usable, record};
}

bool PinCodeManager::savePinRecord(const QByteArray& record)
{
    const QString accessible = QString::fromLatin1(platform::keychain::accessibleWhenUnlockedThisDeviceOnly);
    // Every copy in the store the record lives in takes the new value in one step, or none does; only
    // when there is none is an item added. A refused write leaves the old record as it was.
    if (keychainReplace(m_keychain, recordQuery(), record, accessible) != platform::keychain::success)
        return false;
    // Copies left in the legacy store would come back once the new record is gone: now that the new
    // record is in the data-protection store, they go.
    platform::KeychainQuery current = recordQuery();
    current.useDataProtection = true;
    current.returnData = true;
    QList<platform::KeychainItem> items;
    if (m_keychain.copyMatching(current, &items) == platform::keychain::success && !items.isEmpty()
        && items.first().data == record) {
        platform::KeychainQuery legacy = recordQuery();
        legacy.useDataProtection = false;
        m_keychain.remove(legacy);
    }
    return true;
}
