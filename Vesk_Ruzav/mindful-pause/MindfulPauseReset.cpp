/*
 * Defines the five grace choices, converts between option, seconds and label, and reads or stores
 * the grace. The numbers live in rawValue() alone, which fromRawValue(), nearest() and store() go
 * through, so a new option needs an entry in allCases() and in both switches.
 */
#include "mindful-pause/MindfulPauseReset.h"

#include "platform/Defaults.h"
#include "watchers/WebMindfulPause.h"

#include <cmath>

QList<MindfulPauseReset::Option> MindfulPauseReset::allCases()
{
    return {Option::immediately, Option::halfMinute, Option::minute, Option::fiveMinutes, Option::fifteenMinutes};
}

double MindfulPauseReset::rawValue(Option option)
{
    switch (option) {
    case Option::immediately:
        return 20;
    case Option::halfMinute:
        return 30;
    case Option::minute:
        return 60;
    case Option::fiveMinutes:
        return 300;
    case Option::fifteenMinutes:
        return 900;
    }
    return 30;
}

std::optional<MindfulPauseReset::Option> MindfulPauseReset::fromRawValue(double seconds)
{
    for (const Option option : allCases()) {
        // Exact comparison works because the values are whole numbers that a double holds exactly;
        // 45 matches none and gives nullopt.
        if (rawValue(option) == seconds)
            return option;
    }
    return std::nullopt;
}

QString MindfulPauseReset::label(Option option)
{
    switch (option) {
    case Option::immediately:
        return QStringLiteral("Immediately");
    case Option::halfMinute:
        return QStringLiteral("30 seconds");
    case Option::minute:
        return QStringLiteral("1 minute");
    case Option::fiveMinutes:
        return QStringLiteral("5 minutes");
    case Option::fifteenMinutes:
        return QStringLiteral("15 minutes");
    }
    return {};
}

MindfulPauseReset::Option MindfulPauseReset::nearest(double graceInForce)
{
    Option best = Option::immediately;
    double bestDistance = std::abs(rawValue(best) - graceInForce);
    for (const Option option : allCases()) {
        const double distance = std::abs(rawValue(option) - graceInForce);
        // The strict comparison keeps the earlier, shorter option on a tie: 45 is 15 away from
        // both 30 and 60 and gives halfMinute. Values beyond the ends settle on the first or last
        // option.
        if (distance < bestDistance) {
            best = option;
            bestDistance = distance;
        }
    }
    return best;
}

double MindfulPauseReset::graceInForce(const platform::Defaults& standardDefaults, bool isFamilyChild,
                                       std::optional<qint64> policyGraceSeconds)
{
    // The policy's grace needs both conditions; otherwise the local setting applies. The result is
    // not rounded to an option, which is what nearest() is for.
    if (isFamilyChild && policyGraceSeconds)
        return double(*policyGraceSeconds);
    return MindfulPauseGrace::resetSeconds(standardDefaults);
}

void MindfulPauseReset::store(platform::Defaults& standardDefaults, Option option)
{
    standardDefaults.set(QString::fromLatin1(MindfulPauseGrace::resetSecondsKey), rawValue(option));
}
