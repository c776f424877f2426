#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// The built-in habits: eight categories in display order (prayers first), each habit with its stable
// id, the localisation key of its name ("habit." + id), its symbol, the symbol's colour and the tile's
// colour. Names are shown with appLocalized(nameKey).
struct HabitDefinition {
    QString id;
    QString nameKey;
    QString sfSymbol;
    int iconColorHex = 0;    // 0xRRGGBB
    QColor backgroundColor;  // a named standard colour (see standardHabitColor)
    QString backgroundColorName; // that colour's name ("mint", "green", ...)
};

struct HabitCategoryDefinition {
    QString id;
    QString nameKey;
    QString sfSymbol;
    QList<HabitDefinition> habits;
};

// The whole catalogue, built anew on every call. The journal habit shows "pencil.line" where the habit
// symbols draw it, else "square.and.pencil".
QList<HabitCategoryDefinition> builtInHabitCatalogue();
// The same, asking `symbolAvailable` which symbols can be drawn.
QList<HabitCategoryDefinition> builtInHabitCatalogue(const std::function<bool(const QString&)>& symbolAvailable);
// The first habit with exactly this id, with its category; none for any other id (a custom habit's).
std::optional<std::pair<HabitCategoryDefinition, HabitDefinition>> findBuiltInHabit(const QString& habitId);

// The custom habits' colours, in order: "red", "blue", "green", "pink", "cyan", "purple", "mint", "yellow".
QList<std::pair<QString, QColor>> customHabitColorTable();
// The colour of that name in the table (exactly, case-sensitive); orange for any other text.
QColor customHabitColor(const QString& name);
// The application's standard colour of a name ("red", "orange", "yellow", "green", "mint", "teal",
// "cyan", "blue", "indigo", "purple", "pink", "brown", "gray"); orange for an unknown name.
QColor standardHabitColor(const QString& name);

// Every symbol name HabitSymbol draws: the catalogue's (categories and habits, the journal's fallback
// included) and the few the habit screens use beside them.
QStringList habitSymbolNames();
bool habitSymbolAvailable(const QString& name);
