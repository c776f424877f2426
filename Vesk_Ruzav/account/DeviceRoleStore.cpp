#include "account/DeviceRoleStore.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"

DeviceRoleStore::DeviceRoleStore(platform::Keychain& keychain)
    : m_keychain(&keychain)
{
}

platform::KeychainQuery DeviceRoleStore::itemQuery() const
{
    platform::KeychainQuery query = keychainBaseQuery(StorageKeys::deviceService, StorageKeys::deviceRole);
    query.synchronizable = false;
    return query;
}

DeviceRoleStore::RawRole DeviceRoleStore::readRaw() const
{
    platform::KeychainQuery query = itemQuery();
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<platform::KeychainItem> found;
    RawRole raw;
    raw.status = keychainCopyMatching(*m_keychain, query, &found);
    if (raw.status == platform::keychain::success && !found.isEmpty())
        raw.text = decodeUtf8(found.first().data);
    return raw;
}

DeviceRole DeviceRoleStore::current() const
{
    const RawRole raw = readRaw();
    if (raw.status != platform::keychain::success || !raw.text)
        return DeviceRole::personal;
    // An unexpected text must not unlock a managed Mac: it reads as the most restricted role.
    return deviceRoleFromRawValue(*raw.text).value_or(DeviceRole::familyChild);
}

bool DeviceRoleStore::write(const QString& raw) const
{
    return keychainReplace(*m_keychain, itemQuery(), raw.toUtf8(),
                           QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock))
        == platform::keychain::success;
}
