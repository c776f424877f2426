/*
 * Maps the sub-habit types to and from their stored text and classifies habit ids by their
 * spelling alone, without consulting the store.
 */
#include "habits/HabitModels.h"

QString rawValue(PrayerSubHabitType type)
{
    switch (type) {
    case PrayerSubHabitType::prayedInMasjid:
        return QStringLiteral("prayed_in_masjid");
    case PrayerSubHabitType::prayedAdhkar:
        return QStringLiteral("prayed_adhkar");
    case PrayerSubHabitType::recitedAyatulKursi:
        return QStringLiteral("recited_ayatul_kursi");
    }
    // Reached only by a value outside the enumerators; the text is then null.
    return {};
}

// Searches through rawValue instead of a second table, so both directions share one spelling; a
// type left out of allPrayerSubHabitTypes would not be found.
std::optional<PrayerSubHabitType> prayerSubHabitType(const QString& raw)
{
    for (PrayerSubHabitType type : allPrayerSubHabitTypes()) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

QList<PrayerSubHabitType> allPrayerSubHabitTypes()
{
    return {PrayerSubHabitType::prayedInMasjid, PrayerSubHabitType::prayedAdhkar,
            PrayerSubHabitType::recitedAyatulKursi};
}

namespace HabitIds {

QList<QString> prayerHabitIds()
{
    return {QStringLiteral("fajr_prayer"), QStringLiteral("dhuhr_prayer"), QStringLiteral("asr_prayer"),
            QStringLiteral("maghrib_prayer"), QStringLiteral("ishaa_prayer")};
}

bool isPrayerHabit(const QString& habitId)
{
    return prayerHabitIds().contains(habitId);
}

bool isCustomHabit(const QString& habitId)
{
    return habitId.startsWith(QLatin1String(customPrefix));
}

} // namespace HabitIds
