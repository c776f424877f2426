/*
 * Keeps the account's access token in the Keychain and empties the whole session on demand. Token
 * stores and reads on an instance pass through write and read, while the static methods take the
 * Keychain as an argument and need no instance. Both kinds share the same read and delete helpers,
 * so they address the same items. purgeOnFreshInstall decides from user defaults whether the
 * stored tokens belong to this installation.
 */
#include "account/TokenStorage.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"
#include "backend/VeskIdError.h"

namespace {

const QString logTag = QStringLiteral("TokenStorage");

// A refused query, a missing item and undecodable bytes give the same empty result, so a caller
// cannot tell them apart.
std::optional<QString> readItem(platform::Keychain& keychain, const QString& service, const QString& account)
{
    platform::KeychainQuery query = keychainBaseQuery(service, account);
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<platform::KeychainItem> found;
    if (keychainCopyMatching(keychain, query, &found) != platform::keychain::success || found.isEmpty())
        return std::nullopt;
    return decodeUtf8(found.first().data);
}

void deleteSession(platform::Keychain& keychain)
{
    // The answers are ignored so that one absent or refused item does not keep the later ones from
    // being deleted.
    for (QLatin1String account : StorageKeys::sessionAccounts)
        keychainDelete(keychain, keychainBaseQuery(StorageKeys::sessionService, account));
}

} // namespace

TokenStorage::TokenStorage(platform::Keychain& keychain)
    : m_keychain(keychain)
    , m_service(StorageKeys::sessionService)
    , m_logger{logTag, true}
{
}

bool TokenStorage::write(const QString& account, const QString& value)
{
    return keychainReplace(m_keychain, keychainBaseQuery(m_service, account), value.toUtf8(),
                           QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock))
        == platform::keychain::success;
}

std::optional<QString> TokenStorage::read(const QString& account)
{
    return readItem(m_keychain, m_service, account);
}

void TokenStorage::storeAccessToken(const QString& token)
{
    if (!write(StorageKeys::accessToken, token)) {
        m_logger.log(LogLevel::error, QStringLiteral("Access token write rejected by Keychain — session NOT persisted"));
        throw VeskIdError::of(VeskIdError::Kind::invalidToken);
    }
    m_logger.log(LogLevel::debug, QStringLiteral("Access token stored"));
}

std::optional<QString> TokenStorage::accessToken()
{
    return read(StorageKeys::accessToken);
}

bool TokenStorage::hasAccessToken()
{
    return accessToken().has_value();
}

void TokenStorage::clearAll()
{
    deleteSession(m_keychain);
    m_logger.log(LogLevel::info, QStringLiteral("All tokens cleared"));
}

std::optional<QString> TokenStorage::currentAccessToken(platform::Keychain& keychain)
{
    return readItem(keychain, StorageKeys::sessionService, StorageKeys::accessToken);
}

void TokenStorage::purgeOnFreshInstall(platform::Keychain& keychain, platform::Defaults& userDefaults)
{
    if (userDefaults.boolValue(StorageKeys::hasLaunchedBefore))
        return;
    // Set before the profile checks, so the purge is considered once: later calls return above as
    // long as the flag stays stored.
    userDefaults.set(StorageKeys::hasLaunchedBefore, true);
    // A cached profile, found by its flag or by its bytes, shows that this installation has
    // already held a session, so the tokens stay.
    if (userDefaults.boolValue(StorageKeys::hasCachedProfile))
        return;
    if (userDefaults.data(StorageKeys::cachedUserProfile))
        return;
    deleteSession(keychain);
    Logger{logTag, true}.log(LogLevel::info, QStringLiteral("Fresh install detected — purged leftover Keychain tokens"));
}
