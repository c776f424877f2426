#include "habits/PrayerSubHabits.h"

#include <QtGlobal>

// Every text is looked up in the application's string table on each call (the English text is the key),
// so a sheet that asks again after the user changes the language gets the new language.
namespace PrayerSubHabits {

QString title(PrayerSubHabitType type)
{
    switch (type) {
    case PrayerSubHabitType::prayedInMasjid:
        return qtTrId("Prayed in the Masjid");
    case PrayerSubHabitType::prayedAdhkar:
        return qtTrId("Prayed Adhkar after Salah");
    case PrayerSubHabitType::recitedAyatulKursi:
        return qtTrId("Recited Ayatul Kursi");
    }
    return {};
}

QString shortName(PrayerSubHabitType type)
{
    switch (type) {
    case PrayerSubHabitType::prayedInMasjid:
        return qtTrId("Masjid");
    case PrayerSubHabitType::prayedAdhkar:
        return qtTrId("Adhkar");
    case PrayerSubHabitType::recitedAyatulKursi:
        return qtTrId("Ayatul Kursi");
    }
    return {};
}

QList<Explanation> explanations(PrayerSubHabitType type)
{
    switch (type) {
    case PrayerSubHabitType::prayedInMasjid:
        return {
            {qtTrId("The prayer in congregation is twenty-seven times superior to the prayer offered by a person alone."),
             qtTrId("Sahih al-Bukhari 645, Sahih Muslim 650")},
            {qtTrId("Whoever goes to the mosque in the morning or in the evening, Allah prepares for him a place in "
                    "Paradise every time he goes in the morning or in the evening."),
             qtTrId("Sahih al-Bukhari 662, Sahih Muslim 669")},
            {qtTrId("Give glad tidings to those who walk to the mosques in the darkness, with a perfect light on the Day "
                    "of Resurrection."),
             qtTrId("Sunan Abi Dawud 561")},
        };
    case PrayerSubHabitType::prayedAdhkar:
        return {
            {qtTrId("These remembrances come from the authentic prophetic tradition and are narrated in Sahih Muslim as "
                    "well as other hadith books."),
             QString()},
        };
    case PrayerSubHabitType::recitedAyatulKursi:
        return {
            {qtTrId("Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. Neither "
                    "drowsiness overtakes Him nor sleep. To Him belongs whatever is in the heavens and whatever is on "
                    "the earth. Who is it that can intercede with Him except by His permission? He knows what is "
                    "[presently] before them and what will be after them, and they encompass not a thing of His "
                    "knowledge except for what He wills. His Kursi extends over the heavens and the earth, and their "
                    "preservation tires Him not. And He is the Most High, the Most Great."),
             qtTrId("Surah Al-Baqarah (2:255)")},
            {qtTrId("Whoever recites Ayatul Kursi after every obligatory prayer, nothing prevents him from entering "
                    "Paradise except death."),
             qtTrId("As-Sunan al-Kubra of an-Nasa'i, authenticated by al-Albani")},
        };
    }
    return {};
}

} // namespace PrayerSubHabits
