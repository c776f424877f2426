#include "account/SessionTokenStore.h"

#include "account/KeychainAccess.h"

SessionTokenStore::SessionTokenStore(platform::Keychain& keychain, QString service)
    : m_keychain(&keychain)
    , m_service(std::move(service))
{
}

platform::KeychainQuery SessionTokenStore::baseQuery(const QString& account) const
{
    platform::KeychainQuery query = keychainBaseQuery(m_service, account);
    query.synchronizable = false;
    return query;
}

std::optional<QString> SessionTokenStore::read(const QString& account) const
{
    platform::KeychainQuery query = baseQuery(account);
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<platform::KeychainItem> found;
    if (keychainCopyMatching(*m_keychain, query, &found) != platform::keychain::success || found.isEmpty())
        return std::nullopt;
    return decodeUtf8(found.first().data);
}

bool SessionTokenStore::write(const QString& account, const QString& value) const
{
    return keychainReplace(*m_keychain, baseQuery(account), value.toUtf8(),
                           QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock))
        == platform::keychain::success;
}
