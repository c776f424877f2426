#pragma once

#include "parental/ChildDeviceRepositoryProtocol.h"
#include "parental/ParentalWire.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class GraphQLClient;

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// The supervised children's devices on the account service: their ids, their records (the last list
// fetched is kept in the user defaults, so the screens show it at once on the next start), the three
// requests that ask a device to report afresh, and the devices' permission statuses. Every request goes
// through the GraphQL client and every error of it reaches the caller unchanged, except the per-device
// triggers of syncAndReload. Holds no state of its own besides the cache key; GUI thread (the client's).
class ChildDeviceRepository final : public ChildDeviceRepositoryProtocol {
public:
    // The documents, sent exactly as they are.
    static const QString getChildDeviceIdsQuery;
    static const QString getChildDevicesQuery;
    static const QString getChildDevicesWithPermissionsQuery;
    static const QString triggerInstalledAppsSyncMutation;
    static const QString triggerPermissionSyncMutation;
    static const QString triggerDnsSyncMutation;

    // The user-defaults key of the cached device list, and the prefix of each device's cached permission
    // status (followed by the device's id). The session removes both when it ends.
    static constexpr const char* defaultDevicesCacheKey = "cached_child_devices";
    static constexpr const char* permissionsCachePrefix = "cached_permissions_";
    // How long syncAndReload lets the devices answer before it reads the list again.
    static constexpr std::chrono::seconds reloadPause{2};

    // `defaults` is the standard user defaults; `clock` times the reload pause.
    ChildDeviceRepository(GraphQLClient& client, platform::Defaults& defaults, platform::Clock& clock,
                          QString devicesCache = QString::fromLatin1(defaultDevicesCacheKey));

    // Answers the signed-in account (none while signed out). With it, a fetched list is cached only when
    // the same account is signed in before and after the request, so a list that arrives after a sign-out
    // or a change of account is never stored for the next one. Without it, every fetched list is cached.
    using SignedInAccount = std::function<std::optional<QString>()>;
    void setSignedInAccount(SignedInAccount signedInAccount) { m_signedInAccount = std::move(signedInAccount); }

    // The composition root's instance (nullptr until it installs one).
    static ChildDeviceRepository* shared();
    static void setShared(ChildDeviceRepository* instance);

    // Prints the number of ids; reads and writes no cache.
    QCoro::Task<QStringList> fetchChildDeviceIds() override;
    // Writes the fetched list (also an empty one, as "[]") to the cache, then prints its size. A failed
    // fetch leaves the cache as it was.
    QCoro::Task<QList<ChildDevice>> fetchChildDevices() override;
    // Each answers the `success` of the answer's member named after it; false when that member is null.
    QCoro::Task<bool> triggerInstalledAppsSync(QString deviceId) override;
    QCoro::Task<bool> triggerPermissionSync(QString deviceId) override;
    QCoro::Task<bool> triggerDnsSync(QString deviceId) override;
    // The permission, DNS and apps triggers at once, judged in that order: the first error in that order
    // is thrown (the other answers are awaited and dropped); otherwise one line with the three results.
    QCoro::Task<void> triggerFullSync(QString deviceId) override;
    // No ids: an empty list, nothing sent, the cache untouched. Otherwise every device's full sync at once
    // (their errors dropped), a pause of reloadPause on the clock, then fetchChildDevices.
    QCoro::Task<QList<ChildDevice>> syncAndReload(QStringList deviceIds) override;
    // The status of `deviceId` among every supervised device's; none when the answer holds none for it.
    // Prints the number of statuses; writes no cache (see cachePermissionStatus).
    QCoro::Task<std::optional<DevicePermissionStatus>> fetchDevicePermissions(QString deviceId) override;

    std::optional<QString> devicesCacheKey() const override { return m_devicesCache; }

    // The cache writers: the JSON bytes under the key, replacing what was there.
    void saveDevicesCache(const QList<ChildDevice>& devices);
    void cachePermissionStatus(const QString& deviceId, const DevicePermissionStatus& status);
    static QString permissionsCacheKey(const QString& deviceId);

    // The cache readers: none when the key is absent or does not decode.
    static std::optional<QList<ChildDevice>> readCachedChildDevices(const platform::Defaults& defaults,
                                                                   const QString& key);
    static std::optional<DevicePermissionStatus> readCachedPermissionStatus(const platform::Defaults& defaults,
                                                                          const QString& deviceId);

private:
    using ResultMember = std::optional<SyncResultResponse> SyncMutationResponse::*;
    QCoro::Task<bool> trigger(QString mutation, QString deviceId, ResultMember member);

    GraphQLClient& m_client;
    platform::Defaults& m_defaults;
    platform::Clock& m_clock;
    const QString m_devicesCache;
    SignedInAccount m_signedInAccount;
};
