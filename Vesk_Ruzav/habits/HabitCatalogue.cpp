#include "habits/HabitCatalogue.h"

// Placeholder: the catalogue's entries come next.

QList<HabitCategoryDefinition> builtInHabitCatalogue() { return {}; }
std::optional<std::pair<HabitCategoryDefinition, HabitDefinition>> findBuiltInHabit(const QString&) { return std::nullopt; }
QList<std::pair<QString, QColor>> customHabitColorTable() { return {}; }
QColor customHabitColor(const QString&) { return QColor(255, 149, 0); }
QColor standardHabitColor(const QString&) { return QColor(255, 149, 0); }
