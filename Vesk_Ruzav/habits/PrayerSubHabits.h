#pragma once

#include "habits/HabitModels.h"

#include <QList>
#include <QString>

// The texts of the prayer sub-habits, in the language the application's string table gives.
namespace PrayerSubHabits {

// "Prayed in the Masjid", "Prayed Adhkar after Salah", "Recited Ayatul Kursi".
QString title(PrayerSubHabitType type);
// "Masjid", "Adhkar", "Ayatul Kursi".
QString shortName(PrayerSubHabitType type);

// One explanatory text of the info sheet with its source line ("" when none).
struct Explanation {
    QString text;
    QString source;
};
// The explanations of one sub-habit, in order (three, one, two).
QList<Explanation> explanations(PrayerSubHabitType type);

} // namespace PrayerSubHabits
