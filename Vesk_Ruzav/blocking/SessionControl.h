#pragma once

#include "blocking/PCSchedule.h"

#include <QString>

class AnalyticsManager;
class ScheduleStore;

namespace platform {
class NotificationCenter;
}

// Starting and stopping block sessions: each writes the session store, posts
// "veskBlockingPolicyChanged" (default centre, no sender) so that enforcement looks again, and sends its
// analytics event. A strict session can neither be replaced by a new start nor stopped by the user;
// stopLoadedSession (the emergency pass) removes a session whatever its strictness. GUI thread only.
class SessionControl {
public:
    SessionControl(platform::NotificationCenter& defaultCenter, AnalyticsManager& analytics);

    // The composition root's instance (nullptr until it installs one).
    static SessionControl* shared();
    static void setShared(SessionControl* instance);

    // Saves `session` in place of any session with its id, placed last. False, with nothing changed and
    // nothing sent, when the stored session of that id is strict.
    bool startSession(const PCSchedule& session, ScheduleStore& store);
    // Stops the stored session `id` unless it is strict; an unknown id does nothing.
    void stopSession(const QString& id, ScheduleStore& store);
    // Removes `session` unconditionally, without reloading the store first.
    void stopLoadedSession(const PCSchedule& session, ScheduleStore& store);

    // The properties of the "block_started" event of `session`.
    static QVariantMap startedProperties(const PCSchedule& session);

private:
    void postPolicyChanged();

    platform::NotificationCenter& m_defaultCenter;
    AnalyticsManager& m_analytics;
};
