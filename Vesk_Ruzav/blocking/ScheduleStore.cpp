#include "blocking/ScheduleStore.h"

#include "blocking/ChildBlockerLink.h"
#include "blocking/JsonFields.h"

#include "platform/Console.h"
#include "platform/Defaults.h"
#include "platform/StoredJson.h"

#include <QLoggingCategory>

namespace {
// Every reading and writing of the list: routine, so a debug message (QT_LOGGING_RULES turns it on).
Q_LOGGING_CATEGORY(lcSchedules, "vesk.blocking.schedules", QtInfoMsg)
} // namespace

ScheduleStore::ScheduleStore(platform::Defaults& defaults, platform::NotificationCenter& defaultCenter,
                             const platform::Clock& clock, ChildBlockerLink& childBlocker, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_defaultCenter(defaultCenter)
    , m_clock(clock)
    , m_childBlocker(childBlocker)
{
    load();
    m_observer = m_defaultCenter.addObserver(didChangeNotification, [this](const platform::Notification& notification) {
        // The saving store already holds what it wrote.
        if (notification.sender != this)
            load();
    });
}

ScheduleStore::~ScheduleStore() = default;

void ScheduleStore::setSchedules(QList<PCSchedule> schedules)
{
    // The list in memory is no longer the stored one: the next load reads it again.
    m_loaded.clear();
    replaceSchedules(std::move(schedules));
}

void ScheduleStore::replaceSchedules(QList<PCSchedule> schedules)
{
    m_schedules = std::move(schedules);
    emit schedulesChanged();
}

void ScheduleStore::add(PCSchedule schedule)
{
    QList<PCSchedule> schedules = m_schedules;
    schedules.removeIf([&](const PCSchedule& s) { return s.id == schedule.id; });
    schedules << std::move(schedule);
    setSchedules(std::move(schedules));
    save();
}

void ScheduleStore::deleteSchedule(const QString& id)
{
    QList<PCSchedule> schedules = m_schedules;
    schedules.removeIf([&](const PCSchedule& s) { return s.id == id; });
    setSchedules(std::move(schedules));
    save();
}

std::optional<PCSchedule> ScheduleStore::schedule(const QString& id) const
{
    for (const PCSchedule& s : m_schedules) {
        if (s.id == id)
            return s;
    }
    return std::nullopt;
}

bool ScheduleStore::save()
{
    const QByteArray bytes = PCSchedule::encodeList(m_schedules);
    // Bytes that would not read back must never replace the stored list.
    QString error;
    if (!PCSchedule::decodeList(bytes, &error)) {
        platform::consoleLine(QStringLiteral("Failed to encode schedules: ") + error);
        return false;
    }
    m_defaults.set(storageKey, bytes);
    m_loaded.mark(m_defaults.value(storageKey));
    m_defaultCenter.post(didChangeNotification, {}, this);
    m_childBlocker.localStoreSaved();
    qCDebug(lcSchedules, "Schedules saved successfully.");
    return true;
}

void ScheduleStore::load()
{
    const QVariant stored = m_defaults.value(storageKey);
    // While the stored value is the one this list came from there is nothing to read.
    if (m_loaded.matches(stored))
        return;
    if (!stored.isValid()) {
        m_loaded.mark(stored);
        qCDebug(lcSchedules, "No saved schedules found.");
        return;
    }
    auto read = blockingjson::decodeEach<PCSchedule>(stored, &PCSchedule::fromJson);
    if (!read.failures.isEmpty()) {
        const QString error = read.failures.join(QStringLiteral("; "));
        platform::consoleLine(QStringLiteral("Failed to decode schedules: ") + error);
        platform::quarantineStoredValue(m_defaults, m_clock, storageKey,
                                        error + QStringLiteral("; %1 readable schedules kept").arg(read.items.size()));
        if (!read.items.isEmpty()) {
            // The readable sessions stay in force for every store, not only this one.
            m_defaults.set(storageKey, PCSchedule::encodeList(read.items));
            replaceSchedules(std::move(read.items));
            m_loaded.mark(m_defaults.value(storageKey));
            m_defaultCenter.post(didChangeNotification, {}, this);
        } else {
            replaceSchedules({});
            m_loaded.mark(m_defaults.value(storageKey));
        }
        return;
    }
    replaceSchedules(std::move(read.items));
    m_loaded.mark(stored);
    qCDebug(lcSchedules, "Schedules loaded successfully: %lld schedules.", static_cast<long long>(m_schedules.size()));
}
