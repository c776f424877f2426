#pragma once

#include "parental/ChildDevice.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the parental view models ask of the child-device repository. ChildDeviceRepository is the one
// real implementation (over the account service, caching its list in the user defaults); tests give
// their own. Every operation may throw the GraphQL client's errors.
class ChildDeviceRepositoryProtocol {
public:
    virtual ~ChildDeviceRepositoryProtocol() = default;

    // The ids of the supervised children's devices (accepted supervisions only), in answer order.
    virtual QCoro::Task<QStringList> fetchChildDeviceIds() = 0;
    // The supervised children's devices; the real repository also rewrites its cached list.
    virtual QCoro::Task<QList<ChildDevice>> fetchChildDevices() = 0;
    virtual QCoro::Task<bool> triggerInstalledAppsSync(QString deviceId) = 0;
    virtual QCoro::Task<bool> triggerPermissionSync(QString deviceId) = 0;
    virtual QCoro::Task<bool> triggerDnsSync(QString deviceId) = 0;
    virtual QCoro::Task<void> triggerFullSync(QString deviceId) = 0;
    // Asks every device to report afresh, pauses, then fetches the device list.
    virtual QCoro::Task<QList<ChildDevice>> syncAndReload(QStringList deviceIds) = 0;
    virtual QCoro::Task<std::optional<DevicePermissionStatus>> fetchDevicePermissions(QString deviceId) = 0;

    // The user-defaults key of the cached device list; none for a repository that keeps no cache (the
    // list view model then skips the cache and the new-device wait).
    virtual std::optional<QString> devicesCacheKey() const { return std::nullopt; }
};
