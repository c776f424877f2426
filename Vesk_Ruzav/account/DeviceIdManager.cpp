#include "account/DeviceIdManager.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"
#include "platform/JsonCoding.h"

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
    if (const std::optional<QString> stored = read()) {
        m_logger.log(LogLevel::debug, QStringLiteral("Retrieved device ID from Keychain"));
        return *stored;
    }
    if (const std::optional<QString> legacy = m_userDefaults.string(StorageKeys::legacyDeviceId)) {
        m_logger.log(LogLevel::info, QStringLiteral("Migrating device ID from UserDefaults to Keychain"));
        save(*legacy);
        return *legacy;
    }
    const QString generated = platform::json::fromUuid(QUuid::createUuid());
    save(generated);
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

std::optional<QString> DeviceIdManager::read()
{
    platform::KeychainQuery query = itemQuery();
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<platform::KeychainItem> found;
    if (keychainCopyMatching(m_keychain, query, &found) != platform::keychain::success || found.isEmpty())
        return std::nullopt;
    return decodeUtf8(found.first().data);
}

bool DeviceIdManager::remove()
{
    const platform::OSStatus status = keychainDelete(m_keychain, itemQuery());
    return status == platform::keychain::success || status == platform::keychain::itemNotFound;
}
