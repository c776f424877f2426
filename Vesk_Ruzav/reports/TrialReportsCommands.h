#pragma once

#include "platform/TrialCommands.h"

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

// The usage reports' commands of a trial run:
//
//   report day|week|month [<days back>]
//                                 the analytics tab shows the report of today's day, week or month (or
//                                 of the day that many days back, and its week or month); prints it
class TrialReportsCommands : public TrialCommandArea {
public:
    // The platform of the application the run drives now (none while a script is only read).
    explicit TrialReportsCommands(std::function<platform::Platform*()> platform);

    void registerCommands(TrialCommandRegistry& registry) override;

private:
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);
    void printReport(const QString& period, int daysBack);

    std::function<platform::Platform*()> m_platform;
};
