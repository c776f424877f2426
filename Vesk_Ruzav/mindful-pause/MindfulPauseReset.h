#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Defaults;
} // namespace platform

// How soon a guarded item may be paused again after the user continued to it: the five choices of the
// mindful-pause screen, in the sheet's order. "Immediately" stands for 20 seconds, not 0.
class MindfulPauseReset {
public:
    enum class Option { immediately, halfMinute, minute, fiveMinutes, fifteenMinutes };

    static QList<Option> allCases();
    // 20, 30, 60, 300, 900.
    static double rawValue(Option option);
    static int wholeSeconds(Option option) { return int(rawValue(option)); }
    // Only exactly one of the five values gives an option.
    static std::optional<Option> fromRawValue(double seconds);
    // The label's localisation key: "Immediately", "30 seconds", "1 minute", "5 minutes", "15 minutes".
    static QString label(Option option);
    // The option closest to `graceInForce` seconds; a tie goes to the shorter option (25 gives
    // immediately, 45 halfMinute), below 20 immediately, above 900 fifteenMinutes.
    static Option nearest(double graceInForce);
    // The grace in force: on a family child's Mac whose parent policy sets a grace, that grace;
    // otherwise the stored reset seconds (30 when absent).
    static double graceInForce(const platform::Defaults& standardDefaults, bool isFamilyChild,
                               std::optional<qint64> policyGraceSeconds);
    // Writes the option's seconds as a double under "mindful_pause_reset_seconds" (the local choice of
    // every Mac but a parent-unlocked child's, whose choice goes to the parent's restriction instead).
    static void store(platform::Defaults& standardDefaults, Option option);
};
