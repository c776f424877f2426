#include "habits/PrayerSubHabits.h"

// Placeholder: the texts come next.

namespace PrayerSubHabits {
QString title(PrayerSubHabitType type) { return rawValue(type); }
QString shortName(PrayerSubHabitType type) { return rawValue(type); }
QList<Explanation> explanations(PrayerSubHabitType) { return {}; }
} // namespace PrayerSubHabits
