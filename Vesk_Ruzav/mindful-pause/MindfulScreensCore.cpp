// The mindful-pause screens' core over the application's statistics, guarded items and reset choices.
#include "mindful-pause/MindfulPauseReset.h"
#include "mindful-pause/MindfulScreensContext.h"
#include "mindful-pause/PreventionCredit.h"
#include "watchers/WebMindfulPause.h"

// The functions capture the three arguments by reference and are copied along with the Core, so
// statistics, guarded items and defaults have to outlive every copy. Nothing is read while the
// core is built; each call asks the live objects.
MindfulScreensContext::Core MindfulScreensContext::coreOver(MindfulPauseStats& stats, GuardedItemsStore& guardedItems,
                                                              platform::Defaults& standardDefaults)
{
    Core core;
    core.trackedApps = [&stats] {
        // The screens work with plain keys, so each PausedApp is reduced to its rawValue, in the
        // order the statistics give.
        QStringList keys;
        for (const PausedApp& app : stats.trackedApps())
            keys << app.rawValue;
        return keys;
    };
    core.totals = [&stats](const std::optional<QString>& key, const std::optional<QDateTime>& since) {
        return stats.totals(key, since);
    };
    core.totalsByApp = [&stats] { return stats.totalsByApp(); };
    core.today = [&stats] { return MindfulPauseRate::today(stats); };
    core.forget = [&stats](const QString& key) { stats.forget(key); };
    core.removeGuarded = [&guardedItems](const QString& key) { guardedItems.remove(key); };
    core.isValidKey = [&guardedItems](const QString& key) {
        return PausedApp::isValidKey(key, guardedItems.installedApps());
    };
    core.creditMinutes = [](const QString& key) { return creditMinutes(key); };
    core.resetOptions = [] {
        // The first part of each pair is the number that storeReset takes back, so a screen can
        // hand over the chosen row's seconds unchanged.
        QList<QPair<int, QString>> options;
        for (MindfulPauseReset::Option option : MindfulPauseReset::allCases())
            options << qMakePair(MindfulPauseReset::wholeSeconds(option), MindfulPauseReset::label(option));
        return options;
    };
    core.nearestReset = [](double grace) { return MindfulPauseReset::wholeSeconds(MindfulPauseReset::nearest(grace)); };
    core.storeReset = [&standardDefaults](int seconds) {
        // Seconds that match no option are dropped, and the choice stored earlier stays in force.
        if (const auto option = MindfulPauseReset::fromRawValue(seconds))
            MindfulPauseReset::store(standardDefaults, *option);
    };
    return core;
}
