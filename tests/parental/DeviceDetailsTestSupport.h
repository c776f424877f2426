#pragma once

#include "backend/GraphQLError.h"
#include "parental/ChildDeviceRepositoryProtocol.h"

#include <QCoro/QCoroSignal>
#include <QObject>

// Releases the answers a FakeChildDevices holds back.
class AnswerGate : public QObject {
    Q_OBJECT
public:
    void release() { emit released(); }
signals:
    void released();
};

// A child-device repository with scripted answers. Each call is recorded ("permissions:<id>",
// "devices", "triggerPermission:<id>", "triggerDns:<id>", "triggerApps:<id>") when it starts; while
// `hold` is set, answers wait for the gate.
class FakeChildDevices : public ChildDeviceRepositoryProtocol {
public:
    enum class Trigger { succeeds, refused, fails };

    std::optional<DevicePermissionStatus> status;
    bool permissionsFail = false;
    QList<ChildDevice> devices;
    bool devicesFail = false;
    Trigger permissionTrigger = Trigger::succeeds;
    Trigger dnsTrigger = Trigger::succeeds;
    Trigger appsTrigger = Trigger::succeeds;
    bool hold = false;
    AnswerGate gate;
    QStringList calls;

    QCoro::Task<QStringList> fetchChildDeviceIds() override { co_return QStringList(); }

    QCoro::Task<QList<ChildDevice>> fetchChildDevices() override
    {
        calls << QStringLiteral("devices");
        co_await waitIfHeld();
        if (devicesFail)
            throw GraphQLError::graphQLError(QStringLiteral("Service unavailable"));
        co_return devices;
    }

    QCoro::Task<bool> triggerInstalledAppsSync(QString deviceId) override
    {
        return trigger(QStringLiteral("triggerApps:") + deviceId, appsTrigger);
    }
    QCoro::Task<bool> triggerPermissionSync(QString deviceId) override
    {
        return trigger(QStringLiteral("triggerPermission:") + deviceId, permissionTrigger);
    }
    QCoro::Task<bool> triggerDnsSync(QString deviceId) override
    {
        return trigger(QStringLiteral("triggerDns:") + deviceId, dnsTrigger);
    }
    QCoro::Task<void> triggerFullSync(QString) override { co_return; }
    QCoro::Task<QList<ChildDevice>> syncAndReload(QStringList) override { co_return QList<ChildDevice>(); }

    QCoro::Task<std::optional<DevicePermissionStatus>> fetchDevicePermissions(QString deviceId) override
    {
        calls << QStringLiteral("permissions:") + deviceId;
        co_await waitIfHeld();
        if (permissionsFail)
            throw GraphQLError::httpError(500);
        co_return status;
    }

private:
    QCoro::Task<void> waitIfHeld()
    {
        if (hold)
            co_await qCoro(&gate, &AnswerGate::released);
    }

    QCoro::Task<bool> trigger(QString call, Trigger outcome)
    {
        calls << call;
        co_await waitIfHeld();
        if (outcome == Trigger::fails)
            throw GraphQLError::unauthorized();
        co_return outcome == Trigger::succeeds;
    }
};

inline ChildDevice sampleDevice(QString id = QStringLiteral("dev-1"))
{
    ChildDevice device;
    device.id = std::move(id);
    device.uniqueDeviceId = QStringLiteral("a1b2c3d4-unique");
    device.deviceName = QStringLiteral("Pixel 8");
    device.deviceType = DeviceType::android;
    device.childUserId = QStringLiteral("child-1");
    device.childUserName = QStringLiteral("Lina");
    device.installedApps = {
        {QStringLiteral("com.android.settings"), QStringLiteral("Settings"), true},
        {QStringLiteral("org.chess.play"), QStringLiteral("chess"), false},
        {QStringLiteral("com.example.atlas"), QStringLiteral("Atlas"), false},
    };
    return device;
}

inline DevicePermissionStatus sampleStatus(QString deviceId = QStringLiteral("dev-1"))
{
    DevicePermissionStatus status;
    status.deviceId = std::move(deviceId);
    status.uniqueDeviceId = QStringLiteral("a1b2c3d4-unique");
    status.permissions = {
        {PermissionType::notification, PermissionGrantStatus::granted, true, std::nullopt},
        {PermissionType::overlay, PermissionGrantStatus::denied, false, QStringLiteral("Needed for the block screen")},
        {PermissionType::admin, PermissionGrantStatus::unknown, true, std::nullopt},
    };
    status.lastUpdated = QStringLiteral("2026-03-04T10:15:30.250Z");
    return status;
}
