#pragma once

#include "reports/ReportRecords.h"

#include <functional>

class AccessibilityPermissionManager;

namespace platform {
class Clock;
}

// What the analytics screen, its date selection and its selector read, installed once by the
// composition root (AnalyticsEnvironment::install) or by a test. The screen's QML objects are created
// by QML and take their collaborators from here.
struct AnalyticsEnvironment {
    // The current instant; the dates never follow it by themselves, they are compared with it.
    platform::Clock* clock = nullptr;
    // The user's current calendar; the clock's zone with the display locale's first weekday when unset.
    std::function<ReportCalendar()> calendar;
    // The shared accessibility permission: its answer decides between the warning and the report.
    AccessibilityPermissionManager* permissions = nullptr;
    // The system's accessibility trust of this process, asked now and never prompting.
    std::function<bool()> isProcessTrusted;
    // Opens the accessibility settings with the floating guide.
    std::function<void()> showAccessibilityGuide;

    static void install(AnalyticsEnvironment environment);
    static const AnalyticsEnvironment& current();
    // The calendar of `environment` as it is now.
    static ReportCalendar calendarOf(const AnalyticsEnvironment& environment);
};
