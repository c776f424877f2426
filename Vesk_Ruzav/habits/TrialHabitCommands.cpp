/*
 * Runs a trial's habit commands through the same view models the habit screens use, and prints the
 * outcome as console lines. registerCommands gives the registry one shared handler for its
 * commands; the handler passes the command name to run(), which picks the method. checkArguments
 * is the gate in front: add() and printReport() dereference their lookups on the strength of it,
 * so the two must accept the same words. Each command builds its own model over the services'
 * environment, so a change made by one command reaches the next through the services and not
 * through a kept model.
 */
#include "habits/TrialHabitCommands.h"

#include "habits/HabitAddingModel.h"
#include "habits/HabitCatalogue.h"
#include "habits/HabitServices.h"
#include "habits/HabitStore.h"
#include "habits/HabitTrackerViewModel.h"
#include "habits/HabitReportViewModel.h"
#include "platform/Console.h"
#include "ui-kit/Localization.h"

#include <QUuid>

#include <algorithm>

using platform::consoleLine;

namespace {

QString markOf(bool done) { return done ? QStringLiteral("[x]") : QStringLiteral("[ ]"); }

// Seven marks of a week's row, Monday first: "x" done, "." not.
QString weekRow(const QVariantList& cells)
{
    QString row;
    // Cells true, false, true give "x.x". The row is as long as the list it gets; nothing pads it
    // to seven.
    for (const QVariant& cell : cells)
        row += cell.toBool() ? QLatin1Char('x') : QLatin1Char('.');
    return row;
}

} // namespace

TrialHabitCommands::TrialHabitCommands(Reach reach)
    : m_reach(std::move(reach))
{
}

void TrialHabitCommands::registerCommands(TrialCommandRegistry& registry)
{
    // The handler captures `this`, so this object has to outlive the registry's use of it. The
    // leading int is ignored.
    const auto handler = [this](int, const QString& command, const QStringList& arguments) { run(command, arguments); };
    registry.add(QStringLiteral("habit-add"), {1, -1},
                 QStringLiteral("<id> [<id> ...]  tracks built-in habits, as the add screen does"), handler,
                 &TrialHabitCommands::checkArguments);
    // Two arguments at least: the colour and one word of the name. checkArguments() and run()
    // index arguments[0] without a size test, relying on these bounds.
    registry.add(QStringLiteral("habit-custom"), {2, -1},
                 QStringLiteral("<colour> <name ...>  creates a habit of the user's own and tracks it"), handler,
                 &TrialHabitCommands::checkArguments);
    registry.add(QStringLiteral("habit-tick"), {1, -1},
                 QStringLiteral("<id> [<id> ...] | <name ...>  ticks or unticks built-in habits, or one of your own by name, today"),
                 handler, &TrialHabitCommands::checkArguments);
    registry.add(QStringLiteral("habits"), {0, 0}, QStringLiteral("prints today's habits with their runs"), handler,
                 &TrialHabitCommands::checkArguments);
    registry.add(QStringLiteral("habit-report"), {1, 1}, QStringLiteral("week|month|year  prints the period's report"),
                 handler, &TrialHabitCommands::checkArguments);
}

// Answers the message for the first argument it refuses, or nothing when the words are acceptable.
// It is static and can't ask the store, so "habit-tick" passes through unchecked: its words may be
// a custom habit's name, which tick() looks up itself.
std::optional<QString> TrialHabitCommands::checkArguments(const QString& command, const QStringList& arguments)
{
    if (command == QLatin1String("habit-add")) {
        // One unknown id refuses the whole command, whatever valid ids stand before it.
        for (const QString& id : arguments) {
            if (!findBuiltInHabit(id))
                return QStringLiteral("habit-add takes built-in habit ids, not '%1'").arg(id);
        }
    } else if (command == QLatin1String("habit-custom")) {
        bool known = false;
        // The match is exact, case included.
        for (const auto& [name, colour] : customHabitColorTable())
            known = known || name == arguments[0];
        if (!known)
            return QStringLiteral("habit-custom takes a colour of the custom habits, not '%1'").arg(arguments[0]);
    } else if (command == QLatin1String("habit-report")) {
        if (!habitReportPeriod(arguments[0]))
            return QStringLiteral("habit-report shows a week, month or year, not '%1'").arg(arguments[0]);
    }
    return std::nullopt;
}

void TrialHabitCommands::run(const QString& command, const QStringList& arguments)
{
    // The services are fetched anew on each run because they are null until the application has
    // started, and the reach function itself may be empty. This test is what lets the methods
    // below dereference m_reach.services() and its store without asking again.
    HabitServices* services = m_reach.services ? m_reach.services() : nullptr;
    if (!services || !services->store()) {
        consoleLine(QStringLiteral("habits: no habit store"));
        return;
    }
    // For the custom habit the first word is the colour and the rest are joined back into one
    // name: "<colour> Morning walk" creates "Morning walk".
    if (command == QLatin1String("habit-add"))
        add(arguments);
    else if (command == QLatin1String("habit-custom"))
        addCustom(arguments[0], arguments.mid(1).join(QLatin1Char(' ')));
    else if (command == QLatin1String("habit-tick")) {
        // Built-in ids, one or more; anything else is one custom habit's name, spaces and all.
        const bool allBuiltIn = std::all_of(arguments.begin(), arguments.end(),
                                            [](const QString& id) { return findBuiltInHabit(id).has_value(); });
        // A single word that is not a built-in id turns the whole line into one name: "read_quran
        // walk" looks for a custom habit called "read_quran walk" and does not tick read_quran.
        tick(allBuiltIn ? arguments : QStringList{arguments.join(QLatin1Char(' '))});
    }
    else if (command == QLatin1String("habits"))
        printHabits();
    else if (command == QLatin1String("habit-report"))
        printReport(arguments[0]);
}

void TrialHabitCommands::add(const QStringList& ids)
{
    // Through the add screen's own model, as a click on a habit's card would.
    HabitServices& services = *m_reach.services();
    HabitAddingModel adding(&services.environment());
    for (const QString& id : ids) {
        // Dereferenced below without a test, since checkArguments() has already refused unknown
        // ids.
        const auto found = findBuiltInHabit(id);
        // A habit that is already selected counts as saved and skips addHabit, so naming an id
        // again reports success without adding it a second time. "(not saved)" therefore appears
        // only when addHabit itself answers false.
        const bool saved = services.store()->selectedHabit(id) || adding.addHabit(found->first.id, id);
        consoleLine(QStringLiteral("Habit added: %1%2").arg(appLocalized(found->second.nameKey),
                                                           saved ? QString() : QStringLiteral(" (not saved)")));
    }
}

void TrialHabitCommands::addCustom(const QString& colour, const QString& name)
{
    // The custom sheet's row with the colour the script names (the sheet draws one at random), then the
    // add screen tracks it.
    HabitServices& services = *m_reach.services();
    HabitStore& store = *services.store();
    // A fresh UUID behind the custom prefix keeps two habits of the same name apart; running the
    // command twice creates two habits, not one.
    const QString id = QLatin1String(HabitIds::customPrefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
    HabitAddingModel adding(&services.environment());
    // The order matters: the row is stored first, and the add screen's model is asked to track the
    // id only if that worked. "Not saved" stands for a failure of either step.
    const bool saved = store.saveCustomHabit(CustomHabit{id, name.trimmed(), colour, services.environment().now()})
                       && adding.addCustomHabit(id);
    consoleLine(QStringLiteral("Habit of your own: %1 (%2)%3").arg(name.trimmed(), colour,
                                                                  saved ? QString() : QStringLiteral(" — not saved")));
}

void TrialHabitCommands::tick(const QStringList& habits)
{
    HabitServices& services = *m_reach.services();
    HabitTrackerViewModel tracker(&services.environment());
    // The tracker is loaded once and then serves all the habits of the command, so a later toggle
    // works on the state the earlier ones left.
    tracker.loadAll();
    for (const QString& habit : habits) {
        QString id = habit;
        if (!findBuiltInHabit(habit)) {
            // Cleared so that an unmatched name ends as an empty id and is reported below, not
            // handed to toggleCompletion. The comparison is exact, and the loop runs to the end:
            // when two custom habits share a name, the last one in the store's list is taken.
            id.clear();
            for (const CustomHabit& custom : services.store()->customHabits()) {
                if (custom.name == habit)
                    id = custom.habitId;
            }
        }
        if (id.isEmpty()) {
            consoleLine(QStringLiteral("habit-tick: no habit '%1'").arg(habit));
            continue;
        }
        // This flips the tick, it doesn't set it: with both toggles stored, "habit-tick read_quran
        // read_quran" ends where it began.
        const bool stored = tracker.toggleCompletion(id);
        // The categories are read after the toggle, so the printed mark and runs are those the
        // tracker holds now, even when the store refused. A habit in none of the categories prints
        // no line.
        for (const DisplayHabitCategory& category : tracker.habitCategories()) {
            for (const DisplayHabitItem& item : category.habits) {
                if (item.id == id)
                    consoleLine(QStringLiteral("%1 %2: run %3, best %4%5")
                                    .arg(markOf(item.isCompleted), item.name)
                                    .arg(item.currentStreak)
                                    .arg(item.bestStreak)
                                    .arg(stored ? QString() : QStringLiteral(" (not saved)")));
            }
        }
    }
}

void TrialHabitCommands::printHabits()
{
    HabitServices& services = *m_reach.services();
    HabitTrackerViewModel tracker(&services.environment());
    tracker.loadAll();
    // No day is chosen on this new tracker, so the counts, the heading and the list below all
    // speak of the day it selects by itself.
    const auto [completed, total] = tracker.selectedDayProgress();
    consoleLine(QStringLiteral("Habits of %1: %2 of %3 done").arg(tracker.selectedDayText()).arg(completed).arg(total));
    for (const DisplayHabitCategory& category : tracker.habitCategories()) {
        consoleLine(QStringLiteral("  %1").arg(category.name));
        for (const DisplayHabitItem& item : category.habits)
            consoleLine(QStringLiteral("    %1 %2: run %3, best %4")
                            .arg(markOf(item.isCompleted), item.name)
                            .arg(item.currentStreak)
                            .arg(item.bestStreak));
    }
}

void TrialHabitCommands::printReport(const QString& period)
{
    HabitServices& services = *m_reach.services();
    HabitReportViewModel report(&services.environment());
    // The period goes in before loadReport() so that the load is made for it. The dereference
    // relies on checkArguments() having accepted the word.
    report.setSelectedPeriod(*habitReportPeriod(period));
    report.loadReport();
    consoleLine(QStringLiteral("Report, %1: %2").arg(period, report.periodTitle()));
    // Both the period and its data are tested: a load that produced nothing falls through to "no
    // report".
    if (report.selectedPeriod() == HabitReportPeriod::week && report.weeklyData()) {
        const QVariantMap week = report.weeklyData()->toVariant();
        const QVariantList habits = week.value(QStringLiteral("habits")).toList();
        const QVariantList grid = week.value(QStringLiteral("completionGrid")).toList();
        // Names and grid rows belong together by index; the double bound stops at the shorter
        // list, so three names with two rows print two lines.
        for (qsizetype i = 0; i < habits.size() && i < grid.size(); ++i)
            consoleLine(QStringLiteral("  %1  %2").arg(weekRow(grid[i].toList()), habits[i].toMap().value(QStringLiteral("name")).toString()));
        const WeeklyStats& stats = report.weeklyData()->stats;
        consoleLine(QStringLiteral("  met %1%, %2 perfect days, %3 done, best run %4")
                        .arg(stats.metPercentage)
                        .arg(stats.bestDayCount)
                        .arg(stats.totalDone)
                        .arg(stats.bestStreak));
    } else if (report.selectedPeriod() == HabitReportPeriod::month && report.monthlyData()) {
        for (const MonthlyHabitCard& card : report.monthlyData()->habitCards)
            consoleLine(QStringLiteral("  %1: %2 days done, %3%, best run %4%5")
                            .arg(card.info.name)
                            .arg(card.completedDays.size())
                            .arg(card.completionPercentage)
                            .arg(card.bestStreak)
                            .arg(card.isPerfect ? QStringLiteral(", perfect") : QString()));
    } else if (report.selectedPeriod() == HabitReportPeriod::year && report.yearlyData()) {
        for (const YearlyHabitRow& row : report.yearlyData()->habitRows) {
            int done = 0;
            int missed = 0;
            // Sums over the weeks: one with 3 completed and 2 missed and one with 5 completed
            // print "8 done, 2 missed, 2 weeks". A cell that is neither kind enters neither sum,
            // so the two need not add up to the days shown.
            for (const QList<HeatmapCell>& week : row.heatmapWeeks) {
                done += int(week.count(HeatmapCell::completed));
                missed += int(week.count(HeatmapCell::missed));
            }
            consoleLine(QStringLiteral("  %1: %2%, best run %3, heat map %4 done, %5 missed, %6 weeks")
                            .arg(row.info.name)
                            .arg(row.completionPercentage)
                            .arg(row.bestStreak)
                            .arg(done)
                            .arg(missed)
                            .arg(row.heatmapWeeks.size()));
        }
    } else {
        consoleLine(QStringLiteral("  no report"));
        return;
    }
    // Filled from the chosen period's data only, and left empty when that report has no prayer
    // figures; the closing line is then dropped, which differs from printing zeros.
    std::optional<PrayerSubHabitStats> prayers;
    if (report.weeklyData() && report.selectedPeriod() == HabitReportPeriod::week)
        prayers = report.weeklyData()->prayerSubHabitStats;
    else if (report.monthlyData() && report.selectedPeriod() == HabitReportPeriod::month)
        prayers = report.monthlyData()->prayerSubHabitStats;
    else if (report.yearlyData() && report.selectedPeriod() == HabitReportPeriod::year)
        prayers = report.yearlyData()->prayerSubHabitStats;
    if (prayers)
        consoleLine(QStringLiteral("  prayers: %1 done; in the masjid %2, adhkar %3, Ayatul Kursi %4")
                        .arg(prayers->totalPrayerCompletions)
                        .arg(prayers->masjidCount)
                        .arg(prayers->adhkarCount)
                        .arg(prayers->ayatulKursiCount));
}
