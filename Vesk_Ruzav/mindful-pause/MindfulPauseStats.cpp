/*
 * Records pauses and their outcomes in three places: lifetime totals per key, a list of recent
 * events, and an archive file with one JSON event per line. The first two are read from the
 * defaults on first use, kept in memory and written back whole after a change; the archive is only
 * appended to. Figures without a start date come from the totals, figures since a date from the
 * event list. A trigger reaches these through recordTrigger and logEvent separately, while
 * recordOutcome updates all three at once.
 */
#include "mindful-pause/MindfulPauseStats.h"

#include "blocking/InstalledApps.h"
#include "mindful-pause/PreventionCredit.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace {

using Event = MindfulPauseStats::Event;
using Totals = MindfulPauseStats::Totals;

// The result is false in all cases, so that a decoder can report and leave in one statement. A
// null `error` drops the text.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// A JSON number that is a whole number within 64 bits.
bool wholeNumber(const QJsonValue& value, qint64* out)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The bound lies just under 2^53 (about 9.007e15), up to which a double holds each whole
    // number exactly, so the cast below neither rounds nor overflows. 3.0 passes, 2.5 does not.
    if (number != std::floor(number) || std::abs(number) > 9.0e15)
        return false;
    *out = qint64(number);
    return true;
}

// Serves both the stored list and the archive lines. decodeEvent looks for the same four names, so
// a renamed one makes existing data unreadable.
QJsonObject eventObject(const Event& event)
{
    return QJsonObject{{QStringLiteral("app"), event.app},
                       {QStringLiteral("at"), event.at},
                       {QStringLiteral("kind"), Event::kindName(event.kind)},
                       {QStringLiteral("minutes"), event.minutes}};
}

// `event` is written only after all four fields have passed, so a failure leaves it as it was. A
// kind that is missing or not text becomes empty text and matches no known name.
bool decodeEvent(const QJsonValue& value, Event* event, QString* error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("an event is not an object"));
    const QJsonObject object = value.toObject();
    const QJsonValue app = object.value(QStringLiteral("app"));
    const QJsonValue at = object.value(QStringLiteral("at"));
    const std::optional<Event::Kind> kind = Event::kindNamed(object.value(QStringLiteral("kind")).toString());
    qint64 minutes = 0;
    if (!app.isString())
        return fail(error, QStringLiteral("an event has no \"app\" text"));
    if (!at.isDouble())
        return fail(error, QStringLiteral("an event has no \"at\" number"));
    if (!kind)
        return fail(error, QStringLiteral("an event has no known \"kind\""));
    if (!wholeNumber(object.value(QStringLiteral("minutes")), &minutes))
        return fail(error, QStringLiteral("an event has no whole \"minutes\""));
    *event = Event{app.toString(), at.toDouble(), *kind, minutes};
    return true;
}

std::optional<QList<Event>> decodeEvents(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isArray()) {
        fail(error, QStringLiteral("not a JSON array"));
        return std::nullopt;
    }
    QList<Event> events;
    // One bad event rejects the whole list, unlike readArchive, which passes over bad lines and
    // keeps the rest.
    for (const QJsonValue& value : document.array()) {
        Event event;
        if (!decodeEvent(value, &event, error))
            return std::nullopt;
        events << event;
    }
    return events;
}

QByteArray encodeEvents(const QList<Event>& events)
{
    QJsonArray array;
    for (const Event& event : events)
        array << eventObject(event);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QHash<QString, Totals>> decodeLifetime(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, QStringLiteral("not a JSON object"));
        return std::nullopt;
    }
    QHash<QString, Totals> lifetime;
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // A value that is no object turns into an empty one here; the isObject test below is what
        // refuses it.
        const QJsonObject entry = it.value().toObject();
        Totals totals;
        const QJsonValue lastSeen = entry.value(QStringLiteral("lastSeen"));
        if (!it.value().isObject() || !wholeNumber(entry.value(QStringLiteral("triggers")), &totals.triggers)
            || !wholeNumber(entry.value(QStringLiteral("attempts")), &totals.attempts)
            || !wholeNumber(entry.value(QStringLiteral("preventions")), &totals.preventions)
            || !wholeNumber(entry.value(QStringLiteral("minutes")), &totals.minutes) || !lastSeen.isDouble()) {
            fail(error, QStringLiteral("the totals of \"%1\" do not decode").arg(it.key()));
            return std::nullopt;
        }
        totals.lastSeen = lastSeen.toDouble();
        // Inserted only once all five figures have decoded. As with the events, a single bad entry
        // rejects everything.
        lifetime.insert(it.key(), totals);
    }
    return lifetime;
}

QByteArray encodeLifetime(const QHash<QString, Totals>& lifetime)
{
    // QJsonObject keeps its keys sorted, so the hash's changing order does not show in the stored
    // bytes.
    QJsonObject root;
    for (auto it = lifetime.begin(); it != lifetime.end(); ++it) {
        const Totals& t = it.value();
        root.insert(it.key(), QJsonObject{{QStringLiteral("triggers"), t.triggers},
                                          {QStringLiteral("attempts"), t.attempts},
                                          {QStringLiteral("preventions"), t.preventions},
                                          {QStringLiteral("minutes"), t.minutes},
                                          {QStringLiteral("lastSeen"), t.lastSeen}});
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// a + b, held at the largest or smallest figure instead of overflowing: a stored file may hold any
// count up to the decoder's bound, and sums run over every entry.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Two numbers overflow only when they have the same sign, so the sign of `b` alone tells the
    // direction: the largest figure plus 1 stays the largest.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// `lastSeen` is left alone, since a sum of times means nothing; callers that need it set it
// themselves.
void addTo(Totals& sum, const Totals& totals)
{
    sum.triggers = saturatingAdd(sum.triggers, totals.triggers);
    sum.attempts = saturatingAdd(sum.attempts, totals.attempts);
    sum.preventions = saturatingAdd(sum.preventions, totals.preventions);
    sum.minutes = saturatingAdd(sum.minutes, totals.minutes);
}

// Adds one event to totals counted from the event list.
void count(Totals& totals, const Event& event)
{
    // `attempts` counts answered pauses, not triggers. A trigger followed by a letGo worth 5
    // minutes gives 1 trigger, 1 attempt, 1 prevention and 5 minutes; a continued one adds just
    // the attempt.
    switch (event.kind) {
    case Event::Kind::triggered:
        addTo(totals, Totals{1, 0, 0, 0, 0});
        break;
    case Event::Kind::letGo:
        addTo(totals, Totals{0, 1, 1, event.minutes, 0});
        break;
    case Event::Kind::continued:
        addTo(totals, Totals{0, 1, 0, 0, 0});
        break;
    }
}

double secondsOf(const QDateTime& date)
{
    // Dividing by 1000.0 keeps the milliseconds as a fraction: 1500 ms becomes 1.5.
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

} // namespace

// MARK: - Event

QByteArray MindfulPauseStats::Event::toJson() const
{
    // The compact form has no line breaks, and JSON escapes those inside texts, so an event always
    // fits on one archive line.
    return QJsonDocument(eventObject(*this)).toJson(QJsonDocument::Compact);
}

std::optional<MindfulPauseStats::Event> MindfulPauseStats::Event::fromJson(const QByteArray& bytes, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, QStringLiteral("not a JSON object"));
        return std::nullopt;
    }
    Event event;
    if (!decodeEvent(document.object(), &event, error))
        return std::nullopt;
    return event;
}

// These names are written to the defaults and the archive. Changing one makes events stored under
// the old name fail to decode.
QString MindfulPauseStats::Event::kindName(Kind kind)
{
    switch (kind) {
    case Kind::triggered:
        return QStringLiteral("triggered");
    case Kind::letGo:
        return QStringLiteral("letGo");
    case Kind::continued:
        return QStringLiteral("continued");
    }
    return {};
}

std::optional<MindfulPauseStats::Event::Kind> MindfulPauseStats::Event::kindNamed(const QString& name)
{
    // Searches through kindName so that writing and reading share one set of names. A new kind
    // must join this list too, or it could be stored but not read back.
    for (const Kind kind : {Kind::triggered, Kind::letGo, Kind::continued}) {
        if (kindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

// MARK: - Statistics

MindfulPauseStats::MindfulPauseStats(platform::Defaults& standardDefaults, const platform::Clock& clock,
                                     std::optional<QString> containerFolder, InstalledApps& installedApps,
                                     const GuardedItemsStore& guardedItems, qint64 archiveLimitBytes, QObject* parent)
    : QObject(parent)
    , m_defaults(standardDefaults)
    , m_clock(clock)
    , m_containerFolder(std::move(containerFolder))
    , m_installedApps(installedApps)
    , m_guardedItems(guardedItems)
    , m_archiveLimitBytes(archiveLimitBytes)
{
}

MindfulPauseStats::~MindfulPauseStats() = default;

double MindfulPauseStats::nowSeconds() const
{
    return secondsOf(m_clock.now());
}

const QList<MindfulPauseStats::Event>& MindfulPauseStats::events()
{
    // Loaded once; from then on the copy in memory counts, and a change made to the defaults
    // elsewhere is not seen.
    if (!m_events)
        m_events = platform::loadStoredJson<QList<Event>>(m_defaults, m_clock, QString::fromLatin1(eventsKey),
                                                          decodeEvents);
    return *m_events;
}

// Hands out the live hash for changing. A caller that alters it must save it, and must not hold a
// reference to an entry while other entries are added or removed.
QHash<QString, MindfulPauseStats::Totals>& MindfulPauseStats::lifetime()
{
    if (!m_lifetime)
        m_lifetime = platform::loadStoredJson<QHash<QString, Totals>>(m_defaults, m_clock,
                                                                      QString::fromLatin1(lifetimeKey), decodeLifetime);
    return *m_lifetime;
}

// Rewrites the whole list, not just the latest event, and announces the change.
void MindfulPauseStats::saveEvents()
{
    m_defaults.set(QString::fromLatin1(eventsKey), encodeEvents(events()));
    emit changed();
}

void MindfulPauseStats::saveLifetime()
{
    m_defaults.set(QString::fromLatin1(lifetimeKey), encodeLifetime(lifetime()));
    emit changed();
}

// Touches the lifetime totals only; the event for the recent list and the archive has to come
// through logEvent. A key not met before starts from zero.
void MindfulPauseStats::recordTrigger(const QString& key, double at)
{
    Totals& totals = lifetime()[key];
    addTo(totals, Totals{1, 0, 0, 0, 0});
    // An `at` older than the last sighting must not move it back: with 200 stored, 150 leaves 200.
    totals.lastSeen = std::max(totals.lastSeen, at);
    saveLifetime();
}

// Changes the list in memory without storing it; the caller saves, which lets recordOutcome
// combine that with the totals.
void MindfulPauseStats::keepEvent(const Event& event)
{
    appendArchiveLine(event);
    const double cutoff = nowSeconds() - eventWindowSeconds;
    // Called for its loading alone: `m_events` is dereferenced below and may still be empty at
    // this point.
    events();
    // An event exactly as old as the window is dropped. The new event is added after the trimming,
    // so it stays whatever its time.
    m_events->removeIf([cutoff](const Event& kept) { return kept.at <= cutoff; });
    m_events->append(event);
}

void MindfulPauseStats::logEvent(const Event& event)
{
    keepEvent(event);
    saveEvents();
}

void MindfulPauseStats::recordOutcome(const QString& key, bool letGo)
{
    const double now = nowSeconds();
    // Worked out before this outcome enters the totals or the list, so that it cannot influence
    // its own credit, and before a reference into the hash is taken. Continuing earns no minutes.
    const qint64 credit = letGo ? creditMinutes(key) : 0;
    Totals& totals = lifetime()[key];
    addTo(totals, Totals{0, 1, letGo ? 1 : 0, credit, 0});
    totals.lastSeen = now;
    keepEvent(Event{key, now, letGo ? Event::Kind::letGo : Event::Kind::continued, credit});
    // The lifetime figures and the recent events in one write, so that they never disagree.
    m_defaults.set(QVariantMap{{QString::fromLatin1(lifetimeKey), encodeLifetime(lifetime())},
                               {QString::fromLatin1(eventsKey), encodeEvents(events())}});
    // Stands in for the signals of saveEvents and saveLifetime, so listeners are told once, when
    // both figures are in place.
    emit changed();
}

// Counts triggers, not the answered pauses that `attempts` holds in the totals. An event exactly
// at the cutoff is already outside the window.
int MindfulPauseStats::attemptsLast24Hours(const QString& key)
{
    const double cutoff = nowSeconds() - attemptWindowSeconds;
    return int(std::count_if(events().begin(), events().end(), [&](const Event& event) {
        return event.kind == Event::Kind::triggered && event.app == key && event.at > cutoff;
    }));
}

MindfulPauseStats::Totals MindfulPauseStats::lifetimeTotals(const std::optional<QString>& key)
{
    // An unknown key gives zeros, and value() does not create an entry for it as operator[] would.
    if (key)
        return lifetime().value(*key);
    Totals sum;
    for (const Totals& totals : std::as_const(lifetime()))
        addTo(sum, totals);
    return sum;
}

MindfulPauseStats::Totals MindfulPauseStats::totals(const std::optional<QString>& key,
                                                    const std::optional<QDateTime>& since)
{
    // The totals go back beyond the event window. With a date only events still in the list count,
    // so a date older than the window gives no more than the window holds.
    if (!since)
        return lifetimeTotals(key);
    const double start = secondsOf(*since);
    Totals totals;
    for (const Event& event : events()) {
        // The start itself is included, so an event exactly at midnight belongs to the new day.
        if (event.at >= start && (!key || event.app == *key))
            count(totals, event);
    }
    return totals;
}

bool MindfulPauseStats::isValidKey(const QString& key) const
{
    return PausedApp::isValidKey(key, m_installedApps);
}

QHash<QString, MindfulPauseStats::Totals> MindfulPauseStats::totalsByApp(const std::optional<QDateTime>& since)
{
    QHash<QString, Totals> byApp;
    if (!since) {
        for (auto it = lifetime().cbegin(); it != lifetime().cend(); ++it) {
            // Entries with an invalid key are left out of the result but not deleted. The overall
            // figures of totals() still include them, so the rows here may add up to less.
            if (isValidKey(it.key()))
                byApp.insert(it.key(), it.value());
        }
        return byApp;
    }
    const double start = secondsOf(*since);
    for (const Event& event : events()) {
        if (event.at >= start && isValidKey(event.app))
            count(byApp[event.app], event);
    }
    return byApp;
}

// Joins the keys with recorded totals and the guarded items that have none yet, each key once.
QList<PausedApp> MindfulPauseStats::trackedApps()
{
    struct Row {
        QString key;
        double lastSeen;
        QString name;
    };
    QList<Row> rows;
    QSet<QString> listed;
    for (auto it = lifetime().cbegin(); it != lifetime().cend(); ++it) {
        if (isValidKey(it.key())) {
            rows << Row{it.key(), it.value().lastSeen, {}};
            listed.insert(it.key());
        }
    }
    for (const PausedApp& item : m_guardedItems.load()) {
        if (!listed.contains(item.rawValue)) {
            // A time of 0 sorts a guarded item that was never paused behind those with a real
            // time.
            rows << Row{item.rawValue, 0, {}};
            listed.insert(item.rawValue);
        }
    }
    // Names are looked up once per row before sorting, not again in each comparison.
    for (Row& row : rows)
        row.name = PausedApp{row.key}.displayName(m_installedApps);
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.lastSeen != b.lastSeen)
            return a.lastSeen > b.lastSeen;
        // Settles equal times, as among the never-paused items. QString compares by character
        // code, so "Zoom" comes before "iTunes".
        return a.name < b.name;
    });
    QList<PausedApp> apps;
    for (const Row& row : rows)
        apps << PausedApp{row.key};
    return apps;
}

int MindfulPauseStats::triggeredToday()
{
    const QDateTime local = m_clock.localNow();
    // startOfDay gives the first moment of the day in the clock's zone, also on a day whose clock
    // change skips midnight.
    const double start = secondsOf(local.date().startOfDay(m_clock.timeZone()));
    return int(std::count_if(events().begin(), events().end(), [start](const Event& event) {
        return event.kind == Event::Kind::triggered && event.at >= start;
    }));
}

// Removes the key from the totals and the recent events, each saved and announced on its own. Its
// lines in the archive stay; eraseAll is what removes that file.
void MindfulPauseStats::forget(const QString& key)
{
    lifetime().remove(key);
    saveLifetime();
    events();
    m_events->removeIf([&key](const Event& event) { return event.app == key; });
    saveEvents();
}

void MindfulPauseStats::eraseAll()
{
    // Set to empty values and not to "not loaded", so a later read does not go back to the
    // defaults.
    m_events = QList<Event>();
    m_lifetime = QHash<QString, Totals>();
    m_defaults.remove(QString::fromLatin1(eventsKey));
    m_defaults.remove(QString::fromLatin1(lifetimeKey));
    if (const std::optional<QString> path = archivePath()) {
        // Both the current archive and its rotated copy go. A file that does not exist merely
        // makes remove return false, which is ignored.
        QFile::remove(*path);
        QFile::remove(*path + QStringLiteral(".1"));
    }
    emit changed();
}

// MARK: - The archive

std::optional<QString> MindfulPauseStats::archivePath() const
{
    // Without a container folder there is no archive: appending and erasing then skip the file,
    // and the rest works as usual.
    if (!m_containerFolder)
        return std::nullopt;
    return QDir(*m_containerFolder).filePath(QString::fromLatin1(archiveFileName));
}

void MindfulPauseStats::appendArchiveLine(const Event& event)
{
    const std::optional<QString> path = archivePath();
    if (!path)
        return;
    const QByteArray native = QFile::encodeName(*path);

    // A full archive becomes the one rotated copy (replacing the previous one) and a new file starts.
    struct stat info {};
    // The size is checked before writing, so a file may pass the limit by its last line. With a
    // limit of 1000 bytes, a file of 990 takes a line of 80 and reaches 1070; the next event
    // starts a new file.
    if (::stat(native.constData(), &info) == 0 && info.st_size >= m_archiveLimitBytes)
        ::rename(native.constData(), QFile::encodeName(*path + QStringLiteral(".1")).constData());

    // Opened for reading as well, because the last byte is checked below. A new file can be read
    // and written by its owner only. If opening fails the line is dropped, while the caller still
    // keeps the event in the recent list.
    const int fd = ::open(native.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    QByteArray line = event.toJson();
    line.append('\n');
    // A line cut short by an earlier crash is ended first, so that this line never joins it.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        // Starts as a line break so that a failed read adds nothing. After a half-written line the
        // new text begins with a break, leaving the fragment on a line of its own.
        char last = '\n';
        if (::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
            line.prepend('\n');
    }
    // One write in append mode: the whole line lands at the end, or (on a crash) a part that the next
    // line's check above ends.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

// Reads just the file at `path`; the rotated copy takes a call of its own. A file that cannot be
// opened gives an empty list.
QList<MindfulPauseStats::Event> MindfulPauseStats::readArchive(const QString& path)
{
    QList<Event> events;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return events;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        // A line that does not decode, such as one cut short by a crash, is passed over and the
        // following ones are still read.
        if (std::optional<Event> event = Event::fromJson(line))
            events << *event;
    }
    return events;
}

// MARK: - Today's rate

namespace MindfulPauseRate {

std::optional<double> Today::rate() const
{
    // No triggers means no rate, which also avoids dividing by zero. 3 let go out of 4 give 0.75.
    if (triggered <= 0)
        return std::nullopt;
    return double(letGo) / double(triggered);
}

bool Today::isSteady() const
{
    const std::optional<double> r = rate();
    // A day without a pause counts as steady, and so does a rate exactly at the limit.
    return !r || *r >= steadyRate;
}

Today today(MindfulPauseStats& stats)
{
    const platform::Clock& clock = stats.clock();
    const QDateTime start = clock.localNow().date().startOfDay(clock.timeZone());
    const MindfulPauseStats::Totals totals = stats.totals(std::nullopt, start);
    const int triggered = stats.triggeredToday();
    // Pauses answered by continuing are the attempts that were not preventions. With 5 triggers, 4
    // attempts and 3 preventions, 1 was continued and 4 count as let go, so a pause without an
    // answer is counted as let go.
    const qint64 continued = std::max<qint64>(0, totals.attempts - totals.preventions);
    // Held at 0 because a pause triggered before midnight may be continued after it: 0 triggers
    // and 1 continued would otherwise give -1.
    return Today{triggered, int(std::max<qint64>(0, triggered - continued))};
}

} // namespace MindfulPauseRate
