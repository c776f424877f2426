#include "account/OrgSyncService.h"

#include "account/KeychainAccess.h"
#include "account/StorageKeys.h"
#include "platform/Defaults.h"

namespace {

platform::KeychainQuery recordItemQuery()
{
    platform::KeychainQuery query = keychainBaseQuery(QString::fromLatin1(OrgSyncService::deviceRecordService),
                                                      QString::fromLatin1(OrgSyncService::deviceRecordAccount));
    query.synchronizable = false;
    return query;
}

QString afterFirstUnlock()
{
    return QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock);
}

} // namespace

OrgSyncService::OrgSyncService(platform::Keychain& keychain, platform::Defaults& standardDefaults)
    : m_keychain(keychain)
    , m_defaults(standardDefaults)
{
}

std::optional<QString> OrgSyncService::deviceRecordId() const
{
    platform::KeychainQuery query = recordItemQuery();
    query.returnData = true;
    query.matchLimit = platform::KeychainMatchLimit::one;
    QList<platform::KeychainItem> found;
    const platform::OSStatus status = keychainCopyMatching(m_keychain, query, &found);
    if (status == platform::keychain::success)
        return found.isEmpty() ? std::nullopt : decodeUtf8(found.first().data);
    const std::optional<QString> copy = m_defaults.string(StorageKeys::deviceRecordId);
    if (!copy || copy->isEmpty())
        return std::nullopt;
    // Only a missing item is filled from the defaults copy. A Keychain that cannot be read right now still
    // leaves the Mac enrolled on its copy, but must not have its item overwritten by it; the next call
    // reads the Keychain again.
    if (status == platform::keychain::itemNotFound)
        keychainReplace(m_keychain, recordItemQuery(), copy->toUtf8(), afterFirstUnlock());
    return copy;
}

void OrgSyncService::setDeviceRecordId(const std::optional<QString>& id) const
{
    if (!id || id->isEmpty()) {
        m_defaults.remove(StorageKeys::deviceRecordId);
        keychainDelete(m_keychain, recordItemQuery());
        return;
    }
    m_defaults.set(StorageKeys::deviceRecordId, *id);
    keychainReplace(m_keychain, recordItemQuery(), id->toUtf8(), afterFirstUnlock());
}
