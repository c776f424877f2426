#pragma once

#include "watchers/WebMindfulPause.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class Clock;
class Defaults;
} // namespace platform

// The statistics of the mindful pause: what happened at each pause, per guard key. Three stored forms:
//  - "mindful_pause_events" (standard defaults, data): the JSON array of the events of the last 48
//    hours, in logged order, plus the newest one;
//  - "mp_lifetime" (standard defaults, data): the JSON object from guard key to lifetime Totals;
//  - "mindful_pause_archive.ndjson" in the app-group container: one compact JSON event per line,
//    appended with a single write per line; when it reaches archiveLimitBytes it is rotated to
//    "mindful_pause_archive.ndjson.1" (replacing the previous one), so the two files together stay
//    bounded. Nothing in the application reads it; readArchive skips lines that do not parse.
//
// The two defaults values are decoded once, on first use, and kept; every save replaces the kept value
// and writes the key. Sums over the stored figures stop at the largest (or smallest) 64-bit figure. A stored value that does not decode is set aside by the house rule
// ("<key>.corrupt.<time>") and the statistics start empty, so its bytes are never overwritten.
// eraseAll (the data wipe's hook) forgets the kept values, removes both keys and deletes the archive.
//
// Times are seconds since 1970. GUI thread only.
class MindfulPauseStats : public QObject {
    Q_OBJECT
public:
    static constexpr const char* eventsKey = "mindful_pause_events";
    static constexpr const char* lifetimeKey = "mp_lifetime";
    static constexpr const char* appGroup = "group.com.quorle.veskruzav";
    static constexpr const char* archiveFileName = "mindful_pause_archive.ndjson";
    // The events kept in "mindful_pause_events", and the window of attemptsLast24Hours.
    static constexpr double eventWindowSeconds = 172800;
    static constexpr double attemptWindowSeconds = 86400;
    // The archive is rotated once it holds this many bytes.
    static constexpr qint64 defaultArchiveLimitBytes = 1 << 20;

    struct Event {
        enum class Kind { triggered, letGo, continued };

        QString app;
        double at = 0;
        Kind kind = Kind::triggered;
        qint64 minutes = 0;

        bool operator==(const Event&) const = default;

        // {"app", "at", "kind", "minutes"}, compact; every member required when reading.
        QByteArray toJson() const;
        static std::optional<Event> fromJson(const QByteArray& bytes, QString* error = nullptr);
        static QString kindName(Kind kind);
        static std::optional<Kind> kindNamed(const QString& name);
    };

    struct Totals {
        qint64 triggers = 0;
        qint64 attempts = 0;
        qint64 preventions = 0;
        qint64 minutes = 0;
        double lastSeen = 0;

        bool operator==(const Totals&) const = default;
    };

    // `containerFolder` is the app group's container (Paths::appGroupContainer(appGroup)); none: no
    // archive is written. `installedApps` answers the guard-key test of the listing readers;
    // `guardedItems` adds the guarded items without figures to trackedApps.
    MindfulPauseStats(platform::Defaults& standardDefaults, const platform::Clock& clock,
                      std::optional<QString> containerFolder, InstalledApps& installedApps,
                      const GuardedItemsStore& guardedItems, qint64 archiveLimitBytes = defaultArchiveLimitBytes,
                      QObject* parent = nullptr);
    ~MindfulPauseStats() override;

    // Counts one shown pause of `key` in its lifetime totals (lastSeen never moves back) and saves.
    void recordTrigger(const QString& key, double at);
    // Appends the event to the archive, then to the recent events (those older than 48 hours dropped)
    // and saves.
    void logEvent(const Event& event);
    // Counts the outcome in the key's lifetime totals (a let-go also adds one prevention and the key's
    // credit in minutes; lastSeen becomes now) and logs it as an event; both stored values are saved in
    // one write, so they never disagree.
    void recordOutcome(const QString& key, bool letGo);
    // The "triggered" events of `key` later than now minus 86,400 seconds.
    int attemptsLast24Hours(const QString& key);

    // Without `since`: lifetimeTotals(key). With it: counted from the recent events at or after it
    // (of `key`, or of all keys), lastSeen 0.
    Totals totals(const std::optional<QString>& key = std::nullopt,
                  const std::optional<QDateTime>& since = std::nullopt);
    // The key's stored entry (all zero when absent); without a key the sum over every entry, lastSeen 0.
    Totals lifetimeTotals(const std::optional<QString>& key = std::nullopt);
    // Per valid guard key: the lifetime entries, or, with `since`, the totals counted from the recent
    // events at or after it.
    QHash<QString, Totals> totalsByApp(const std::optional<QDateTime>& since = std::nullopt);
    // The valid keys with lifetime figures and then the valid guarded items without, newest lastSeen
    // first, equal ones by display name (plain comparison).
    QList<PausedApp> trackedApps();
    QList<PausedApp> knownApps() { return trackedApps(); }
    // "triggered" events over all keys since the start of today in the clock's time zone.
    int triggeredToday();
    // Removes the key's lifetime entry and its recent events and saves both; the archive keeps its lines.
    void forget(const QString& key);
    void clear(const QString& key) { forget(key); }

    // The data wipe: forgets the kept values, removes both defaults keys and deletes the archive and
    // its rotated copy.
    void eraseAll();

    // The recent events as kept (for the screens' counts and for tests).
    const QList<Event>& events();
    // The archive file; none without a container.
    std::optional<QString> archivePath() const;
    // The events of an archive file in order, skipping every line that does not parse.
    static QList<Event> readArchive(const QString& path);

    double nowSeconds() const;
    const platform::Clock& clock() const { return m_clock; }

signals:
    // After every save (and after eraseAll), so that screens refresh their figures.
    void changed();

private:
    QHash<QString, Totals>& lifetime();
    void saveEvents();
    void saveLifetime();
    // Appends the event to the archive and to the kept recent events (older ones dropped), unsaved.
    void keepEvent(const Event& event);
    void appendArchiveLine(const Event& event);
    bool isValidKey(const QString& key) const;

    platform::Defaults& m_defaults;
    const platform::Clock& m_clock;
    std::optional<QString> m_containerFolder;
    InstalledApps& m_installedApps;
    const GuardedItemsStore& m_guardedItems;
    const qint64 m_archiveLimitBytes;

    std::optional<QList<Event>> m_events;
    std::optional<QHash<QString, Totals>> m_lifetime;
};

// Today's figures for the home card and the mindful-pause screen.
namespace MindfulPauseRate {

struct Today {
    int triggered = 0;
    // The pauses of today that were not continued (one shown and not yet answered counts as let go).
    int letGo = 0;

    bool operator==(const Today&) const = default;

    // letGo / triggered; none when nothing was triggered today.
    std::optional<double> rate() const;
    // The rate is drawn in the steady green when there is none or it reaches steadyRate, else amber.
    bool isSteady() const;
};
inline constexpr double steadyRate = 0.7;

// Counted from the recent events since the start of today in the clock's time zone: triggered = the
// "triggered" events; letGo = triggered minus the continued ones, never below 0.
Today today(MindfulPauseStats& stats);

} // namespace MindfulPauseRate
