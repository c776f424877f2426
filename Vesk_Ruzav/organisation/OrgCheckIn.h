#pragma once

#include "account/OrgCheckInLink.h"
#include "organisation/OrgSyncContext.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class OrgRestrictionCache;
class OrgStatusReports;
class OrgUploads;

// The check-in cycle of a managed Mac (fleet or family child; a personal Mac runs none): each tick
// refreshes the session when it is about to expire, checks in (which hands the organisation's DNS profile
// to Safe Internet), refreshes the organisation's name on a fleet Mac, runs the uploads, starts the status
// reports and downloads the device's restrictions into the restriction cache when their revision changed.
//
// Ticks run on a one-shot timer of 300 s ± 60 s re-armed after each of its ticks (15 s, at most 8 times
// after a forced arming, while a fleet Mac has no DNS profile), on an activation of the application (at
// most one such tick in 30 s; an activation while a tick runs gets its tick when that one ends), and on
// demand. One tick at a time: a tick asked for while one runs is dropped; requestForcedTick waits for the
// running one first. The restrictions are read whole, page by page, as the restriction repository reads
// them. The timers are the clock's, so they fire in any event loop, a menu's nested one too. Nothing is
// logged or shown. GUI thread only.
class OrgCheckIn : public QObject, public OrgCheckInLink {
    Q_OBJECT

public:
    static constexpr const char* lastRestrictionsRevKey = "org_last_restrictions_rev"; // integer
    static constexpr const char* managedOrgNameKey = "vesk_id_managed_org_name";        // text
    static constexpr const char* lastIdentitySyncKey = "org_last_identity_sync";        // date

    static constexpr std::chrono::seconds routineInterval{300};
    static constexpr std::chrono::seconds fastPollInterval{15};
    static constexpr double jitterSeconds = 60;
    static constexpr int fastPolls = 8;
    static constexpr std::chrono::seconds checkInThrottle{30};
    static constexpr std::chrono::seconds activationThrottle{30};
    static constexpr std::chrono::seconds identityLifetime{86400};
    static constexpr std::chrono::milliseconds busyPoll{100};

    // What a check-in came to.
    struct CheckInOutcome {
        enum class Kind { skipped, noRevision, revision };
        Kind kind = Kind::noRevision;
        qint64 revision = 0;
        bool operator==(const CheckInOutcome&) const = default;
        static CheckInOutcome skipped() { return {Kind::skipped, 0}; }
        static CheckInOutcome noRevision() { return {Kind::noRevision, 0}; }
        static CheckInOutcome of(qint64 revision) { return {Kind::revision, revision}; }
    };
    // Why the restrictions are downloaded.
    enum class PullReason { forced, noRevision, changed };

    // The collaborators outside this area, as functions the composition root fills.
    struct Hooks {
        // RefreshCoordinator::refreshIfNeeded(now) and refresh(); their outcomes are not used.
        std::function<QCoro::Task<>()> refreshIfNeeded;
        std::function<QCoro::Task<>()> refresh;
        // This Mac's stable identifier (DeviceIdManager::deviceId); may throw.
        std::function<QString()> uniqueDeviceId;
        // The check-in's "client" object (see clientInfo).
        std::function<QJsonObject()> client;
        // Safe Internet applies the organisation's DNS level named by the profile (OrgDnsLevelApplier::apply).
        std::function<QCoro::Task<>(std::optional<QString> profile)> applyDnsProfile;
        // The service revoked this Mac (VeskIdManager::handleFleetDeviceRevoked).
        std::function<void()> deviceRevoked;
        // The accessibility permission is read again (setPermission with the current trust answer).
        std::function<void()> recheckAccessibility;
    };

    // `defaultCenter` carries the application's activation; the uploads, reports and cache are the
    // area's own objects.
    OrgCheckIn(OrgSyncContext context, Hooks hooks, OrgUploads& uploads, OrgStatusReports& reports,
               OrgRestrictionCache& cache, platform::NotificationCenter& defaultCenter, QObject* parent = nullptr);
    ~OrgCheckIn() override;

    // Begins the cycle on a managed Mac with a stored session: a forced arming, the activation observer
    // and a forced tick. Nothing once a timer exists.
    void start();
    // Replaces the pending timer; a forced arming grants 8 fast polls.
    void armTimer(bool forced);
    // The base interval of the next arming: 15 s during fast polls on a fleet Mac without a DNS profile,
    // else 300 s.
    std::chrono::seconds checkInInterval() const;

    // One cycle; returns at once on a personal Mac, without a session, or while another tick runs.
    QCoro::Task<> tick(bool forced);
    QCoro::Task<CheckInOutcome> checkIn(bool forced);
    QCoro::Task<> syncIdentity();
    // Whether the device's restrictions reached the cache.
    QCoro::Task<bool> pullRestrictions();
    static std::optional<PullReason> restrictionPullReason(bool forced, CheckInOutcome outcome,
                                                           std::optional<qint64> storedRevision);

    // OrgCheckInLink.
    bool isTicking() const override { return m_ticking; }
    void requestForcedTick() override;
    void requestForcedTick(std::function<void()> finished) override;
    void reportStatus(bool forced) override;

    // The check-in's "client" object from the main bundle's information dictionary, the operating
    // system's version, the machine's model and the time zone.
    static QJsonObject clientInfo(const QVariantMap& infoDictionary, const QString& osVersion,
                                  const QString& deviceModel, const QString& timeZoneId);
    // The machine's model name as the firmware gives it; "Mac" when there is none.
    static QString machineModel();

    bool hasTimer() const { return m_timer != nullptr; }
    std::optional<QDateTime> timerFireDate() const;
    std::chrono::seconds armedInterval() const { return m_armedInterval; }
    int fastPollsRemaining() const { return m_fastPollsRemaining; }
    std::optional<QDateTime> lastCheckIn() const { return m_lastCheckIn; }
    std::optional<QDateTime> lastSyncedAt() const { return m_lastSyncedAt; }
    // How many downloads reached the restriction cache since launch.
    int successfulPulls() const { return m_successfulPulls; }

signals:
    // A download reached the restriction cache.
    void restrictionsPulled();
    // A tick that ran has ended (whichever way).
    void tickFinished();

private:
    void timerFired();
    void applicationDidBecomeActive();
    QCoro::Task<> forcedTickWhenIdle(std::function<void()> finished = {});
    QCoro::Task<> timerTick();
    bool hasFleetProfile() const;
    void endTick();

    OrgSyncContext m_context;
    Hooks m_hooks;
    OrgUploads& m_uploads;
    OrgStatusReports& m_reports;
    OrgRestrictionCache& m_cache;
    platform::NotificationCenter& m_defaultCenter;

    std::unique_ptr<platform::Timer> m_timer;
    std::chrono::seconds m_armedInterval = routineInterval;
    int m_fastPollsRemaining = 0;
    std::optional<QDateTime> m_lastCheckIn;
    bool m_ticking = false;
    std::optional<platform::ObserverToken> m_activationObserver;
    std::optional<platform::Duration> m_lastActivationTick;
    // An activation came while a tick ran.
    bool m_activationWaiting = false;
    std::optional<QDateTime> m_lastSyncedAt;
    int m_successfulPulls = 0;
};
