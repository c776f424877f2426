#pragma once

#include "backend/RestrictionRepository.h"
#include "managed/ManagedDeviceService.h"
#include "platform/ClockSleep.h"

#include <QList>

// The managed-devices service in memory, for the location screen's tests: one phone's record, its whole
// location history (each read answers the points of the asked range, in stored order), the locate
// request's answer, and every call counted. Reads of the history answer after `delay` on the clock, so a
// test decides when an answer arrives by advancing it.
class LocationService : public ManagedDeviceService {
public:
    struct Read {
        QString deviceId;
        QString token;
        QDateTime from;
        QDateTime to;
    };

    explicit LocationService(platform::Clock& clock)
        : m_clock(clock)
    {
    }

    std::optional<QString> token = QStringLiteral("token-1");
    ManagedDevice device;
    QList<ManagedDevice::Point> history;
    bool readsFail = false;
    bool writesFail = false;
    platform::Duration delay{0};
    LocateResult locate = {LocateResult::Kind::asked, 0};

    QList<Read> reads;
    int deviceReads = 0;
    int locates = 0;
    QList<ManagedDevice::Policy> writes;

    // Copies: QCoro's co_return moves from a named member.
    QCoro::Task<std::optional<QString>> accessToken() override { co_return std::optional<QString>(token); }

    QCoro::Task<Answer> fetchDevice(QString, QString) override
    {
        ++deviceReads;
        co_return Answer::ok(device);
    }

    QCoro::Task<Answer> updatePolicy(QString, QString, ManagedDevice::Policy policy, qint64 rev) override
    {
        writes.append(policy);
        if (writesFail || rev != device.policyRev.value_or(-1))
            co_return Answer::of(writesFail ? Answer::Kind::failed : Answer::Kind::stale);
        device.policy = policy;
        device.policyRev = rev + 1;
        co_return Answer::ok(device);
    }

    QCoro::Task<std::optional<QList<ManagedDevice::Point>>> fetchLocations(QString deviceId, QString token,
                                                                           QDateTime from, QDateTime to) override
    {
        reads.append({deviceId, token, from, to});
        co_await ClockSleep(m_clock, delay);
        if (readsFail)
            co_return std::nullopt;
        QList<ManagedDevice::Point> found;
        for (const ManagedDevice::Point& point : history) {
            if (point.t >= from.toSecsSinceEpoch() && point.t < to.toSecsSinceEpoch())
                found.append(point);
        }
        co_return found;
    }

    QCoro::Task<LocateResult> requestLocate(QString, QString) override
    {
        ++locates;
        co_return LocateResult(locate);
    }

private:
    platform::Clock& m_clock;
};

// The child's restrictions, which the location screen never touches: empty, and every write refused.
class NoRestrictions : public RestrictionRepositoryProtocol {
public:
    QCoro::Task<QList<Restriction>> fetchRestrictions(QString) override { co_return QList<Restriction>(); }
    QCoro::Task<bool> toggleFeature(QStringList, QString, bool) override { co_return false; }
    QCoro::Task<bool> toggleAppBlocking(QStringList, FeatureConfig, bool) override { co_return false; }
    QCoro::Task<bool> setFeatureEnabled(QStringList, QString, bool, std::optional<QList<RestrictedItemInput>>) override
    {
        co_return false;
    }
    QCoro::Task<bool> addBlockedUrl(QStringList, QString) override { co_return false; }
    QCoro::Task<bool> updateRestrictionItems(QStringList, QString, std::optional<bool>, RestrictionEdit) override
    {
        co_return false;
    }
};
