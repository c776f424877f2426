#pragma once

#include "blocking/PCSchedule.h"

#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ChildBlockerLink;

namespace platform {
class Clock;
} // namespace platform

// The block sessions and schedules, kept as one JSON array under the standard-defaults key "schedules".
// There is no single instance: whoever needs the list makes a store, which reads the stored list at once;
// the engine, the web filter and the browser watcher share one (BlockListManager::scheduleStore).
// Every save posts "ScheduleStoreDidChange" (this store as sender) on the default centre, and every other
// live store reloads on it; a post without sender (the legacy migration) makes every store reload.
//
// Saving posts no "veskBlockingPolicyChanged": the operations that change what blocks post it themselves.
// GUI thread only.
class ScheduleStore : public QObject {
    Q_OBJECT

public:
    static constexpr QLatin1String storageKey{"schedules"};
    static constexpr QLatin1String didChangeNotification{"ScheduleStoreDidChange"};

    // `defaults` are the standard defaults, `defaultCenter` the default notification centre; `clock`
    // dates the copy of a stored value that cannot be read; `childBlocker` hears of every save.
    ScheduleStore(platform::Defaults& defaults, platform::NotificationCenter& defaultCenter, const platform::Clock& clock,
                  ChildBlockerLink& childBlocker, QObject* parent = nullptr);
    ~ScheduleStore() override;

    const QList<PCSchedule>& schedules() const { return m_schedules; }
    // Replaces the list in memory (announced by schedulesChanged); save() writes it.
    void setSchedules(QList<PCSchedule> schedules);

    // Replaces every session with the same id by `schedule`, placed last, and saves.
    void add(PCSchedule schedule);
    // Removes every session with `id` and saves, also when none matched.
    void deleteSchedule(const QString& id);
    // The first session with `id` in the list in memory (no reload).
    std::optional<PCSchedule> schedule(const QString& id) const;

    // Writes the whole list, posts "ScheduleStoreDidChange" and tells the child side of the local change.
    // A list whose JSON would not read back is not written: nothing is stored or posted, one console
    // line says why, and the answer is false.
    bool save();
    // Replaces the list from the stored value. Without one the list stays as it is. Sessions that cannot
    // be read are not thrown away: the stored bytes are first set aside by the house rule
    // ("<key>.corrupt.<time>"), the sessions that could be read are written back, and the list becomes
    // those. Nothing is read, and nothing printed, while the stored value is still the one the list was
    // loaded from or saved as (setSchedules forgets that); so a long-lived store may call this before
    // every use.
    void load();

signals:
    void schedulesChanged();

private:
    void replaceSchedules(QList<PCSchedule> schedules);

    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    const platform::Clock& m_clock;
    ChildBlockerLink& m_childBlocker;
    QList<PCSchedule> m_schedules;
    // The stored value m_schedules was loaded from or saved as (an invalid one: none was stored); clear
    // when the list in memory was set otherwise.
    platform::StoredValueMark m_loaded;
    platform::ObserverToken m_observer;
};
