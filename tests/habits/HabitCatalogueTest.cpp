/*
 * Pins the built-in habit catalogue, the colour functions beside it and the translated names.
 * Stored rows refer to habits and categories by id, so ids, order and counts are written out here
 * and a change to them has to be made on purpose. Other values are checked by how they derive:
 * name keys from ids, tile colours from colour names, symbols from what is available. The last
 * test follows the name keys into the English and Arabic texts.
 */
#include "habits/HabitCatalogue.h"

#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QUuid>

namespace {

QStringList idsOf(const QList<HabitDefinition>& habits)
{
    QStringList ids;
    for (const HabitDefinition& habit : habits)
        ids << habit.id;
    return ids;
}

} // namespace

// The table fixes the order of the categories, and for each one its symbol, its number of habits
// and the first and last habit. Inserting, removing or moving a habit at either end therefore
// fails here.
TEST(HabitCatalogue, CategoriesAndHabitsInDisplayOrder)
{
    const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
    struct Expected {
        const char* id;
        const char* symbol;
        qsizetype habits;
        const char* first;
        const char* last;
    };
    const QList<Expected> expected{
        {"prayers", "moon.stars", 5, "fajr_prayer", "ishaa_prayer"},
        {"spiritual_growth", "sparkles", 7, "morning_adhkar", "practice_gratitude"},
        {"kindness", "hand.raised.fingers.spread", 6, "smile_at_someone", "remove_harm_from_path"},
        {"family_relationships", "figure.2.and.child.holdinghands", 5, "time_with_parents", "resolve_conflicts"},
        {"personal_development", "chart.line.uptrend.xyaxis", 6, "learn_something_new", "organize_workspace"},
        {"health_wellness", "figure.strengthtraining.traditional", 6, "morning_stretches", "maintain_good_posture"},
        {"productivity", "target", 6, "plan_tomorrow_today", "take_productive_break"},
        {"voluntary_worship", "clock.badge.checkmark", 5, "pray_duha", "recite_daily_wird"},
    };
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(catalogue.size(), expected.size());
    qsizetype total = 0;
    QSet<QString> ids;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const HabitCategoryDefinition& category = catalogue[i];
        SCOPED_TRACE(category.id.toStdString());
        EXPECT_EQ(category.id, QLatin1String(expected[i].id));
        // Keys are the id behind a fixed prefix, "category." or "habit.", so renaming an id means
        // renaming its translation key too.
        EXPECT_EQ(category.nameKey, QStringLiteral("category.") + category.id);
        EXPECT_EQ(category.sfSymbol, QLatin1String(expected[i].symbol));
        ASSERT_EQ(category.habits.size(), expected[i].habits);
        EXPECT_EQ(category.habits.first().id, QLatin1String(expected[i].first));
        EXPECT_EQ(category.habits.last().id, QLatin1String(expected[i].last));
        for (const HabitDefinition& habit : category.habits) {
            EXPECT_EQ(habit.nameKey, QStringLiteral("habit.") + habit.id);
            EXPECT_EQ(habit.backgroundColor, standardHabitColor(habit.backgroundColorName)) << habit.id.toStdString();
            // The equality above would also hold for two invalid colours; this line excludes that.
            EXPECT_NE(habit.backgroundColor, QColor()) << habit.id.toStdString();
            EXPECT_TRUE(habitSymbolAvailable(habit.sfSymbol)) << habit.sfSymbol.toStdString();
            // Collected across categories, not within one, since findBuiltInHabit() gets a habit
            // id without a category and needs it to be unique in the whole catalogue.
            ids.insert(habit.id);
        }
        EXPECT_TRUE(habitSymbolAvailable(category.sfSymbol)) << category.sfSymbol.toStdString();
        total += category.habits.size();
    }
    // 5 + 7 + 6 + 5 + 6 + 6 + 6 + 5, the counts in the table above.
    EXPECT_EQ(total, 46);
    EXPECT_EQ(ids.size(), 46); // identifiers are unique
    // The prayers are listed in full, because the table pins just the two ends of a category.
    EXPECT_EQ(idsOf(catalogue.first().habits),
              (QStringList{"fajr_prayer", "dhuhr_prayer", "asr_prayer", "maghrib_prayer", "ishaa_prayer"}));
}

// Samples single habits through findBuiltInHabit() and checks what the order test leaves open: the
// category a habit belongs to, its own symbol, its icon colour and its tile colour name.
TEST(HabitCatalogue, HabitRowsCarryTheirSymbolsAndColours)
{
    struct Row {
        const char* id;
        const char* category;
        const char* symbol;
        // The icon colour is kept as a plain RGB number, independent of the tile's named colour:
        // maghrib_prayer has red for both, but evening_adhkar puts a green icon on an orange tile.
        int icon;
        const char* tile;
    };
    // A row of every category, with the odd ones (a tile colour unlike the icon's, the journal's symbol).
    const QList<Row> rows{
        {"fajr_prayer", "prayers", "sunrise", 0x62B7D5, "mint"},
        {"maghrib_prayer", "prayers", "sunset", 0xEF4444, "red"},
        {"evening_adhkar", "spiritual_growth", "moon.haze", 0x27AE60, "orange"},
        {"reflect_on_actions", "spiritual_growth", "brain.head.profile", 0xE57373, "indigo"},
        {"check_on_elderly", "kindness", "figure.walk.diamond", 0xE91E63, "indigo"},
        {"play_with_children", "family_relationships", "figure.and.child.holdinghands", 0x27AE60, "cyan"},
        {"journal_thoughts", "personal_development", "pencil.line", 0xE91E63, "cyan"},
        {"drink_water", "health_wellness", "drop", 0xFF9800, "pink"},
        {"limit_phone_distractions", "productivity", "laptopcomputer.slash", 0x27AE60, "indigo"},
        {"pray_witr", "voluntary_worship", "star.leadinghalf.filled", 0xE91E63, "pink"},
        {"recite_daily_wird", "voluntary_worship", "text.book.closed", 0x16A085, "cyan"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // A pair: first is the category, second the habit.
        const auto found = findBuiltInHabit(QString::fromLatin1(row.id));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->first.id, QLatin1String(row.category));
        EXPECT_EQ(found->second.sfSymbol, QLatin1String(row.symbol));
        EXPECT_EQ(found->second.iconColorHex, row.icon);
        EXPECT_EQ(found->second.backgroundColorName, QLatin1String(row.tile));
    }
}

// The id must match character for character. Another case, a trailing space, a category's id, a
// null string and a custom habit's id all give no result, so callers have to handle the empty
// optional.
TEST(HabitCatalogue, LookupIsExact)
{
    const auto fajr = findBuiltInHabit(QStringLiteral("fajr_prayer"));
    ASSERT_TRUE(fajr.has_value());
    EXPECT_EQ(fajr->first.id, QStringLiteral("prayers"));
    EXPECT_EQ(fajr->first.nameKey, QStringLiteral("category.prayers"));
    EXPECT_EQ(fajr->second.sfSymbol, QStringLiteral("sunrise"));
    EXPECT_EQ(fajr->second.nameKey, QStringLiteral("habit.fajr_prayer"));

    // Shaped like a custom habit's id and random on each run, so it cannot match a built-in one.
    const QString customId = QStringLiteral("custom_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (const QString& id : {customId, QStringLiteral("Fajr_prayer"), QStringLiteral("fajr_prayer "),
                              QStringLiteral("prayers"), QString()})
        EXPECT_FALSE(findBuiltInHabit(id).has_value()) << id.toStdString();
}

TEST(HabitCatalogue, JournalSymbolFallsBackWhenPencilLineIsMissing)
{
    // Returns an empty string when the habit is not found, so a missing habit fails the comparison
    // instead of crashing. Both returns yield a QString, as the deduced return type requires.
    const auto journalSymbol = [](const QList<HabitCategoryDefinition>& catalogue) {
        for (const HabitCategoryDefinition& category : catalogue) {
            for (const HabitDefinition& habit : category.habits) {
                if (habit.id == QLatin1String("journal_thoughts"))
                    return habit.sfSymbol;
            }
        }
        return QString();
    };
    EXPECT_EQ(journalSymbol(builtInHabitCatalogue()), QStringLiteral("pencil.line"));
    // Stands in for the availability check and reports each symbol but one as present, which makes
    // the fallback reachable whatever symbols the application really has.
    const auto withoutPencilLine = [](const QString& name) { return name != QLatin1String("pencil.line"); };
    EXPECT_EQ(journalSymbol(builtInHabitCatalogue(withoutPencilLine)), QStringLiteral("square.and.pencil"));
    // Every other symbol stays as it is.
    EXPECT_EQ(builtInHabitCatalogue(withoutPencilLine)[3].habits[0].sfSymbol, QStringLiteral("figure.2"));
}

// The table, customHabitColor() and standardHabitColor() must agree on the eight custom names.
// Their order is pinned too, because a new custom habit gets its colour by index into this table.
TEST(HabitCatalogue, CustomColours)
{
    const QList<std::pair<QString, QColor>> table = customHabitColorTable();
    QStringList names;
    for (const auto& [name, color] : table) {
        names << name;
        EXPECT_EQ(color, standardHabitColor(name)) << name.toStdString();
        EXPECT_EQ(customHabitColor(name), color) << name.toStdString();
    }
    EXPECT_EQ(names, (QStringList{"red", "blue", "green", "pink", "cyan", "purple", "mint", "yellow"}));

    const QColor orange = standardHabitColor(QStringLiteral("orange"));
    EXPECT_EQ(orange, QColor(255, 149, 0));
    EXPECT_EQ(customHabitColor(QStringLiteral("mint")), QColor(0, 199, 190));
    // teal is a standard colour but not a custom one, so it turns orange here; orange is not in
    // the table either and arrives at itself through the fallback. Names are case-sensitive, hence
    // "Mint".
    for (const QString& other : {QStringLiteral("Mint"), QStringLiteral("teal"), QStringLiteral("orange"), QString()})
        EXPECT_EQ(customHabitColor(other), orange) << other.toStdString();
}

// Unknown names fall back to orange, so a name that lost its entry would collide with orange and
// leave 12 values instead of 13. Distinct colours therefore also show that each listed name is
// known.
TEST(HabitCatalogue, StandardColoursAreDistinct)
{
    const QStringList names{"red", "orange", "yellow", "green", "mint", "teal", "cyan",
                            "blue", "indigo", "purple", "pink", "brown", "gray"};
    QSet<QRgb> seen;
    for (const QString& name : names)
        seen.insert(standardHabitColor(name).rgb());
    EXPECT_EQ(seen.size(), names.size());
    EXPECT_EQ(standardHabitColor(QStringLiteral("Red")), standardHabitColor(QStringLiteral("orange")));
    EXPECT_EQ(standardHabitColor(QStringLiteral("magenta")), standardHabitColor(QStringLiteral("orange")));
}

// Collects the keys from the catalogue itself, so a new habit is covered as soon as it is added,
// and gathers the failures to report them together instead of stopping at the first.
TEST(HabitCatalogue, EveryNameHasItsEnglishAndArabicText)
{
    QStringList keys;
    for (const HabitCategoryDefinition& category : builtInHabitCatalogue()) {
        keys << category.nameKey;
        for (const HabitDefinition& habit : category.habits)
            keys << habit.nameKey;
    }
    // 8 category names and 46 habit names.
    ASSERT_EQ(keys.size(), 54);

    QHash<QString, QString> english;
    QStringList missing;
    // English has to come first: the Arabic pass compares each text with the English one stored in
    // the pass before.
    for (const char* language : {"en", "ar"}) {
        // Recreated for each language, with a desktop language that is neither of the two, so the
        // text found comes from the stored choice.
        KitTestEnvironment kit(QStringLiteral("fr"));
        kit.defaults.set(QStringLiteral("language"), QString::fromLatin1(language));
        for (const QString& key : keys) {
            const QString text = appLocalized(key);
            // A text equal to its key counts as not translated, and so does an empty one.
            if (text == key || text.isEmpty())
                missing << QString::fromLatin1(language) + QLatin1Char(' ') + key;
            else if (QByteArray(language) == "en")
                english.insert(key, text);
            else if (english.value(key) == text)
                missing << QStringLiteral("ar (English text) ") + key;
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(english.value(QStringLiteral("habit.fajr_prayer")), QStringLiteral("Fajr"));
    EXPECT_EQ(english.value(QStringLiteral("category.family_relationships")), QStringLiteral("Family & Relationships"));
}
