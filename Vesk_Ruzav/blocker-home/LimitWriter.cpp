/*
 * Checks, stores and announces changes to time limits. A caller goes through request first, which
 * consults the policy and, if needed, the PIN gate before it runs the given action; that action
 * then calls save or remove. Both ask the policy again, so a direct call can't skip the PIN. A
 * passed PIN is remembered for one limit id, and is forgotten after a successful change or at the
 * next request.
 */
#include "blocker-home/LimitWriter.h"

#include "backend/AnalyticsManager.h"
#include "blocking/AppLimitStore.h"
#include "blocking/BlockingPolicyChanged.h"
#include "lock/PinGate.h"
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace {

LimitWriter* sharedWriter = nullptr;

} // namespace

LimitWriter::LimitWriter(Services services)
    : m_services(std::move(services))
{
}

LimitWriter* LimitWriter::shared()
{
    return sharedWriter;
}

void LimitWriter::setShared(LimitWriter* instance)
{
    sharedWriter = instance;
}

LimitWriter::Decision LimitWriter::request(Operation operation, const QString& limitId, AppLimitStore& store,
                                           std::function<void()> perform)
{
    m_pinPassed.reset();
    const Decision decision = m_services.policy.checkLimit(operation, limitId, store);
    if (!decision.allowed())
        return decision;
    if (!decision.asksPin) {
        perform();
        return decision;
    }
    m_services.pinGate.run([this, limitId, perform = std::move(perform)] {
        // Set before the action runs, because save and remove look for this id in requirePin and
        // would refuse without it.
        m_pinPassed = limitId;
        perform();
    });
    return decision;
}

// Turns an allowed decision that asks for a PIN into a refusal unless the PIN was passed for this
// same limit; other decisions go through unchanged.
LimitWriter::Decision LimitWriter::requirePin(Decision decision, const QString& limitId) const
{
    if (decision.allowed() && decision.asksPin && m_pinPassed != limitId)
        return {SessionEditPolicy::Refusal::pinRequired, true};
    return decision;
}

bool LimitWriter::targetsChanged(const AppLimit& stored, const AppLimit& edited)
{
    return stored.usageKeys() != edited.usageKeys();
}

LimitWriter::Decision LimitWriter::save(AppLimit limit, AppLimitStore& store)
{
    const std::optional<AppLimit> stored = store.limitWithID(limit.id);
    const Decision decision = requirePin(
        m_services.policy.checkLimit(stored ? Operation::edit : Operation::create, limit.id, store), limit.id);
    if (!decision.allowed())
        return decision;
    if (stored && !targetsChanged(*stored, limit)) {
        // With the same targets the stored baseline is kept, so changing only the minutes doesn't
        // restart today's count.
        limit.startedCounting = stored->startedCounting;
    } else {
        const UsageTracker usage = m_services.flushedUsage ? m_services.flushedUsage() : UsageTracker(QString());
        const double recorded = usage.secondsFor(limit.usageKeys());
        // A new limit counts from now. An edit keeps the time already counted today (so adding a
        // target never gives the allowance back), but no more than its new targets recorded today.
        const double used = stored ? std::min(stored->usedSeconds(usage), recorded) : 0;
        // With 1500 s recorded on the new targets and 600 s already used, the baseline is 900 and
        // 600 s still count. With only 200 s recorded, used drops to 200 and the baseline is 0. A
        // new limit gets the full 1500.
        limit.startedCounting = UsageBaseline{usage.day, recorded - used};
    }
    // Copied now, because the limit has been moved away by the time the event is sent.
    const int minutes = limit.allowedMinutes;
    if (stored) {
        // An edit keeps its place in the list.
        store.load();
        QList<AppLimit> limits = store.limits();
        const auto place = std::find_if(limits.begin(), limits.end(), [&](const AppLimit& l) { return l.id == limit.id; });
        if (place != limits.end()) {
            const QString id = limit.id;
            *place = std::move(limit);
            // Later entries with the same id are removed, so the edited limit is not followed by
            // an outdated copy of itself.
            limits.erase(std::remove_if(std::next(place), limits.end(), [&](const AppLimit& l) { return l.id == id; }),
                         limits.end());
            store.setLimits(std::move(limits));
            store.save();
        } else {
            // Reached when the limit was found at the start but is gone after the reload; the edit
            // then adds it again.
            store.upsert(std::move(limit));
        }
    } else {
        store.upsert(std::move(limit));
    }
    m_pinPassed.reset();
    m_services.defaultCenter.post(blockingPolicyChanged);
    if (!stored)
        m_services.analytics.capture(QStringLiteral("app_limit_created"), {{QStringLiteral("minutes"), minutes}});
    return decision;
}

LimitWriter::Decision LimitWriter::remove(const QString& limitId, AppLimitStore& store)
{
    const Decision decision = requirePin(m_services.policy.checkLimit(Operation::remove, limitId, store), limitId);
    if (!decision.allowed())
        return decision;
    store.remove(limitId);
    m_pinPassed.reset();
    // Posted after the store has the change, so an observer that reads the limits in response
    // doesn't get the old list.
    m_services.defaultCenter.post(blockingPolicyChanged);
    m_services.analytics.capture(QStringLiteral("app_limit_deleted"));
    return decision;
}
