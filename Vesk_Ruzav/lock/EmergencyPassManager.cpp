/*
 * Runs the emergency pass: the stored dates and the clock floor's reading become a decision, which
 * is carried over to the shared pass flag, the usage accrual and a policy notification. Claiming a
 * pass or redeeming a code saves dates and stops running blocks; the pass itself begins when
 * refresh reads those dates back. While a pass is active a repeating timer calls refresh, which
 * also notices its end. The policy notification triggers refresh too, so the flag is changed
 * before posting and the repeated refresh finds nothing left to switch.
 */
#include "lock/EmergencyPassManager.h"

#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/EmergencyClockFloor.h"
#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <cmath>

namespace {

EmergencyPassManager* sharedEmergencyPassManager = nullptr;

const QString policyChanged = QStringLiteral("veskBlockingPolicyChanged");

} // namespace

EmergencyPassManager::EmergencyPassManager(platform::Platform& platform, BlockingServices& blocking,
                                           BlockerEngine& engine, SessionControl& sessions,
                                           EmergencyClockFloor& clockFloor, std::function<bool()> isPersonal,
                                           QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_blocking(blocking)
    , m_engine(engine)
    , m_sessions(sessions)
    , m_floor(clockFloor)
    , m_isPersonal(std::move(isPersonal))
{
    // Decided before the observer exists, so state() has a decision from the start and a
    // notification posted here does not come back to this object.
    refresh();
    m_observer = m_platform.defaultCenter().addObserver(policyChanged, [this](const platform::Notification&) { refresh(); });
}

EmergencyPassManager::~EmergencyPassManager()
{
    if (sharedEmergencyPassManager == this)
        sharedEmergencyPassManager = nullptr;
}

EmergencyPassManager* EmergencyPassManager::shared() { return sharedEmergencyPassManager; }

void EmergencyPassManager::setShared(EmergencyPassManager* instance) { sharedEmergencyPassManager = instance; }

EmergencyPassManager::State EmergencyPassManager::state() const
{
    switch (m_decision.kind) {
    case EmergencyPass::Decision::Kind::active:
        return State::Active;
    case EmergencyPass::Decision::Kind::idle:
        return State::Idle;
    case EmergencyPass::Decision::Kind::unavailable:
        return State::Unavailable;
    }
    Q_UNREACHABLE();
}

bool EmergencyPassManager::endingSoon() const
{
    return m_decision.kind == EmergencyPass::Decision::Kind::active && m_decision.remaining <= endingSoonSeconds;
}

platform::Clock& EmergencyPassManager::clock() const { return m_platform.clock(); }

QString EmergencyPassManager::timeText(double seconds)
{
    // Rounded up, so a started second still shows: 0.4 gives "0:01" and 59.2 gives "1:00".
    // Negative and non-finite values give "0:00", and minutes are not split into hours: 3600 gives
    // "60:00".
    const qint64 whole = std::isfinite(seconds) ? qint64(std::ceil(std::max(seconds, 0.0))) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

void EmergencyPassManager::refresh()
{
    platform::Defaults& defaults = m_platform.standardDefaults();
    platform::Keychain& keychain = m_platform.keychain();
    const EmergencyClockFloor::Reading reading = m_floor.read();
    EmergencyPass::Dates dates = EmergencyPass::loadDates(defaults, keychain);
    // No pass is ever longer than one pass length of trusted time: an expiry further ahead ends one
    // pass length from the trusted time.
    const QDateTime latestEnd = reading.trusted.addSecs(EmergencyPass::passLength.count());
    if (dates.expiryAt && *dates.expiryAt > latestEnd) {
        // Written back as well as used, so the next refresh starts from the shortened end. With a
        // 60-minute pass, an expiry 90 minutes ahead becomes one 60 minutes ahead.
        EmergencyPass::save(latestEnd, EmergencyPass::Key::expiryAt, defaults, keychain);
        dates.expiryAt = latestEnd;
    }
    apply(EmergencyPass::decide(reading.now, reading.trusted, m_isPersonal(), dates, m_platform.clock().timeZone()));
}

void EmergencyPassManager::apply(const EmergencyPass::Decision& decision)
{
    EmergencyPass& flag = m_blocking.emergencyPass;
    const bool wasActive = flag.isActive();
    const bool changed = !(decision == m_decision);
    m_decision = decision;
    if (changed)
        emit decisionChanged();

    if (decision.kind != EmergencyPass::Decision::Kind::active) {
        m_timer.reset();
        if (wasActive) {
            // Cleared before the post below: the notification calls refresh on this object, which
            // must then see an inactive flag, or it would end the pass and post again.
            flag.setActive(false);
            EmergencyPass::save(std::nullopt, EmergencyPass::Key::expiryAt, m_platform.standardDefaults(),
                                m_platform.keychain());
            m_engine.setAccrualPaused(false);
            m_engine.flushUsage();
            postPolicyChanged();
        }
        return;
    }
    if (!wasActive) {
        flag.setActive(true);
        postPolicyChanged();
    }
    // A refresh triggered by the post above may already have made the timer.
    if (!m_timer)
        m_timer = m_platform.clock().repeating(tickInterval, [this] { refresh(); });
}

bool EmergencyPassManager::claim()
{
    if (m_decision.kind != EmergencyPass::Decision::Kind::idle || !m_decision.canClaim)
        return false;
    const EmergencyClockFloor::Reading reading = m_floor.read();
    EmergencyPass::save(reading.trusted, EmergencyPass::Key::lastClaimAt, m_platform.standardDefaults(),
                        m_platform.keychain());
    startPass(reading);
    return true;
}

EmergencyPassManager::RedeemResult EmergencyPassManager::redeemSupportCode(const QString& code)
{
    if (m_decision.kind == EmergencyPass::Decision::Kind::active)
        return RedeemResult::PassRunning;
    if (m_decision.kind == EmergencyPass::Decision::Kind::unavailable)
        return RedeemResult::PassUnavailable;
    // Comes before the code is looked at, so a try during a lockout is neither checked nor counted
    // as a further failure. An unset callback means no lockout.
    if (m_lockout.isLockedOut && m_lockout.isLockedOut())
        return RedeemResult::LockedOut;

    const EmergencyClockFloor::Reading reading = m_floor.read();
    const SupportCodeMatch match = m_supportCodeCheck ? m_supportCodeCheck(code, reading.trusted) : SupportCodeMatch::noMatch;
    // A neighbouring day's code also counts as a failure, though it is reported as expired.
    // Without a check callback every code that gets this far is invalid.
    if (match != SupportCodeMatch::today) {
        if (m_lockout.registerFailure)
            m_lockout.registerFailure();
        return match == SupportCodeMatch::neighbouringDay ? RedeemResult::Expired : RedeemResult::Invalid;
    }
    // Tested after the code, so a matching code that can no longer be redeemed gets this answer
    // and adds no failure.
    if (!m_decision.canRedeem)
        return RedeemResult::AlreadyUsedToday;
    EmergencyPass::save(reading.trusted, EmergencyPass::Key::lastRedemptionDate, m_platform.standardDefaults(),
                        m_platform.keychain());
    startPass(reading);
    if (m_supportCodeUsed)
        m_supportCodeUsed(code, reading.trusted);
    return RedeemResult::Success;
}

void EmergencyPassManager::startPass(const EmergencyClockFloor::Reading& reading)
{
    // The end is on the trusted time's line, so that setting the clock back during a pass claimed with
    // the clock ahead gives no second hour.
    EmergencyPass::save(reading.trusted.addSecs(EmergencyPass::passLength.count()), EmergencyPass::Key::expiryAt,
                        m_platform.standardDefaults(), m_platform.keychain());
    // Blocks are judged by `now`, while the end above uses the trusted time. The refresh comes
    // last: it turns the flag on and posts the change once the stops and skips are in place.
    stopScheduledBlocksForToday(reading.now);
    refresh();
}

void EmergencyPassManager::stopScheduledBlocksForToday(const QDateTime& now)
{
    ScheduleStore store(m_platform.standardDefaults(), m_platform.defaultCenter(), m_platform.clock(),
                        m_blocking.childBlocker);
    const QList<PCSchedule> schedules = store.schedules();
    for (const PCSchedule& schedule : schedules) {
        if (schedule.type != ScheduleType::instant)
            continue;
        // Read again by id, because the loop works on a list taken earlier; a schedule that is
        // gone by its turn is passed over.
        if (const std::optional<PCSchedule> stored = store.schedule(schedule.id))
            m_sessions.stopLoadedSession(*stored, store);
    }
    QSet<QString> stopped;
    const QTimeZone zone = m_platform.clock().timeZone();
    for (const PCSchedule& schedule : schedules) {
        // Only daily schedules active at `now` are marked; one that starts later is not.
        if (schedule.type == ScheduleType::daily && schedule.isActive(now, zone, m_blocking.emergencyPassSkips))
            stopped.insert(schedule.id);
    }
    m_blocking.emergencyPassSkips.mark(stopped, now);
    // Undone by setAccrualPaused(false) in apply when the pass ends.
    m_engine.pauseAccrual();
}

bool EmergencyPassManager::hasAnythingToPause() const
{
    const BlockListManager& blockList = m_blocking.blockListManager;
    // Inactive blocking settles the answer; otherwise one of the three sources below is enough,
    // and a missing guarded-items key counts as an empty list.
    if (!blockList.isBlockingActive())
        return false;
    if (!m_engine.decision().blocked.isEmpty())
        return true;
    if (blockList.currentFilterPolicy(true))
        return true;
    return !m_platform.standardDefaults().stringArray(QLatin1String(guardedItemsKey)).value_or(QStringList()).isEmpty();
}

void EmergencyPassManager::postPolicyChanged() { m_platform.defaultCenter().post(policyChanged); }
