#pragma once

// The managed-devices service in memory: one stored record per device id; a policy write for an unknown
// device answers `missing`, one with another revision than the stored one answers `stale`, and one that
// goes through stores the policy, raises the revision and answers the record. Every call is recorded.
//
// Scripting: `script(operation, kind)` makes the next call of "fetchDevice" or "updatePolicy" answer that
// kind without its work; `everyFetch` makes every read answer that kind; `hold(operation)` makes the next
// call of "accessToken", "fetchDevice" or "updatePolicy" wait until `release(operation)`; with a clock,
// every read waits `fetchDelay` on it.

#include "managed/ManagedDeviceService.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"

#include <QHash>
#include <QQueue>
#include <QStringList>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

class InMemoryManagedDevices : public ManagedDeviceService {
public:
    using Kind = Answer::Kind;

    // The signed-in parent's token; none: signed out.
    std::optional<QString> token = QStringLiteral("parent-token");
    QHash<QString, ManagedDevice> devices;
    // "token", "get <id>", "put <id> <rev>", "locations <id>", "locate <id>".
    QStringList calls;
    std::optional<Kind> everyFetch;
    platform::Clock* clock = nullptr;
    std::chrono::milliseconds fetchDelay{0};

    // An enrolled phone with a medium level and empty lists at revision `rev`.
    static ManagedDevice phone(qint64 rev = 1)
    {
        ManagedDevice device;
        device.state = QStringLiteral("enrolled");
        ManagedDevice::Policy policy;
        policy.level = QStringLiteral("medium");
        device.policy = policy;
        device.policyRev = rev;
        return device;
    }

    void script(const QString& operation, Kind kind) { m_scripts[operation].enqueue(kind); }
    void hold(const QString& operation) { m_pendingHolds[operation] += 1; }
    // Lets the oldest held call of the operation go on; false when none waits.
    bool release(const QString& operation)
    {
        auto it = m_held.find(operation);
        if (it == m_held.end() || it->isEmpty())
            return false;
        const std::shared_ptr<Gate> gate = it->takeFirst();
        for (std::coroutine_handle<> caller : gate->waiting)
            caller.resume();
        return true;
    }
    int count(const QString& operation) const
    {
        int n = 0;
        for (const QString& call : calls)
            n += call.section(QLatin1Char(' '), 0, 0) == operation ? 1 : 0;
        return n;
    }

    QCoro::Task<std::optional<QString>> accessToken() override
    {
        calls << QStringLiteral("token");
        co_await waitIfHeld(QStringLiteral("accessToken"));
        co_return token;
    }

    QCoro::Task<Answer> fetchDevice(QString deviceId, QString) override
    {
        calls << QStringLiteral("get ") + deviceId;
        co_await waitIfHeld(QStringLiteral("fetchDevice"));
        if (clock)
            co_await ClockSleep(*clock, fetchDelay);
        if (const std::optional<Kind> kind = scripted(QStringLiteral("fetchDevice")))
            co_return Answer::of(*kind);
        if (everyFetch)
            co_return Answer::of(*everyFetch);
        if (!devices.contains(deviceId))
            co_return Answer::of(Kind::missing);
        co_return Answer::ok(devices.value(deviceId));
    }

    QCoro::Task<Answer> updatePolicy(QString deviceId, QString, ManagedDevice::Policy policy, qint64 rev) override
    {
        calls << QStringLiteral("put %1 %2").arg(deviceId).arg(rev);
        co_await waitIfHeld(QStringLiteral("updatePolicy"));
        if (const std::optional<Kind> kind = scripted(QStringLiteral("updatePolicy")))
            co_return Answer::of(*kind);
        auto it = devices.find(deviceId);
        if (it == devices.end())
            co_return Answer::of(Kind::missing);
        if (it->policyRev != rev)
            co_return Answer::of(Kind::stale);
        it->policy = policy;
        it->policyRev = rev + 1;
        co_return Answer::ok(*it);
    }

    QCoro::Task<std::optional<QList<ManagedDevice::Point>>> fetchLocations(QString deviceId, QString, QDateTime,
                                                                           QDateTime) override
    {
        calls << QStringLiteral("locations ") + deviceId;
        co_return QList<ManagedDevice::Point>();
    }

    QCoro::Task<LocateResult> requestLocate(QString deviceId, QString) override
    {
        calls << QStringLiteral("locate ") + deviceId;
        co_return LocateResult{LocateResult::Kind::failed, 0};
    }

private:
    struct Gate {
        std::vector<std::coroutine_handle<>> waiting;
    };
    struct GateAwaiter {
        Gate* gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> caller) { gate->waiting.push_back(caller); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<void> waitIfHeld(const QString& operation)
    {
        if (m_pendingHolds.value(operation) == 0)
            co_return;
        m_pendingHolds[operation] -= 1;
        auto gate = std::make_shared<Gate>();
        m_held[operation] << gate;
        co_await GateAwaiter{gate.get()};
    }

    std::optional<Kind> scripted(const QString& operation)
    {
        auto it = m_scripts.find(operation);
        if (it == m_scripts.end() || it->isEmpty())
            return std::nullopt;
        return it->dequeue();
    }

    QHash<QString, QQueue<Kind>> m_scripts;
    QHash<QString, int> m_pendingHolds;
    QHash<QString, QList<std::shared_ptr<Gate>>> m_held;
};
