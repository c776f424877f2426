#include "lock/PinCodeManager.h"

#include "account/KeychainAccess.h"
#include "platform/Keychain.h"

#include <QCryptographicHash>
#include <QJSEngine>
#include <QRandomGenerator>

namespace {

PinCodeManager*& sharedInstance()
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

} // namespace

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
    : QObject(parent)
    , m_keychain(keychain)
    , m_random(std::move(random))
{
    const bool exists = loadPinRecord().has_value();
    m_isPinSet = exists;
    m_isLocked = exists;
}

PinCodeManager* PinCodeManager::shared()
{
    return sharedInstance();
}

void PinCodeManager::setShared(PinCodeManager* instance)
{
    sharedInstance() = instance;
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
    setPinSet(true);
    return true;
}

bool PinCodeManager::verifyPin(const QString& pin) const
{
    const std::optional<QByteArray> record = loadPinRecord();
    if (!record || record->size() != recordLength)
        return false;
    const QByteArray salt = record->left(saltLength);
    return constantTimeEqual(record->right(digestLength), makeRecord(salt, pin).right(digestLength));
}

bool PinCodeManager::removePin()
{
    keychainDelete(m_keychain, recordQuery());
    setPinSet(false);
    setLocked(false);
    return true;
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

std::optional<QByteArray> PinCodeManager::loadPinRecord() const
{
    platform::KeychainQuery query = recordQuery();
    query.returnData = true;
    QList<platform::KeychainItem> items;
    if (keychainCopyMatching(m_keychain, query, &items) != platform::keychain::success || items.isEmpty())
        return std::nullopt;
    return items.first().data;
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
