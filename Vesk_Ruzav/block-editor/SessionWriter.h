#pragma once

#include "block-editor/SessionEditPolicy.h"

#include <QString>

#include <functional>
#include <optional>

class PinGate;
class ScheduleStore;
class SessionControl;
struct PCSchedule;

// The block editor's and the session detail's one way to change sessions. Every write asks the edit
// policy itself, whatever the screen showed, and then goes through SessionControl (which keeps its own
// last word on strict sessions):
//   - `request` is the screens' way in: it answers the policy's decision and, when allowed, runs the
//     screen's next step (opening the editor, the stop confirmation) behind the application PIN when
//     the policy asks for it. A PIN entered there lets the following edit or stop of that session
//     through; a new request replaces it.
//   - `save` stores a session: an edit when a session with its id is stored, else a new one.
//   - `stop` stops an instant session or deletes a schedule.
// GUI thread only.
class SessionWriter {
public:
    using Operation = SessionEditPolicy::Operation;
    using Decision = SessionEditPolicy::Decision;

    SessionWriter(SessionEditPolicy& policy, SessionControl& control, PinGate& pinGate);

    // The composition root's instance (nullptr until it installs one).
    static SessionWriter* shared();
    static void setShared(SessionWriter* instance);

    Decision request(Operation operation, const QString& scheduleId, ScheduleStore& store,
                     std::function<void()> perform);
    Decision save(const PCSchedule& session, ScheduleStore& store);
    Decision stop(const QString& scheduleId, ScheduleStore& store);

private:
    enum class Change { edit, stop };
    // Refuses an allowed decision that asks for a PIN not entered for this change of this session.
    Decision requirePin(Decision decision, Change change, const QString& scheduleId) const;

    SessionEditPolicy& m_policy;
    SessionControl& m_control;
    PinGate& m_pinGate;
    // The change the PIN was last entered for.
    std::optional<std::pair<Change, QString>> m_pinPassed;
};
