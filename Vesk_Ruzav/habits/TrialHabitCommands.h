#pragma once

#include "platform/TrialCommands.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class HabitServices;

// The habit commands of a trial run, acting on the running application's habit services as the habit
// screens would:
//
//   habit-add <id> [<id> ...]          tracks built-in habits ("read_quran", ...), as the add screen does
//   habit-custom <colour> <name ...>   creates a habit of the user's own and tracks it, as its sheet does
//   habit-tick <habit> [<habit> ...]   ticks (or unticks) habits today on the tracker; a habit is a built-in
//                                      id or a custom habit's name
//   habits                             prints today's list: each habit's mark, its run and its best run
//   habit-report week|month|year       prints the current period's report
//
// The home screen's habit card is printed by the home commands' "home".
class TrialHabitCommands : public TrialCommandArea {
public:
    struct Reach {
        // The running application's habit services (null before it starts).
        std::function<HabitServices*()> services;
    };

    explicit TrialHabitCommands(Reach reach);

    void registerCommands(TrialCommandRegistry& registry) override;
    static std::optional<QString> checkArguments(const QString& command, const QStringList& arguments);

private:
    void run(const QString& command, const QStringList& arguments);
    void add(const QStringList& ids);
    void addCustom(const QString& colour, const QString& name);
    void tick(const QStringList& habits);
    void printHabits();
    void printReport(const QString& period);

    Reach m_reach;
};
