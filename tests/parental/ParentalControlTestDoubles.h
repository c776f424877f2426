#pragma once

#include "platform/ClockSleep.h"

// Test doubles of what the parental screen works with: the account manager signed in or not, a child-device
// repository whose answers the test scripts (and may hold back on the manual clock), and a restriction
// repository that counts the reads of each device.

#include "backend/RestrictionRepository.h"
#include "parental/ChildDevice.h"
#include "parental/ChildDeviceRepositoryProtocol.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Platform.h"
#include "session/VeskIdManager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSet>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

// The scheme of the application's return addresses, as the browser flows are given it.
inline const QString scheme = QStringLiteral("com.quorle.veskruzav");

// The account manager as the parental screens see it: signed in or not.
class SignInState : public VeskIdManager {
public:
    explicit SignInState(platform::Platform& platform, bool signedIn = true)
        : VeskIdManager(Services{&platform.keychain(), &platform.standardDefaults(), &platform.clock()})
        , signedIn(signedIn)
    {
    }
    bool isAuthenticated() const override { return signedIn; }
    void setSignedIn(bool value)
    {
        signedIn = value;
        emit authStateChanged();
    }
    bool signedIn;
};


inline ChildDevice childDevice(const QString& id, const QString& child, DeviceType type = DeviceType::android)
{
    ChildDevice device;
    device.id = id;
    device.uniqueDeviceId = QStringLiteral("unique-") + id;
    device.deviceName = child + QStringLiteral("'s ") + (type == DeviceType::ios ? QStringLiteral("iPhone")
                                                                                   : QStringLiteral("Phone"));
    device.deviceType = type;
    device.childUserId = QStringLiteral("user-") + id;
    device.childUserName = child;
    return device;
}

inline void writeCachedDevices(platform::Defaults& defaults, const QList<ChildDevice>& devices)
{
    defaults.set(QString::fromLatin1(VeskIdManager::cachedChildDevicesKey),
                 QJsonDocument(ChildDevice::listToJson(devices)).toJson(QJsonDocument::Compact));
}

// A child-device repository over a list the test sets. Each answer comes `delay` after the call on the
// clock (at once for zero). `idsAnswer` (when set) answers the id query instead of the list's ids and may
// throw; `reloadError` makes the device reload throw.
class FakeChildDeviceRepository : public ChildDeviceRepositoryProtocol {
public:
    explicit FakeChildDeviceRepository(platform::Clock& clock,
                                       std::optional<QString> cacheKey = QString::fromLatin1(
                                           VeskIdManager::cachedChildDevicesKey))
        : m_clock(clock)
        , m_cacheKey(std::move(cacheKey))
    {
    }

    QCoro::Task<QStringList> fetchChildDeviceIds() override
    {
        idFetchTimes << m_clock.now();
        const int call = idFetchTimes.size();
        co_await ClockSleep(m_clock, delay);
        if (idsAnswer)
            co_return idsAnswer(call);
        QStringList ids;
        for (const ChildDevice& device : devices)
            ids << device.id;
        co_return ids;
    }
    // QCoro's co_return moves from what it is given: answer copies of the list.
    QCoro::Task<QList<ChildDevice>> fetchChildDevices() override { co_return QList<ChildDevice>(devices); }
    QCoro::Task<bool> triggerInstalledAppsSync(QString) override { co_return true; }
    QCoro::Task<bool> triggerPermissionSync(QString) override { co_return true; }
    QCoro::Task<bool> triggerDnsSync(QString) override { co_return true; }
    QCoro::Task<void> triggerFullSync(QString) override { co_return; }
    QCoro::Task<QList<ChildDevice>> syncAndReload(QStringList ids) override
    {
        reloadTimes << m_clock.now();
        reloadedIds << ids;
        co_await ClockSleep(m_clock, delay);
        if (reloadError)
            std::rethrow_exception(reloadError);
        co_return QList<ChildDevice>(devices);
    }
    QCoro::Task<std::optional<DevicePermissionStatus>> fetchDevicePermissions(QString) override
    {
        co_return std::nullopt;
    }
    std::optional<QString> devicesCacheKey() const override { return m_cacheKey; }

    QList<ChildDevice> devices;
    std::function<QStringList(int call)> idsAnswer;
    std::exception_ptr reloadError;
    platform::Duration delay{0};
    QList<QDateTime> idFetchTimes;
    QList<QDateTime> reloadTimes;
    QList<QStringList> reloadedIds;

private:
    platform::Clock& m_clock;
    std::optional<QString> m_cacheKey;
};

// A restriction repository without restrictions that counts the reads of each device (answered `delay`
// later on the clock; a device in `failing` fails) and accepts every write.
class CountingRestrictionRepository : public RestrictionRepositoryProtocol {
public:
    explicit CountingRestrictionRepository(platform::Clock& clock)
        : m_clock(clock)
    {
    }
    QCoro::Task<QList<Restriction>> fetchRestrictions(QString deviceId) override
    {
        reads << deviceId;
        co_await ClockSleep(m_clock, delay);
        if (failing.contains(deviceId))
            throw std::runtime_error("restrictions unavailable");
        co_return QList<Restriction>();
    }
    QCoro::Task<bool> toggleFeature(QStringList, QString, bool) override { co_return true; }
    QCoro::Task<bool> toggleAppBlocking(QStringList, FeatureConfig, bool) override { co_return true; }
    QCoro::Task<bool> setFeatureEnabled(QStringList, QString, bool, std::optional<QList<RestrictedItemInput>>) override
    {
        co_return true;
    }
    QCoro::Task<bool> addBlockedUrl(QStringList, QString) override { co_return true; }
    QCoro::Task<bool> updateRestrictionItems(QStringList, QString, std::optional<bool>, RestrictionEdit) override
    {
        co_return true;
    }

    QStringList reads;
    QSet<QString> failing;
    platform::Duration delay{0};

private:
    platform::Clock& m_clock;
};

// Runs what is queued on the GUI thread, including what that queues in turn.
inline void drainEvents()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}
