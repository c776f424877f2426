#pragma once

class BlockingServices;
class WatcherServices;

namespace platform {
class Platform;
}

// The usage reports' collaborators, installed for the models the analytics screen creates: the blocking
// engine's day records and its flush, the installed applications' names and icons, the user's calendar.
// Built once by the composition root after the watchers; takes its environments back when destroyed.
class ReportsServices {
public:
    ReportsServices(platform::Platform& platform, BlockingServices& blocking, WatcherServices& watchers);
    ~ReportsServices();
    ReportsServices(const ReportsServices&) = delete;
    ReportsServices& operator=(const ReportsServices&) = delete;
};
