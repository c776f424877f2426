/*
 * Keeps the built-in habits as compact static rows and turns them into the definitions the screens
 * use. A catalogue call walks the rows, derives the localisation keys from the ids and resolves
 * tile colours by name through the standard colour table. The same rows feed the list of drawable
 * symbol names, which in turn decides the journal habit's symbol, so that list must not depend on
 * a built catalogue. Colour lookups that find nothing end in orange.
 */
#include "habits/HabitCatalogue.h"

#include "ui-kit/SystemSymbols.h"

#include <QHash>

namespace {

// One habit as written in the table. The pointers refer to string literals, so a row owns no text;
// it becomes QString only when a catalogue is built.
struct HabitRow {
    const char* id;
    const char* symbol;
    int iconColorHex;
    // A name from standardColors; a name missing there gives an orange tile without any error.
    const char* tile;
};

struct CategoryRow {
    const char* id;
    const char* symbol;
    QList<HabitRow> habits;
};

// The journal habit's symbol is picked when the catalogue is built; every other symbol is fixed.
constexpr const char* journalSymbol = "pencil.line";
// No row carries this name, so habitSymbolNames adds it by hand.
constexpr const char* journalFallback = "square.and.pencil";

// An id also serves as the habitId of stored rows and as the tail of the translation key, so
// renaming one detaches both. The five ids under "prayers" must match HabitIds::prayerHabitIds,
// which lists them separately.
const QList<CategoryRow>& catalogueRows()
{
    static const QList<CategoryRow> rows{
        {"prayers", "moon.stars",
         {{"fajr_prayer", "sunrise", 0x62B7D5, "mint"},
          {"dhuhr_prayer", "sun.max", 0x4CAF50, "green"},
          {"asr_prayer", "sun.min", 0xFBC02D, "yellow"},
          {"maghrib_prayer", "sunset", 0xEF4444, "red"},
          {"ishaa_prayer", "moon.stars", 0x8B5CF6, "purple"}}},
        {"spiritual_growth", "sparkles",
         {{"morning_adhkar", "sunrise.circle", 0xFF9800, "red"},
          {"evening_adhkar", "moon.haze", 0x27AE60, "orange"},
          {"read_quran", "book", 0x2196F3, "teal"},
          {"dua_for_others", "heart", 0xFBC02D, "cyan"},
          {"seek_forgiveness", "hands.clap", 0xE91E63, "mint"},
          {"reflect_on_actions", "brain.head.profile", 0xE57373, "indigo"},
          {"practice_gratitude", "face.smiling", 0x9C27B0, "purple"}}},
        {"kindness", "hand.raised.fingers.spread",
         {{"smile_at_someone", "face.smiling.inverse", 0xFF9800, "green"},
          {"household_chores", "house", 0x27AE60, "blue"},
          {"feed_the_hungry", "fork.knife", 0x2196F3, "yellow"},
          {"give_charity", "banknote", 0xFBC02D, "cyan"},
          {"check_on_elderly", "figure.walk.diamond", 0xE91E63, "indigo"},
          {"remove_harm_from_path", "leaf", 0x5C6BC0, "purple"}}},
        {"family_relationships", "figure.2.and.child.holdinghands",
         {{"time_with_parents", "figure.2", 0xFF9800, "red"},
          {"play_with_children", "figure.and.child.holdinghands", 0x27AE60, "cyan"},
          {"express_love_spouse", "heart.circle", 0x2196F3, "indigo"},
          {"call_distant_relatives", "phone", 0xFBC02D, "blue"},
          {"resolve_conflicts", "hand.raised", 0xE91E63, "orange"}}},
        {"personal_development", "chart.line.uptrend.xyaxis",
         {{"learn_something_new", "lightbulb", 0xFF9800, "blue"},
          {"read_beneficial_book", "books.vertical", 0x27AE60, "mint"},
          {"practice_a_skill", "trophy", 0x2196F3, "red"},
          {"set_daily_goals", "flag", 0xFBC02D, "purple"},
          {"journal_thoughts", journalSymbol, 0xE91E63, "cyan"},
          {"organize_workspace", "rectangle.grid.2x2", 0x5C6BC0, "indigo"}}},
        {"health_wellness", "figure.strengthtraining.traditional",
         {{"morning_stretches", "figure.flexibility", 0x039BE5, "purple"},
          {"drink_water", "drop", 0xFF9800, "pink"},
          {"eat_healthy_meals", "carrot", 0x27AE60, "teal"},
          {"take_short_walk", "figure.walk", 0x2196F3, "blue"},
          {"sleep_early", "moon.zzz", 0xFBC02D, "orange"},
          {"maintain_good_posture", "figure.stand", 0xE91E63, "red"}}},
        {"productivity", "target",
         {{"plan_tomorrow_today", "calendar", 0x039BE5, "yellow"},
          {"deep_focus_work", "timer", 0xFF9800, "mint"},
          {"limit_phone_distractions", "laptopcomputer.slash", 0x27AE60, "indigo"},
          {"complete_priority_task", "checkmark.circle", 0x2196F3, "cyan"},
          {"review_daily_progress", "chart.bar", 0xFBC02D, "orange"},
          {"take_productive_break", "cup.and.saucer", 0xE91E63, "purple"}}},
        {"voluntary_worship", "clock.badge.checkmark",
         {{"pray_duha", "sun.max.circle", 0x2196F3, "green"},
          {"pray_tahajjud", "moon.circle", 0xFBC02D, "purple"},
          {"pray_witr", "star.leadinghalf.filled", 0xE91E63, "pink"},
          {"fast_monday_thursday", "calendar.badge.clock", 0x039BE5, "blue"},
          {"recite_daily_wird", "text.book.closed", 0x16A085, "cyan"}}},
    };
    return rows;
}

// The platform's usual light-appearance values of its named standard colours.
const QList<std::pair<QString, QColor>>& standardColors()
{
    static const QList<std::pair<QString, QColor>> colors{
        {QStringLiteral("red"), QColor(255, 59, 48)},     {QStringLiteral("orange"), QColor(255, 149, 0)},
        {QStringLiteral("yellow"), QColor(255, 204, 0)},  {QStringLiteral("green"), QColor(52, 199, 89)},
        {QStringLiteral("mint"), QColor(0, 199, 190)},    {QStringLiteral("teal"), QColor(48, 176, 199)},
        {QStringLiteral("cyan"), QColor(50, 173, 230)},   {QStringLiteral("blue"), QColor(0, 122, 255)},
        {QStringLiteral("indigo"), QColor(88, 86, 214)},  {QStringLiteral("purple"), QColor(175, 82, 222)},
        {QStringLiteral("pink"), QColor(255, 45, 85)},    {QStringLiteral("brown"), QColor(162, 132, 94)},
        {QStringLiteral("gray"), QColor(142, 142, 147)},
    };
    return colors;
}

// The fallback of both colour lookups, equal to the "orange" entry of standardColors.
const QColor& orange()
{
    static const QColor color(255, 149, 0);
    return color;
}

} // namespace

QList<HabitCategoryDefinition> builtInHabitCatalogue()
{
    // habitSymbolAvailable looks at the raw rows, not at a built catalogue, so this call does not
    // lead back into itself.
    return builtInHabitCatalogue(&habitSymbolAvailable);
}

QList<HabitCategoryDefinition> builtInHabitCatalogue(const std::function<bool(const QString&)>& symbolAvailable)
{
    // Settled once before the loop, because the row itself holds only the preferred name.
    const QString journal = availableSymbolName(QString::fromLatin1(journalSymbol),
                                                {QString::fromLatin1(journalFallback)}, symbolAvailable);
    QList<HabitCategoryDefinition> categories;
    categories.reserve(catalogueRows().size());
    for (const CategoryRow& row : catalogueRows()) {
        HabitCategoryDefinition category;
        category.id = QString::fromLatin1(row.id);
        category.nameKey = QStringLiteral("category.") + category.id;
        category.sfSymbol = QString::fromLatin1(row.symbol);
        category.habits.reserve(row.habits.size());
        for (const HabitRow& habitRow : row.habits) {
            HabitDefinition habit;
            habit.id = QString::fromLatin1(habitRow.id);
            habit.nameKey = QStringLiteral("habit.") + habit.id;
            // Compares addresses, not text: the journal row was filled from journalSymbol itself,
            // so its pointer is the same one. A row that spelled out the same text as its own
            // literal would not be certain to match.
            habit.sfSymbol = habitRow.symbol == journalSymbol ? journal : QString::fromLatin1(habitRow.symbol);
            habit.iconColorHex = habitRow.iconColorHex;
            habit.backgroundColorName = QString::fromLatin1(habitRow.tile);
            habit.backgroundColor = standardHabitColor(habit.backgroundColorName);
            category.habits.append(habit);
        }
        categories.append(category);
    }
    return categories;
}

// Builds a complete catalogue for each call and scans it in display order. The pair holds copies,
// so it stays valid after the local list is gone.
std::optional<std::pair<HabitCategoryDefinition, HabitDefinition>> findBuiltInHabit(const QString& habitId)
{
    const QList<HabitCategoryDefinition> categories = builtInHabitCatalogue();
    for (const HabitCategoryDefinition& category : categories) {
        for (const HabitDefinition& habit : category.habits) {
            if (habit.id == habitId)
                return std::make_pair(category, habit);
        }
    }
    return std::nullopt;
}

// Takes its colours from standardHabitColor by name, so both tables agree on a shade. All eight
// names exist in standardColors; one that did not would enter as orange. The list is filled once
// and handed out as an implicitly shared copy.
QList<std::pair<QString, QColor>> customHabitColorTable()
{
    static const QList<std::pair<QString, QColor>> table = [] {
        QList<std::pair<QString, QColor>> entries;
        for (const char* name : {"red", "blue", "green", "pink", "cyan", "purple", "mint", "yellow"})
            entries.append({QString::fromLatin1(name), standardHabitColor(QString::fromLatin1(name))});
        return entries;
    }();
    return table;
}

// Knows only the eight names of the custom table: "teal" is a standard colour, yet here it gives
// orange, while standardHabitColor("teal") gives QColor(48, 176, 199).
QColor customHabitColor(const QString& name)
{
    for (const auto& [entryName, color] : customHabitColorTable()) {
        if (entryName == name)
            return color;
    }
    return orange();
}

// Scans the thirteen entries for an exact match, so "Mint" with a capital falls through to orange.
QColor standardHabitColor(const QString& name)
{
    for (const auto& [entryName, color] : standardColors()) {
        if (entryName == name)
            return color;
    }
    return orange();
}

QStringList habitSymbolNames()
{
    // Collected once. A symbol added to a row is picked up by itself, while one drawn only by a
    // screen has to be added to the literal list below.
    static const QStringList names = [] {
        QStringList all;
        for (const CategoryRow& row : catalogueRows()) {
            all << QString::fromLatin1(row.symbol);
            for (const HabitRow& habit : row.habits)
                all << QString::fromLatin1(habit.symbol);
        }
        all << QString::fromLatin1(journalFallback);
        // The symbols the habit screens draw beside the catalogue's.
        for (const char* name : {"star.fill", "person.fill", "checkmark", "flame.fill", "chevron.left",
                                 "chevron.right", "calendar", "plus", "trash", "info.circle", "chart.bar.fill",
                                 "xmark"})
            all << QString::fromLatin1(name);
        // Some names occur twice: "moon.stars" marks both the prayers category and ishaa_prayer,
        // and "calendar" is in a row and in the list above. The first occurrence stays.
        all.removeDuplicates();
        return all;
    }();
    return names;
}

bool habitSymbolAvailable(const QString& name)
{
    return habitSymbolNames().contains(name);
}
