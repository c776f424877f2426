#include "account/DeviceIdManager.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"
#include "backend/VeskIdError.h"
#include "platform/JsonCoding.h"

#include <QHash>

#include <QSysInfo>
#include <QUuid>

#include <mutex>

namespace {

// Serialises the read-or-create of the identifier across every instance of the process.
std::mutex& firstUseLock()
{
    static std::mutex lock;
    return lock;
}

// The identifier each Keychain item held when this process last read or wrote it (key: the keychain's
// serial, service and account). Guarded by firstUseLock.
QHash<QString, QString>& knownIdentifiers()
{
    static QHash<QString, QString> known;
    return known;
}

} // namespace

DeviceIdManager::DeviceIdManager(platform::Keychain& keychain, platform::Defaults& userDefaults)
    : m_keychain(keychain)
    , m_userDefaults(userDefaults)
    , m_logger{QStringLiteral("DeviceIdManager"), true}
    , m_keychainService(StorageKeys::deviceService)
    , m_keychainAccount(StorageKeys::deviceIdAccount)
{
}

platform::KeychainQuery DeviceIdManager::itemQuery() const
{
    platform::KeychainQuery query = keychainBaseQuery(m_keychainService, m_keychainAccount);
    query.synchronizable = false;
    return query;
}

QString DeviceIdManager::deviceId()
{
    const std::lock_guard guard(firstUseLock());
    const QString key =
        QString::number(m_keychain.serial()) + QLatin1Char('|') + m_keychainService + QLatin1Char('|') + m_keychainAccount;
    const ReadResult stored = readItem();
    if (stored.identifier) {
        m_logger.log(LogLevel::debug, QStringLiteral("Retrieved device ID from Keychain"));
        knownIdentifiers().insert(key, *stored.identifier);
        return *stored.identifier;
    }
    if (stored.status != platform::keychain::itemNotFound) {
        // The item may well be there: a new identifier would register this Mac a second time.
        if (const auto known = knownIdentifiers().constFind(key); known != knownIdentifiers().constEnd()) {
            m_logger.log(LogLevel::warning, QStringLiteral("⚠️ Device ID unreadable in Keychain, using the one read before"));
            return *known;
        }
        m_logger.log(LogLevel::error, QStringLiteral("❌ Device ID unreadable in Keychain (status %1)").arg(stored.status));
        throw VeskIdError::storageError(QStringLiteral("The device identifier cannot be read from the Keychain"));
    }
    if (const std::optional<QString> legacy = m_userDefaults.string(StorageKeys::legacyDeviceId)) {
        m_logger.log(LogLevel::info, QStringLiteral("Migrating device ID from UserDefaults to Keychain"));
        save(*legacy);
        knownIdentifiers().insert(key, *legacy);
        return *legacy;
    }
    const QString generated = platform::json::fromUuid(QUuid::createUuid());
    save(generated);
    knownIdentifiers().insert(key, generated);
    m_logger.log(LogLevel::info, QStringLiteral("Generated new device ID: ") + generated);
    return generated;
}

DeviceInfo DeviceIdManager::deviceInfo()
{
    return describe(deviceId(), QSysInfo::machineHostName(), QSysInfo::prettyProductName());
}

DeviceInfo DeviceIdManager::describe(const QString& uniqueDeviceId, const QString& computerName, const QString& osVersion)
{
    return DeviceInfo{
        uniqueDeviceId,
        computerName.isEmpty() ? QStringLiteral("Mac") : computerName,
        QStringLiteral("MAC"),
        osVersion,
        QStringLiteral("Mac"),
    };
}

bool DeviceIdManager::save(const QString& identifier)
{
    return keychainReplace(m_keychain, itemQuery(), identifier.toUtf8(),
                           QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock))
        == platform::keychain::success;
}

DeviceIdManager::ReadResult DeviceIdManager::readItem()
{
    platform::KeychainQuery query = itemQuery();
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<platform::KeychainItem> found;
    ReadResult result;
    result.status = keychainCopyMatching(m_keychain, query, &found);
    if (result.status == platform::keychain::itemNotFound) {
        // A miss after a move that failed: the old-style item still sits in the legacy store. Its
        // identifier is the one the account service knows; it stays there, and the next read moves it.
        platform::KeychainQuery legacy = query;
        legacy.useDataProtection = false;
        found.clear();
        result.status = m_keychain.copyMatching(legacy, &found);
    }
    if (result.status == platform::keychain::success) {
        if (found.isEmpty())
            result.status = platform::keychain::itemNotFound;
        else
            result.identifier = decodeUtf8(found.first().data); // not UTF-8: a failure, not a missing item
    }
    return result;
}

std::optional<QString> DeviceIdManager::read()
{
    return readItem().identifier;
}

bool DeviceIdManager::remove()
{
    const platform::OSStatus status = keychainDelete(m_keychain, itemQuery());
    return status == platform::keychain::success || status == platform::keychain::itemNotFound;
}
