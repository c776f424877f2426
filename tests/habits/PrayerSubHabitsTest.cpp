#include "habits/PrayerSubHabits.h"

#include "support/TestPlatform.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/LanguageManager.h"

#include "platform/Defaults.h"

#include <gtest/gtest.h>

namespace {

using Type = PrayerSubHabitType;

QStringList everyKey()
{
    QStringList keys;
    for (const Type type : allPrayerSubHabitTypes()) {
        keys << PrayerSubHabits::title(type) << PrayerSubHabits::shortName(type);
        for (const PrayerSubHabits::Explanation& explanation : PrayerSubHabits::explanations(type)) {
            keys << explanation.text;
            if (!explanation.source.isEmpty())
                keys << explanation.source;
        }
    }
    return keys;
}

TEST(PrayerSubHabits, TypesAndRawValues)
{
    EXPECT_EQ(allPrayerSubHabitTypes(), (QList<Type>{Type::prayedInMasjid, Type::prayedAdhkar, Type::recitedAyatulKursi}));
    EXPECT_EQ(prayerSubHabitType(QStringLiteral("prayed_in_masjid")), Type::prayedInMasjid);
    EXPECT_EQ(prayerSubHabitType(QStringLiteral("prayed_adhkar")), Type::prayedAdhkar);
    EXPECT_EQ(prayerSubHabitType(QStringLiteral("recited_ayatul_kursi")), Type::recitedAyatulKursi);
    for (const char* other : {"Prayed_in_masjid", "prayed_in_masjid ", "", "prayedInMasjid"})
        EXPECT_FALSE(prayerSubHabitType(QString::fromLatin1(other))) << other;
    for (const Type type : allPrayerSubHabitTypes())
        EXPECT_EQ(prayerSubHabitType(rawValue(type)), type);
}

TEST(PrayerSubHabits, EnglishTitlesShortNamesAndExplanations)
{
    struct Expected {
        Type type;
        const char* title;
        const char* shortName;
        QList<int> textLengths;
        QList<int> sourceLengths; // 0: no source line
    };
    const QList<Expected> table = {
        {Type::prayedInMasjid, "Prayed in the Masjid", "Masjid", {98, 156, 116}, {38, 38, 19}},
        {Type::prayedAdhkar, "Prayed Adhkar after Salah", "Adhkar", {126}, {0}},
        {Type::recitedAyatulKursi, "Recited Ayatul Kursi", "Ayatul Kursi", {541, 117}, {24, 58}},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(PrayerSubHabits::title(row.type), QString::fromLatin1(row.title));
        EXPECT_EQ(PrayerSubHabits::shortName(row.type), QString::fromLatin1(row.shortName));
        const QList<PrayerSubHabits::Explanation> explanations = PrayerSubHabits::explanations(row.type);
        ASSERT_EQ(explanations.size(), row.textLengths.size());
        for (qsizetype i = 0; i < explanations.size(); ++i) {
            EXPECT_EQ(explanations[i].text.size(), row.textLengths[i]) << explanations[i].text.toStdString();
            EXPECT_EQ(explanations[i].source.size(), row.sourceLengths[i]) << explanations[i].source.toStdString();
        }
    }
    const auto masjid = PrayerSubHabits::explanations(Type::prayedInMasjid);
    EXPECT_EQ(masjid.first().text, QStringLiteral("The prayer in congregation is twenty-seven times superior to the "
                                                  "prayer offered by a person alone."));
    EXPECT_TRUE(masjid.first().source.contains(QStringLiteral("645")) && masjid.first().source.contains(QStringLiteral("650")));
    EXPECT_TRUE(masjid[1].source.contains(QStringLiteral("662")) && masjid[1].source.contains(QStringLiteral("669")));
    EXPECT_TRUE(masjid[2].source.contains(QStringLiteral("561")));
    const auto verse = PrayerSubHabits::explanations(Type::recitedAyatulKursi).first();
    EXPECT_EQ(verse.source, QStringLiteral("Surah Al-Baqarah (2:255)"));
    // The verse's meaning opens and closes with these two sentences.
    EXPECT_TRUE(verse.text.startsWith(QStringLiteral(
        "Allah - there is no deity except Him, the Ever-Living, the Sustainer of [all] existence. ")))
        << verse.text.toStdString();
    EXPECT_TRUE(verse.text.endsWith(QStringLiteral(" And He is the Most High, the Most Great."))) << verse.text.toStdString();
    // Eleven texts in all.
    EXPECT_EQ(everyKey().size(), 6 + 11);
}

TEST(PrayerSubHabits, EveryTextHasEnglishAndArabic)
{
    EXPECT_EQ(missingEnglishOrArabic(everyKey()), QStringList());
}

TEST(PrayerSubHabits, TextsFollowALanguageChange)
{
    TestPlatform t;
    t->standardDefaults().set(LanguageManager::languageKey, QStringLiteral("ar"));
    LanguageManager language(t->standardDefaults(), QStringLiteral("en"));
    EXPECT_EQ(PrayerSubHabits::title(Type::recitedAyatulKursi), QString::fromUtf8("قرأت آية الكرسي"));
    EXPECT_EQ(PrayerSubHabits::shortName(Type::prayedInMasjid), QString::fromUtf8("المسجد"));
    const QString arabicSource = PrayerSubHabits::explanations(Type::prayedInMasjid).first().source;
    EXPECT_TRUE(arabicSource.contains(QString::fromUtf8("البخاري"))) << arabicSource.toStdString();

    language.setSelectedLanguage(QStringLiteral("en"));
    EXPECT_EQ(PrayerSubHabits::title(Type::recitedAyatulKursi), QStringLiteral("Recited Ayatul Kursi"));
    EXPECT_EQ(PrayerSubHabits::explanations(Type::prayedInMasjid).first().source,
              QStringLiteral("Sahih al-Bukhari 645, Sahih Muslim 650"));
}

} // namespace
