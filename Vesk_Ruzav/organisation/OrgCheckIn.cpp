#include "organisation/OrgCheckIn.h"

#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/JsonDecodingError.h"
#include "backend/RestrictionRepository.h"
#include "backend/RestrictionWire.h"
#include "blocking/OrgPolicy.h"
#include "platform/ClockSleep.h"
#include "organisation/OrgQueries.h"
#include "organisation/OrgRestrictionCache.h"
#include "organisation/OrgStatusReports.h"
#include "organisation/OrgUploads.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString deviceNotFound = QStringLiteral("Device not found for this user");

// The decoded check-in answer: the payload's members, each absent when missing or null. Throws
// JsonDecodingError when a member has another type.
struct CheckInPayload {
    std::optional<qint64> restrictionsRev;
    std::optional<QString> dnsProfile;
};

CheckInPayload decodeCheckIn(const QJsonValue& data)
{
    CheckInPayload payload;
    const QJsonValue member = data.toObject().value(QLatin1String("orgDeviceCheckIn"));
    if (member.isNull() || member.isUndefined())
        return payload;
    if (!member.isObject())
        throw JsonDecodingError(QStringLiteral("orgDeviceCheckIn is not an object"));
    const QJsonObject object = member.toObject();
    const QJsonValue rev = object.value(QLatin1String("restrictionsRev"));
    if (rev.isDouble()) {
        // toInteger answers its default for a fraction or a number beyond 64 bits: two different defaults
        // give two different answers.
        if (rev.toInteger(0) != rev.toInteger(1))
            throw JsonDecodingError(QStringLiteral("restrictionsRev is not an integer"));
        payload.restrictionsRev = rev.toInteger();
    } else if (!rev.isNull() && !rev.isUndefined()) {
        throw JsonDecodingError(QStringLiteral("restrictionsRev is not a number"));
    }
    const QJsonValue profile = object.value(QLatin1String("dnsProfile"));
    if (profile.isString())
        payload.dnsProfile = profile.toString();
    else if (!profile.isNull() && !profile.isUndefined())
        throw JsonDecodingError(QStringLiteral("dnsProfile is not a text"));
    return payload;
}

// The organisation's name in the identity answer; none when absent or not a text.
std::optional<QString> organisationName(const QJsonValue& data)
{
    const QJsonValue name = data.toObject()
                                .value(QLatin1String("me"))
                                .toObject()
                                .value(QLatin1String("managedByOrg"))
                                .toObject()
                                .value(QLatin1String("name"));
    return name.isString() ? std::optional<QString>(name.toString()) : std::nullopt;
}

QJsonObject checkInVariables(const QString& uniqueDeviceId, const QJsonObject& client)
{
    QJsonObject variables;
    variables.insert(QStringLiteral("uniqueDeviceId"), uniqueDeviceId);
    variables.insert(QStringLiteral("client"), client);
    return variables;
}

QString textOrZero(const QVariantMap& info, const char* key)
{
    const QVariant value = info.value(QLatin1String(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("0");
}

} // namespace

OrgCheckIn::OrgCheckIn(OrgSyncContext context, Hooks hooks, OrgUploads& uploads, OrgStatusReports& reports,
                       OrgRestrictionCache& cache, platform::NotificationCenter& defaultCenter, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_hooks(std::move(hooks))
    , m_uploads(uploads)
    , m_reports(reports)
    , m_cache(cache)
    , m_defaultCenter(defaultCenter)
{
}

OrgCheckIn::~OrgCheckIn()
{
    if (OrgCheckInLink::shared() == this)
        OrgCheckInLink::setShared(nullptr);
}

// MARK: - Timer and start

void OrgCheckIn::start()
{
    if (m_context.role() == DeviceRole::personal || m_timer)
        return;
    if (!m_context.hasSession())
        return;
    armTimer(true);
    m_activationObserver = m_defaultCenter.addObserver(
        QString::fromLatin1(platform::application_notification::didBecomeActive),
        [self = QPointer<OrgCheckIn>(this)](const platform::Notification&) {
            if (self)
                self->applicationDidBecomeActive();
        });
    tick(true);
}

bool OrgCheckIn::hasFleetProfile() const
{
    const std::optional<QString> profile = m_context.defaults.string(QLatin1String(OrgDnsLevel::fleetProfileKey));
    return profile && !profile->isEmpty();
}

std::chrono::seconds OrgCheckIn::checkInInterval() const
{
    if (m_context.role() == DeviceRole::fleet && !hasFleetProfile() && m_fastPollsRemaining > 0)
        return fastPollInterval;
    return routineInterval;
}

void OrgCheckIn::armTimer(bool forced)
{
    m_timer.reset();
    if (forced)
        m_fastPollsRemaining = fastPolls;
    m_armedInterval = checkInInterval();
    platform::Duration delay;
    if (m_armedInterval == fastPollInterval) {
        --m_fastPollsRemaining;
        delay = fastPollInterval;
    } else {
        const double jitter = m_context.uniform(-jitterSeconds, jitterSeconds);
        delay = platform::Duration(std::chrono::milliseconds(m_armedInterval).count() + std::llround(jitter * 1000));
    }
    m_timer = m_context.clock.singleShot(delay, [this] { timerFired(); });
}

std::optional<QDateTime> OrgCheckIn::timerFireDate() const
{
    return m_timer ? m_timer->fireDate() : std::nullopt;
}

void OrgCheckIn::timerFired()
{
    timerTick();
}

QCoro::Task<> OrgCheckIn::timerTick()
{
    QPointer<OrgCheckIn> self(this);
    co_await tick(false);
    if (self && self->m_timer)
        self->armTimer(false);
}

void OrgCheckIn::applicationDidBecomeActive()
{
    // The running tick may have checked in before the activation: one more follows when it ends.
    if (m_ticking) {
        m_activationWaiting = true;
        return;
    }
    const platform::Duration now = m_context.clock.elapsed();
    if (m_lastActivationTick && now - *m_lastActivationTick < activationThrottle)
        return;
    m_lastActivationTick = now;
    tick(true);
}

// MARK: - OrgCheckInLink

void OrgCheckIn::requestForcedTick()
{
    forcedTickWhenIdle();
}

void OrgCheckIn::requestForcedTick(std::function<void()> finished)
{
    forcedTickWhenIdle(std::move(finished));
}

QCoro::Task<> OrgCheckIn::forcedTickWhenIdle(std::function<void()> finished)
{
    QPointer<OrgCheckIn> self(this);
    while (self && self->m_ticking)
        co_await ClockSleep(m_context.clock, busyPoll, ClockSleep::continuous);
    if (self)
        co_await self->tick(true);
    if (finished)
        finished();
}

void OrgCheckIn::reportStatus(bool forced)
{
    m_reports.start(forced);
}

// MARK: - Tick

std::optional<OrgCheckIn::PullReason> OrgCheckIn::restrictionPullReason(bool forced, CheckInOutcome outcome,
                                                                        std::optional<qint64> storedRevision)
{
    if (forced)
        return PullReason::forced;
    switch (outcome.kind) {
    case CheckInOutcome::Kind::skipped:
        return std::nullopt;
    case CheckInOutcome::Kind::noRevision:
        return PullReason::noRevision;
    case CheckInOutcome::Kind::revision:
        if (storedRevision == outcome.revision)
            return std::nullopt;
        return PullReason::changed;
    }
    return std::nullopt;
}

void OrgCheckIn::endTick()
{
    m_ticking = false;
    QPointer<OrgCheckIn> self(this);
    emit tickFinished();
    if (self && std::exchange(m_activationWaiting, false))
        applicationDidBecomeActive();
}

QCoro::Task<> OrgCheckIn::tick(bool forced)
{
    if (m_context.role() == DeviceRole::personal)
        co_return;
    if (!m_context.hasSession())
        co_return;
    if (m_ticking)
        co_return;
    m_ticking = true;
    QPointer<OrgCheckIn> self(this);

    if (m_hooks.refreshIfNeeded) {
        try {
            co_await m_hooks.refreshIfNeeded();
        } catch (...) {
        }
        if (!self)
            co_return;
    }
    const CheckInOutcome outcome = co_await checkIn(forced);
    if (!self)
        co_return;
    if (m_context.role() == DeviceRole::personal || !m_context.hasAccessToken()) {
        endTick();
        co_return;
    }
    co_await syncIdentity();
    if (!self)
        co_return;
    co_await m_uploads.uploadInstalledApps(forced);
    if (!self)
        co_return;
    co_await m_uploads.uploadUsage(forced);
    if (!self)
        co_return;
    if (m_hooks.recheckAccessibility)
        m_hooks.recheckAccessibility();
    m_reports.start(false);

    const QVariant stored = m_context.defaults.value(QLatin1String(lastRestrictionsRevKey));
    std::optional<qint64> storedRevision;
    if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong)
        storedRevision = stored.toLongLong();
    if (restrictionPullReason(forced, outcome, storedRevision)) {
        const bool reached = co_await pullRestrictions();
        if (!self)
            co_return;
        if (reached && outcome.kind == CheckInOutcome::Kind::revision)
            m_context.defaults.set(QLatin1String(lastRestrictionsRevKey), outcome.revision);
    }
    m_lastSyncedAt = m_context.clock.now();
    endTick();
}

QCoro::Task<OrgCheckIn::CheckInOutcome> OrgCheckIn::checkIn(bool forced)
{
    const QDateTime now = m_context.clock.now();
    if (!forced && m_lastCheckIn) {
        const qint64 limit = std::chrono::milliseconds(std::min(m_armedInterval, checkInThrottle)).count();
        const qint64 since = m_lastCheckIn->msecsTo(now);
        if (since < 0 || since < limit)
            co_return CheckInOutcome::skipped();
    }

    QPointer<OrgCheckIn> self(this);
    std::exception_ptr failure;
    CheckInPayload payload;
    try {
        const QString deviceId = m_hooks.uniqueDeviceId ? m_hooks.uniqueDeviceId() : QString();
        const QJsonObject client = m_hooks.client ? m_hooks.client() : QJsonObject();
        const QJsonValue data = co_await m_context.client.execute<QJsonValue>(
            QString::fromLatin1(OrgQueries::checkIn), checkInVariables(deviceId, client));
        payload = decodeCheckIn(data);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return CheckInOutcome::noRevision();

    if (failure) {
        bool revoked = false;
        bool notFound = false;
        try {
            std::rethrow_exception(failure);
        } catch (const GraphQLError& error) {
            revoked = error.kind() == GraphQLError::Kind::deviceRevoked;
            notFound = error.kind() == GraphQLError::Kind::graphQLError && error.message() == deviceNotFound;
        } catch (...) {
        }
        if (revoked) {
            if (m_hooks.deviceRevoked)
                m_hooks.deviceRevoked();
        } else if (notFound && m_context.role() == DeviceRole::familyChild && m_hooks.refresh) {
            try {
                co_await m_hooks.refresh();
            } catch (...) {
            }
        }
        co_return CheckInOutcome::noRevision();
    }

    m_lastCheckIn = m_context.clock.now();
    OrgDnsLevel::setFleetProfile(m_context.defaults, payload.dnsProfile);
    if (m_hooks.applyDnsProfile) {
        try {
            co_await m_hooks.applyDnsProfile(payload.dnsProfile);
        } catch (...) {
        }
    }
    co_return payload.restrictionsRev ? CheckInOutcome::of(*payload.restrictionsRev) : CheckInOutcome::noRevision();
}

QCoro::Task<> OrgCheckIn::syncIdentity()
{
    if (m_context.role() != DeviceRole::fleet)
        co_return;
    const std::optional<QString> stored = m_context.defaults.string(QLatin1String(managedOrgNameKey));
    const std::optional<QDateTime> last = m_context.defaults.date(QLatin1String(lastIdentitySyncKey));
    if (stored && !stored->trimmed().isEmpty() && last) {
        const qint64 since = last->msecsTo(m_context.clock.now());
        if (since < std::chrono::milliseconds(identityLifetime).count())
            co_return;
    }
    QPointer<OrgCheckIn> self(this);
    std::optional<QString> name;
    try {
        const QJsonValue data = co_await m_context.client.execute<QJsonValue>(QString::fromLatin1(OrgQueries::identity));
        name = organisationName(data);
    } catch (...) {
        co_return;
    }
    if (!self || !name || name->trimmed().isEmpty())
        co_return;
    m_context.defaults.set(QLatin1String(managedOrgNameKey), *name);
    m_context.defaults.set(QLatin1String(lastIdentitySyncKey), m_context.clock.now());
}

QCoro::Task<bool> OrgCheckIn::pullRestrictions()
{
    const std::optional<QString> recordId = m_context.deviceRecordId();
    if (!recordId)
        co_return false;
    QPointer<OrgCheckIn> self(this);
    std::optional<QList<Restriction>> restrictions;
    try {
        restrictions = co_await RestrictionRepository::readDeviceRestrictions(m_context.client, *recordId);
    } catch (...) {
        co_return false;
    }
    if (!self || !restrictions)
        co_return false;
    m_cache.apply(*restrictions);
    ++m_successfulPulls;
    emit restrictionsPulled();
    co_return true;
}

// MARK: - Client description

QJsonObject OrgCheckIn::clientInfo(const QVariantMap& infoDictionary, const QString& osVersion,
                                  const QString& deviceModel, const QString& timeZoneId)
{
    const QString appVersion = QStringLiteral("%1 (%2)").arg(textOrZero(infoDictionary, "CFBundleShortVersionString"),
                                                             textOrZero(infoDictionary, "CFBundleVersion"));
    return QJsonObject{{"appVersion", appVersion},
                       {"osVersion", osVersion},
                       {"deviceModel", deviceModel},
                       {"timezone", timeZoneId}};
}

QString OrgCheckIn::machineModel()
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Mac");
    const QByteArray bytes = file.read(256);
    const QString model = QString::fromUtf8(bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'))).trimmed();
    return model.isEmpty() ? QStringLiteral("Mac") : model;
}
