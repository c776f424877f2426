/*
 * Carries out session changes under the edit policy, with the PIN handled in two steps. request()
 * checks the policy and runs the action, through the PIN gate when one is needed, which notes the
 * change and session id that passed. save() and stop() check again and accept only a matching
 * pass, which a completed write uses up.
 */
#include "block-editor/SessionWriter.h"

#include "blocking/ScheduleStore.h"
#include "blocking/SessionControl.h"
#include "lock/PinGate.h"

namespace {

SessionWriter* sharedWriter = nullptr;

} // namespace

SessionWriter::SessionWriter(SessionEditPolicy& policy, SessionControl& control, PinGate& pinGate)
    : m_policy(policy)
    , m_control(control)
    , m_pinGate(pinGate)
{
}

SessionWriter* SessionWriter::shared()
{
    return sharedWriter;
}

void SessionWriter::setShared(SessionWriter* instance)
{
    sharedWriter = instance;
}

SessionWriter::Decision SessionWriter::request(Operation operation, const QString& scheduleId, ScheduleStore& store,
                                               std::function<void()> perform)
{
    // A pass left from an earlier request must not cover this one.
    m_pinPassed.reset();
    const Decision decision = m_policy.check(operation, scheduleId, store);
    if (!decision.allowed())
        return decision;
    if (!decision.asksPin) {
        perform();
        return decision;
    }
    // Both stop and remove become Change::stop, the value stop() looks for.
    const Change change = operation == Operation::edit ? Change::edit : Change::stop;
    m_pinGate.run([this, change, scheduleId, perform = std::move(perform)] {
        m_pinPassed.emplace(change, scheduleId);
        perform();
    });
    return decision;
}

SessionWriter::Decision SessionWriter::requirePin(Decision decision, Change change, const QString& scheduleId) const
{
    // An empty pass is unequal to every pair, so a missing PIN is refused just like one given for
    // another session or change.
    if (decision.allowed() && decision.asksPin && m_pinPassed != std::pair(change, scheduleId))
        return {SessionEditPolicy::Refusal::pinRequired, true};
    return decision;
}

SessionWriter::Decision SessionWriter::save(const PCSchedule& session, ScheduleStore& store)
{
    store.load();
    // The store, not the caller, decides between edit and create, so overwriting a stored session
    // asks for the PIN.
    const bool editing = store.schedule(session.id).has_value();
    const Decision decision = requirePin(
        m_policy.check(editing ? Operation::edit : Operation::create, session.id, store), Change::edit, session.id);
    if (!decision.allowed())
        return decision;
    if (!m_control.startSession(session, store))
        return {SessionEditPolicy::Refusal::strict};
    m_pinPassed.reset();
    return decision;
}

SessionWriter::Decision SessionWriter::stop(const QString& scheduleId, ScheduleStore& store)
{
    store.load();
    const auto stored = store.schedule(scheduleId);
    // An unknown id is treated as a stop, which the policy then refuses as notFound.
    const Operation operation = stored && stored->type != ScheduleType::instant ? Operation::remove : Operation::stop;
    const Decision decision = requirePin(m_policy.check(operation, scheduleId, store), Change::stop, scheduleId);
    if (!decision.allowed())
        return decision;
    m_control.stopSession(scheduleId, store);
    m_pinPassed.reset();
    return decision;
}
