/*
 * Carries a child's Mac through pairing with two coroutines. pairThisMac checks the PIN, asks for
 * a code, waits for approval and hands the session over, returning early when a step fails.
 * seedAfterPairing, started separately by the caller, trades the PIN for a short unlock, uses it
 * for one restriction write and locks again.
 */
#include "parental-child/ChildPairingSeed.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "account/SessionHandOver.h"
#include "account/StorageKeys.h"
#include "parental-child/ChildPairingClient.h"
#include "platform/Defaults.h"

#include <QPointer>

namespace {

// Read outside the coroutine (string literals stay out of its frame).
std::optional<QString> storedRecordId(platform::Defaults& defaults)
{
    std::optional<QString> id = defaults.string(QString(StorageKeys::deviceRecordId));
    // An empty stored id counts as none, so no restriction is requested for a device without an
    // id.
    if (id && id->isEmpty())
        id.reset();
    return id;
}

QStringList listOf(const QString& id)
{
    return QStringList{id};
}

} // namespace

ChildPairingSeed::ChildPairingSeed(Services services)
    : m_services(std::move(services))
{
}

QCoro::Task<void> ChildPairingSeed::seedAfterPairing(QString deviceId, QString pairingCredential, QString lockPin)
{
    // This copy lives in the coroutine frame, so the code after an await does not depend on the
    // seed object. The references inside it still point at outside objects, which is why the
    // unlock and role state are also held as QPointers.
    const Services services = m_services;
    const QPointer<ParentUnlock> unlock(&services.unlock);
    const QPointer<DeviceRoleState> roles(&services.roleState);
    if (!services.makeClient)
        co_return;
    const std::unique_ptr<ChildPairingClient> client = services.makeClient();
    const DelegateResult result = co_await client->delegate(deviceId, pairingCredential, lockPin);
    if (result.kind != DelegateResult::Kind::granted || !unlock)
        co_return;
    unlock->adopt(result.token, result.expiresIn);

    const std::optional<QString> recordId = storedRecordId(services.standardDefaults);
    if (roles && roles->isParentUnlocked() && recordId && services.ensureUninstallPrevention) {
        try {
            co_await services.ensureUninstallPrevention(listOf(*recordId));
        } catch (...) {
            // The seed reports nothing: the Mac stays paired either way.
        }
    }
    // The unlock may have been destroyed during the await above, so the earlier check no longer
    // holds.
    if (!unlock)
        co_return;
    // Reached whether the write ran, was skipped or threw, so the adopted unlock does not outlast
    // the seed.
    unlock->lock();
    unlock->setLastError(std::nullopt);
}

QCoro::Task<RedeemStep> pairThisMac(ChildPairingClient& client, SessionHandOver& handOver, QString childName,
                                    QString lockPin, QString uniqueDeviceId, QString deviceName,
                                    std::function<void(const ChildPairingCode&)> showCode)
{
    // lockPinRule returns the reason for a refusal, so a value means a bad PIN: "123456", a rising
    // run, ends here.
    if (lockPinRule(lockPin))
        co_return RedeemStep::of(RedeemStep::Kind::failed);
    const std::optional<ChildPairingCode> code = co_await client.requestCode(childName, lockPin, uniqueDeviceId);
    if (!code)
        co_return RedeemStep::of(RedeemStep::Kind::failed);
    if (showCode)
        showCode(*code);
    const RedeemStep step = co_await client.waitForApproval(*code, uniqueDeviceId, deviceName);
    // The order of the && matters: the session is set only for `paired`, so it must not be
    // dereferenced for another outcome.
    if (step.kind == RedeemStep::Kind::paired && !handOver.adopt(step.session->handOver()))
        co_return RedeemStep::of(RedeemStep::Kind::failed);
    co_return step;
}
