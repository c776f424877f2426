#include "account/SessionHandOver.h"

#include "account/DeviceRoleState.h"
#include "account/KeychainAccess.h"
#include "account/OrgSyncService.h"
#include "account/RefreshCoordinator.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "account/TokenStorage.h"
#include "platform/Clock.h"

namespace {

// `seconds` after `now`, as seconds since 1970.
double secondsAfter(const QDateTime& now, qint64 seconds)
{
    return double(now.toMSecsSinceEpoch()) / 1000.0 + double(seconds);
}

} // namespace

SessionHandOver::SessionHandOver(Services services)
    : m_services(std::move(services))
{
}

bool SessionHandOver::adopt(const HandedOverSession& session)
{
    const bool child = session.role == DeviceRole::familyChild;
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || session.deviceRecordId.isEmpty()
        || session.role == DeviceRole::personal
        || (child && session.pairingCredential.value_or(QString()).isEmpty()))
        return false;

    // A new session: nothing of the one before may renew it.
    if (m_services.refreshCoordinator)
        m_services.refreshCoordinator->endSession();

    const SessionTokenStore store(m_services.keychain, StorageKeys::sessionService);
    bool stored = true;
    try {
        TokenStorage(m_services.keychain).storeAccessToken(session.accessToken);
    } catch (...) {
        stored = false;
    }
    // Both expirations count from one reading of the clock.
    const QDateTime now = m_services.clock.now();
    stored = stored && store.write(StorageKeys::refreshToken, session.refreshToken)
        && store.write(StorageKeys::tokenExpiration,
                       RefreshCoordinator::expiryText(secondsAfter(now, session.expiresIn)))
        && store.write(StorageKeys::refreshExpiration,
                       RefreshCoordinator::expiryText(secondsAfter(now, session.refreshExpiresIn)));
    if (stored) {
        if (child)
            stored = store.write(StorageKeys::pairingCredential, *session.pairingCredential);
        else
            keychainDelete(m_services.keychain, store.baseQuery(StorageKeys::pairingCredential));
    }
    if (!stored) {
        removeSession();
        return false;
    }

    const OrgSyncService record(m_services.keychain, m_services.standardDefaults);
    record.setDeviceRecordId(session.deviceRecordId);
    if (!m_services.roleState.setRole(session.role)) {
        removeSession();
        record.setDeviceRecordId(std::nullopt);
        return false;
    }
    if (m_services.announceSignedIn)
        m_services.announceSignedIn(session.accessToken);
    return true;
}

void SessionHandOver::removeSession()
{
    TokenStorage(m_services.keychain).clearAll();
}
