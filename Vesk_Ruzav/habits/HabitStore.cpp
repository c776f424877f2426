#include "habits/HabitStore.h"

// Placeholder: the SQLite store comes next.

struct HabitStore::Private {
    QString path;
};

QString HabitStore::fileName() { return QStringLiteral("habits.sqlite"); }
std::unique_ptr<HabitStore> HabitStore::open(const QString&) { return nullptr; }
bool HabitStore::erase(const QString&) { return false; }
HabitStore::HabitStore(QString path) : d(std::make_unique<Private>(Private{std::move(path)})) {}
HabitStore::~HabitStore() = default;
QString HabitStore::path() const { return d->path; }
int HabitStore::schemaVersion() const { return 0; }
int HabitStore::currentSchemaVersion() { return 0; }
bool HabitStore::transaction(const std::function<bool()>&) { return false; }
QList<SelectedHabit> HabitStore::selectedHabits(bool* ok) const { if (ok) *ok = false; return {}; }
std::optional<SelectedHabit> HabitStore::selectedHabit(const QString&) const { return std::nullopt; }
bool HabitStore::saveSelectedHabit(const SelectedHabit&) { return false; }
bool HabitStore::removeSelectedHabit(const QString&) { return false; }
QList<CustomHabit> HabitStore::customHabits(bool* ok) const { if (ok) *ok = false; return {}; }
std::optional<CustomHabit> HabitStore::customHabit(const QString&) const { return std::nullopt; }
bool HabitStore::saveCustomHabit(const CustomHabit&) { return false; }
bool HabitStore::removeCustomHabit(const QString&) { return false; }
QList<HabitCompletion> HabitStore::completions(bool* ok) const { if (ok) *ok = false; return {}; }
QList<HabitCompletion> HabitStore::completionsBetween(QDate, QDate, bool* ok) const { if (ok) *ok = false; return {}; }
QList<HabitCompletion> HabitStore::completionsOf(const QString&, bool* ok) const { if (ok) *ok = false; return {}; }
std::optional<HabitCompletion> HabitStore::completion(const QString&, QDate) const { return std::nullopt; }
bool HabitStore::setCompletion(const QString&, QDate, bool) { return false; }
bool HabitStore::removeCompletions(const QString&) { return false; }
QList<HabitStreak> HabitStore::streaks(bool* ok) const { if (ok) *ok = false; return {}; }
std::optional<HabitStreak> HabitStore::streak(const QString&) const { return std::nullopt; }
bool HabitStore::saveStreak(const HabitStreak&) { return false; }
bool HabitStore::removeStreak(const QString&) { return false; }
QList<PrayerSubHabitCompletion> HabitStore::subHabitCompletions(bool* ok) const { if (ok) *ok = false; return {}; }
QList<PrayerSubHabitCompletion> HabitStore::subHabitCompletionsBetween(QDate, QDate, bool* ok) const { if (ok) *ok = false; return {}; }
QList<PrayerSubHabitCompletion> HabitStore::subHabitCompletionsOf(const QString&, QDate, bool* ok) const { if (ok) *ok = false; return {}; }
bool HabitStore::setSubHabitCompletion(const QString&, QDate, const QString&, bool) { return false; }
bool HabitStore::removeSubHabitCompletions(const QString&, QDate) { return false; }
std::pair<int, int> todayHabitProgress(const HabitStore*, QDate) { return {0, 0}; }
