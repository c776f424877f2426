/*
 * Drives the two models behind adding habits against a store, a clock and an event log that
 * HabitSheetsWorld bundles together. A typical test seeds world.store directly, builds a model on
 * &world.environment, makes the calls a screen would make, then checks the stored rows, what the
 * model still offers and the events sent. A custom habit travels in two steps: the sheet model
 * puts it in customHabits(), and addCustomHabit() later adds a row for it to selectedHabits(). The
 * models hold a pointer into the world, so the world is declared first and outlives them.
 */
#include "HabitSheetsTestSupport.h"

#include "habits/CustomHabitSheetModel.h"
#include "habits/HabitAddingModel.h"
#include "habits/HabitCatalogue.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

// Keeps the model's order, so comparing the result with a list checks membership and order at
// once.
QStringList offeredCategoryIds(const HabitAddingModel& model)
{
    QStringList ids;
    for (const auto& category : model.availableCategories())
        ids << category.id;
    return ids;
}

// An unknown category and a category without habits both give an empty list, so tests that care
// about the difference check offeredCategoryIds() as well. The loop does not stop at a match: a
// category offered twice would yield its habits twice and fail the comparison.
QStringList offeredHabitIds(const HabitAddingModel& model, const QString& categoryId)
{
    QStringList ids;
    for (const auto& category : model.availableCategories()) {
        if (category.id == categoryId) {
            for (const HabitDefinition& habit : category.availableHabits)
                ids << habit.id;
        }
    }
    return ids;
}

// The prayer flag follows from the category id, so a seeded row cannot contradict itself. The date
// is fixed and in UTC, which keeps the rows independent of the machine's clock and time zone.
SelectedHabit tracked(const QString& id, const QString& category)
{
    return SelectedHabit{id, category, category == QLatin1String("prayers"),
                         QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc())};
}

// The default colour is one of the names in the custom colour table; a test that wants the
// fallback colour passes a name from outside it.
CustomHabit custom(const QString& id, const QString& name, const QString& color = QStringLiteral("mint"))
{
    return CustomHabit{id, name, color, QDateTime(QDate(2026, 3, 2), QTime(8, 0), QTimeZone::utc())};
}

// The catalogue's categories other than the prayers, in order.
QStringList nonPrayerCategories()
{
    // Derived from the catalogue instead of written out, so the expectations follow when a
    // category is added or moved.
    QStringList ids;
    for (const auto& category : builtInHabitCatalogue()) {
        if (category.id != QLatin1String("prayers"))
            ids << category.id;
    }
    return ids;
}

} // namespace

// Looks at one store in two states, empty and then seeded, with a fresh model for each. The second
// model is built after the seeding, so the expectations do not depend on a living model noticing
// writes made behind its back.
TEST(HabitAdding, OffersEveryUntrackedHabitButNeverThePrayers)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
    // Guards at(1) and at(2) below; the next check guards mid(1), which drops the prayers by
    // position and not by id.
    ASSERT_GE(catalogue.size(), 3);
    ASSERT_EQ(catalogue.first().id, QStringLiteral("prayers"));

    // Nothing tracked: every category but the prayers, each with all its habits, in catalogue order.
    {
        HabitAddingModel model(&world.environment);
        EXPECT_EQ(offeredCategoryIds(model), nonPrayerCategories());
        for (const auto& category : catalogue.mid(1)) {
            QStringList all;
            for (const auto& habit : category.habits)
                all << habit.id;
            EXPECT_EQ(offeredHabitIds(model, category.id), all) << category.id.toStdString();
        }
        // No custom habit exists yet, so this list is empty although nothing is tracked;
        // allAdded() has to stay false because built-in habits are still on offer.
        EXPECT_TRUE(model.availableCustomHabits().isEmpty());
        EXPECT_FALSE(model.allAdded());
    }

    // The prayers tracked, one habit of the second category, and every habit of the third: the prayers
    // stay away, the second category loses that habit, the third disappears with its header.
    for (const auto& prayer : catalogue.first().habits)
        ASSERT_TRUE(world.store->saveSelectedHabit(tracked(prayer.id, QStringLiteral("prayers"))));
    // Copies, taken by position. With the present catalogue these are spiritual_growth with seven
    // habits and kindness with six.
    const HabitCategoryDefinition second = catalogue.at(1);
    const HabitCategoryDefinition third = catalogue.at(2);
    ASSERT_TRUE(world.store->saveSelectedHabit(tracked(second.habits.first().id, second.id)));
    for (const auto& habit : third.habits)
        ASSERT_TRUE(world.store->saveSelectedHabit(tracked(habit.id, third.id)));
    // Two custom habits, one of them tracked: only the other is offered.
    ASSERT_TRUE(world.store->saveCustomHabit(custom(QStringLiteral("custom_A"), QStringLiteral("read"))));
    ASSERT_TRUE(world.store->saveCustomHabit(custom(QStringLiteral("custom_B"), QStringLiteral("🏃 run"), QStringLiteral("teal"))));
    ASSERT_TRUE(world.store->saveSelectedHabit(tracked(QStringLiteral("custom_A"), QStringLiteral("my_habits"))));

    HabitAddingModel model(&world.environment);
    // Of eight categories seven are not prayers, and taking out the third leaves six, still in
    // catalogue order. The second one stays because just one of its habits is tracked.
    QStringList expected = nonPrayerCategories();
    expected.removeAll(third.id);
    EXPECT_EQ(offeredCategoryIds(model), expected);
    EXPECT_FALSE(offeredHabitIds(model, second.id).contains(second.habits.first().id));
    // Together with the missing id above, the size shows that nothing else was dropped: seven
    // habits become six.
    EXPECT_EQ(offeredHabitIds(model, second.id).size(), second.habits.size() - 1);
    ASSERT_EQ(model.availableCustomHabits().size(), 1);
    EXPECT_EQ(model.availableCustomHabits().first().habitId, QStringLiteral("custom_B"));
    // The same custom habits as maps with string keys. A misspelt or missing key gives an empty
    // value, not an error, so the comparisons below also pin the key names.
    const QVariantMap card = model.customHabitsVariant().first().toMap();
    EXPECT_EQ(card.value("name").toString(), QStringLiteral("🏃 run"));
    EXPECT_EQ(card.value("initial").toString(), QStringLiteral("🏃"));
    // A colour outside the custom table shows orange.
    EXPECT_EQ(card.value("color").value<QColor>(), customHabitColor(QStringLiteral("teal")));
}

// "First character" means what a reader sees as one, not one QChar. The runner emoji takes two
// UTF-16 units, and the thumb with its skin tone is two code points in four units, so cutting
// after the first unit would leave half a surrogate pair. An empty name gives an empty initial.
TEST(HabitAdding, InitialsAreTheFirstCharacterUpperCased)
{
    const struct {
        const char* name;
        const char* initial;
    } cases[] = {{"read", "R"}, {"Walk", "W"}, {"émile", "É"}, {"🏃 run", "🏃"}, {"👍🏽 good", "👍🏽"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(HabitAddingModel::initialOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.initial)) << c.name;
}

// Follows one model through a successful add, a run of refused ones and a custom habit. The steps
// share the store and the event log, so the later counts build on the earlier ones.
TEST(HabitAdding, ATapTracksOneHabitOnceAndTheCardLeaves)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
    ASSERT_GE(catalogue.size(), 2);
    const HabitCategoryDefinition category = catalogue.at(1);
    const QString habitId = category.habits.first().id;
    ASSERT_TRUE(world.store->saveCustomHabit(custom(QStringLiteral("custom_X"), QStringLiteral("Stretch"))));

    HabitAddingModel model(&world.environment);
    model.appeared();
    int listChanges = 0;
    // Connected after construction and appeared(), so signals from those two are not counted and
    // the later check speaks for addHabit() alone.
    QObject::connect(&model, &HabitAddingModel::listsChanged, [&] { ++listChanges; });

    EXPECT_TRUE(model.addHabit(category.id, habitId));
    const QList<SelectedHabit> rows = world.store->selectedHabits();
    // Has to stop the test on failure, because first() must not be called on an empty list.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().habitId, habitId);
    EXPECT_EQ(rows.first().categoryId, category.id);
    EXPECT_FALSE(rows.first().isPrayer);
    // Equality to the exact time holds because the model takes the date from the world's clock,
    // not from the system.
    EXPECT_EQ(rows.first().dateAdded, world.clock.now());
    EXPECT_FALSE(offeredHabitIds(model, category.id).contains(habitId));
    // At least one signal is required; the model stays free to announce the change more than once.
    EXPECT_GE(listChanges, 1);
    // Comparing the whole list demands one event with exactly these two keys, so a repeated event
    // or an extra field fails too.
    EXPECT_EQ(world.events(QStringLiteral("habit_added")),
              (QList<QVariantMap>{{{"habitId", habitId}, {"categoryId", category.id}}}));

    // A second click on the same habit, a habit under the wrong category, a prayer or an unknown id
    // writes nothing and sends nothing.
    EXPECT_FALSE(model.addHabit(category.id, habitId));
    // Both at() calls need this guard, since the test has so far established just two categories
    // and one habit. The habit used is real and untracked, which leaves the wrong category as the
    // reason for the refusal.
    if (category.habits.size() > 1 && catalogue.size() > 2) {
        EXPECT_FALSE(model.addHabit(catalogue.at(2).id, category.habits.at(1).id));
    }
    EXPECT_FALSE(model.addHabit(QStringLiteral("prayers"), catalogue.first().habits.first().id));
    EXPECT_FALSE(model.addHabit(category.id, QStringLiteral("no_such_habit")));
    EXPECT_FALSE(model.addCustomHabit(QStringLiteral("custom_missing")));
    // Still the single row and the single event from the first tap, after up to five refused
    // calls.
    EXPECT_EQ(world.store->selectedHabits().size(), 1);
    EXPECT_EQ(world.events(QStringLiteral("habit_added")).size(), 1);

    // The user's own habit: tracked under "my_habits", not a prayer.
    EXPECT_TRUE(model.addCustomHabit(QStringLiteral("custom_X")));
    const auto customRow = world.store->selectedHabit(QStringLiteral("custom_X"));
    ASSERT_TRUE(customRow);
    EXPECT_EQ(customRow->categoryId, QStringLiteral("my_habits"));
    EXPECT_FALSE(customRow->isPrayer);
    EXPECT_TRUE(model.availableCustomHabits().isEmpty());
    // Relies on events() keeping the order of sending: the custom habit's event comes after the
    // built-in one's.
    EXPECT_EQ(world.events(QStringLiteral("habit_added")).last(),
              (QVariantMap{{"habitId", QStringLiteral("custom_X")}, {"categoryId", QStringLiteral("my_habits")}}));
    // Clicks that are refused for their arguments leave no error text behind, in contrast to the
    // refused save tested further down.
    EXPECT_TRUE(model.errorMessage().isEmpty());
}

// Runs three visits to the screen and compares all their closing events at the end, so a count
// that leaks from one visit into the next shows up as a wrong number.
TEST(HabitAdding, TheClosingEventCountsTheHabitsAddedSinceTheLatestAppearance)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
    ASSERT_GE(catalogue.size(), 2);
    const HabitCategoryDefinition category = catalogue.at(1);
    // The loops below index habits 0 to 2 of this category.
    ASSERT_GE(category.habits.size(), 3);
    // A row that exists before the first visit: that visit must report 0, not 1.
    ASSERT_TRUE(world.store->saveSelectedHabit(tracked(catalogue.first().habits.first().id, QStringLiteral("prayers"))));

    HabitAddingModel model(&world.environment);
    model.appeared();
    model.disappeared();
    // The second appearance starts a new count, and the three habits added after it give 3.
    model.appeared();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(model.addHabit(category.id, category.habits.at(i).id));
    model.disappeared();
    // Habits removed elsewhere while the screen showed never make the count negative.
    model.appeared();
    // Removes the rows through the store, past the model. The table goes from four rows to one
    // during this visit, so a plain difference would be -3 where 0 is expected.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(world.store->removeSelectedHabit(category.habits.at(i).id));
    model.disappeared();
    EXPECT_EQ(world.events(QStringLiteral("habit_add_screen_closed")),
              (QList<QVariantMap>{{{"habitsAddedCount", 0}}, {{"habitsAddedCount", 3}}, {{"habitsAddedCount", 0}}}));

    // This event carries no data. The inner QVariantMap{} is spelled out so that the expected list
    // holds one empty map instead of being empty itself.
    model.createCustomHabitPressed();
    EXPECT_EQ(world.events(QStringLiteral("habit_create_custom_sheet_opened")), (QList<QVariantMap>{QVariantMap{}}));
}

// Tracks the whole catalogue plus one custom habit and counts the rows while saving them, so the
// expected total follows the catalogue. At present that is 46 + 1 = 47.
TEST(HabitAdding, WhenEverythingIsTrackedOnlyTheAllAddedBlockRemains)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    int rows = 0;
    for (const auto& category : builtInHabitCatalogue()) {
        for (const auto& habit : category.habits) {
            ASSERT_TRUE(world.store->saveSelectedHabit(tracked(habit.id, category.id)));
            ++rows;
        }
    }
    ASSERT_TRUE(world.store->saveCustomHabit(custom(QStringLiteral("custom_Y"), QStringLiteral("Journal"))));
    ASSERT_TRUE(world.store->saveSelectedHabit(tracked(QStringLiteral("custom_Y"), QStringLiteral("my_habits"))));
    ++rows;

    HabitAddingModel model(&world.environment);
    EXPECT_TRUE(model.allAdded());
    EXPECT_TRUE(model.availableCategories().isEmpty());
    EXPECT_TRUE(model.availableCustomHabits().isEmpty());
    // Called by hand in place of a screen that shows the block.
    model.allAddedShown();
    // The tracked prayers count too.
    EXPECT_EQ(world.events(QStringLiteral("habit_all_habits_added")), (QList<QVariantMap>{{{"totalHabits", rows}}}));
}

// The custom habit is saved and the model built before writes are refused; in the other order the
// seeding itself would fail. An add that fails must leave the offer, the rows and the event log as
// they were, and set the error text.
TEST(HabitAdding, ARefusedSaveIsReportedAndSendsNothing)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
    ASSERT_GE(catalogue.size(), 2);
    const HabitCategoryDefinition category = catalogue.at(1);
    ASSERT_TRUE(world.store->saveCustomHabit(custom(QStringLiteral("custom_Z"), QStringLiteral("Sleep early"))));
    HabitAddingModel model(&world.environment);
    ASSERT_TRUE(world.refuseWrites());

    EXPECT_FALSE(model.addHabit(category.id, category.habits.first().id));
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Couldn't add the habit. Try again."));
    EXPECT_FALSE(model.addCustomHabit(QStringLiteral("custom_Z")));
    EXPECT_TRUE(world.store->selectedHabits().isEmpty());
    // The cards stay on offer.
    EXPECT_TRUE(offeredHabitIds(model, category.id).contains(category.habits.first().id));
    EXPECT_EQ(model.availableCustomHabits().size(), 1);
    EXPECT_TRUE(world.events(QStringLiteral("habit_added")).isEmpty());

    // Without any store the same.
    world.environment.store = nullptr;
    HabitAddingModel storeless(&world.environment);
    EXPECT_FALSE(storeless.addHabit(category.id, category.habits.first().id));
    EXPECT_FALSE(storeless.errorMessage().isEmpty());
    EXPECT_TRUE(world.events(QStringLiteral("habit_added")).isEmpty());
}

// Trimming touches the ends alone: the double space inside "Two  words" stays. It covers the
// no-break space and the ideographic space but keeps newlines, so QString::trimmed(), which strips
// those as well, is no substitute.
TEST(CustomHabitSheet, NamesAreTrimmedOfSpacesAndTabsAndNeverEmpty)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"  Read  ", "Read"},          {"\tWalk\t ", "Walk"},   {"Two  words", "Two  words"},
                 {"   ", ""},                  {"", ""},                {"\u00A0Tea\u3000", "Tea"},
                 {"\nNote\n", "\nNote\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(CustomHabitSheetModel::trimmedName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;

    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    CustomHabitSheetModel sheet(&world.environment);
    sheet.setHabitName(QStringLiteral("   "));
    EXPECT_FALSE(sheet.canCreate());
    // A blank name is turned down quietly: create() returns false without a row, an event or an
    // error text. The text is for saves that fail.
    EXPECT_FALSE(sheet.create());
    EXPECT_TRUE(world.store->customHabits().isEmpty());
    EXPECT_TRUE(world.events().isEmpty());
    EXPECT_TRUE(sheet.errorMessage().isEmpty());
}

// Creates twice from one sheet to show that each call makes its own row and id, even when the
// names are equal.
TEST(CustomHabitSheet, CreatingStoresOneUntrackedHabitAndTheEventCarriesNoName)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    CustomHabitSheetModel sheet(&world.environment);
    QStringList created;
    QObject::connect(&sheet, &CustomHabitSheetModel::created, [&](const QString& id) { created << id; });

    sheet.setHabitName(QStringLiteral("  Call Mum  "));
    EXPECT_TRUE(sheet.canCreate());
    ASSERT_TRUE(sheet.create());
    // Typed without the padding this time, so both rows end up with the same name, which is
    // allowed.
    sheet.setHabitName(QStringLiteral("Call Mum"));
    ASSERT_TRUE(sheet.create());

    const QList<CustomHabit> rows = world.store->customHabits();
    ASSERT_EQ(rows.size(), 2);
    // The id is "custom_" and a UUID in upper-case hexadecimal without braces.
    const QRegularExpression id(QStringLiteral("^custom_[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QStringList tableNames;
    for (const auto& entry : customHabitColorTable())
        tableNames << entry.first;
    for (const CustomHabit& row : rows) {
        EXPECT_TRUE(id.match(row.habitId).hasMatch()) << row.habitId.toStdString();
        // 7 characters of prefix and 36 of UUID. The size also rules out a trailing newline, which
        // $ in the pattern would let through.
        EXPECT_EQ(row.habitId.size(), 43);
        EXPECT_EQ(row.name, QStringLiteral("Call Mum"));
        EXPECT_TRUE(tableNames.contains(row.colorName)) << row.colorName.toStdString();
        EXPECT_EQ(row.dateCreated, world.clock.now());
    }
    EXPECT_NE(rows.at(0).habitId, rows.at(1).habitId);
    // Expects the signal once per creation with the stored id, in the order in which
    // customHabits() lists the rows, although both rows carry the same clock time.
    EXPECT_EQ(created, (QStringList{rows.at(0).habitId, rows.at(1).habitId}));
    // Creating does not track: the add screen offers it under "My Habits".
    EXPECT_TRUE(world.store->selectedHabits().isEmpty());
    EXPECT_EQ(HabitAddingModel(&world.environment).availableCustomHabits().size(), 2);
    // The typed name never leaves the computer.
    EXPECT_EQ(world.events(QStringLiteral("custom_habit_created")),
              (QList<QVariantMap>{{{"habitId", rows.at(0).habitId}}, {{"habitId", rows.at(1).habitId}}}));
    // Counts events of whatever name. With the exact maps above, this shows that the typed name is
    // in none of them.
    EXPECT_EQ(world.events().size(), 2);
}

TEST(CustomHabitSheet, ColoursComeFromTheTableUniformly)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    const auto table = customHabitColorTable();
    ASSERT_EQ(table.size(), 8);
    // The index drawn picks the table entry.
    CustomHabitSheetModel fixed(&world.environment);
    // Replaces the random source with one that picks the highest valid index: for 8 entries that
    // is 7, the table's last colour.
    fixed.setRandomIndex([](int count) { return count - 1; });
    fixed.setHabitName(QStringLiteral("Last colour"));
    ASSERT_TRUE(fixed.create());
    EXPECT_EQ(world.store->customHabits().first().colorName, table.last().first);

    // The system's random source over many creations reaches every colour.
    CustomHabitSheetModel sheet(&world.environment);
    sheet.setHabitName(QStringLiteral("Many"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(sheet.create());
    // The list also contains the row made by the first sheet, so the last colour is present
    // whatever the loop draws.
    for (const CustomHabit& row : world.store->customHabits())
        seen.insert(row.colorName);
    EXPECT_EQ(seen.size(), 8);
}

// After a failed save the typed name must still be in the sheet, so that the user can try again
// without retyping, and created must not fire, since no habit exists to announce.
TEST(CustomHabitSheet, ARefusedSaveKeepsTheSheetAndSendsNothing)
{
    HabitSheetsWorld world;
    ASSERT_TRUE(world.store);
    CustomHabitSheetModel sheet(&world.environment);
    int created = 0;
    QObject::connect(&sheet, &CustomHabitSheetModel::created, [&] { ++created; });
    ASSERT_TRUE(world.refuseWrites());
    sheet.setHabitName(QStringLiteral("Read"));
    EXPECT_FALSE(sheet.create());
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("Couldn't save your habit. Try again."));
    EXPECT_EQ(sheet.habitName(), QStringLiteral("Read"));
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(world.store->customHabits().isEmpty());
    EXPECT_TRUE(world.events().isEmpty());
}
