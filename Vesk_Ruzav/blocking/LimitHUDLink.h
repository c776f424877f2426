#pragma once

// The time-left pill as the engine sees it: started with the engine, refreshed after every application
// switch. The pill itself (its window and its reading of the limits) belongs to the blocker home; the
// composition root installs it. GUI thread only.
class LimitHUDLink {
public:
    virtual ~LimitHUDLink() = default;

    // Once per process: starts the pill's own 10-second refresh and refreshes at once.
    virtual void start() = 0;
    // Shows the time left of the limits that cover what is in front, or hides the pill.
    virtual void refresh() = 0;
};
