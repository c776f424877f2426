#pragma once

#include <functional>

// The organisation check-in as the rest of the system reaches it: a parent's unlock, the child's blocker,
// site requests and pushes ask for a check-in or a status report without depending on the cycle itself.
// GUI thread only.
class OrgCheckInLink {
public:
    virtual ~OrgCheckInLink() = default;

    // True while a check-in runs.
    virtual bool isTicking() const = 0;
    // Starts one forced check-in once a running one has ended.
    virtual void requestForcedTick() = 0;
    // The same, and `finished` runs once that check-in has ended (however it ended). A link that cannot
    // tell when its check-in ends calls it at once.
    virtual void requestForcedTick(std::function<void()> finished)
    {
        requestForcedTick();
        if (finished)
            finished();
    }
    // Sends the due status reports (every one when forced).
    virtual void reportStatus(bool forced) = 0;

    // The composition root's instance (nullptr until it installs one, and in tests that need none).
    static OrgCheckInLink* shared();
    static void setShared(OrgCheckInLink* link);
};
