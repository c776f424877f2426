/*
 * Each test builds a PauseWorld on a manual clock, feeds it triggers and outcomes, and compares
 * the totals, the recent events, the stored values and the archive file. recordTrigger raises a
 * key's lifetime count, logEvent adds to the recent events and the archive, and recordOutcome
 * updates all three. A second instance over the same storage shows what was really saved.
 */
#include "MindfulPauseTestSupport.h"

#include "session/DataWiper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace std::chrono_literals;
using Event = MindfulPauseStats::Event;
using Kind = MindfulPauseStats::Event::Kind;
using Totals = MindfulPauseStats::Totals;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stored values set aside under "<key>.corrupt.<time>".
QList<QByteArray> setAside(platform::Defaults& defaults, const QString& key)
{
    // The live value under the plain key lacks the suffix and is never counted. An entry without
    // data still adds an empty array, so comparing the list also checks how many were set aside.
    QList<QByteArray> kept;
    for (const QString& stored : defaults.keys()) {
        if (stored.startsWith(key + ".corrupt."))
            kept << defaults.data(stored).value_or(QByteArray());
    }
    return kept;
}

// Stands for the next launch: what it reports comes from storage, not from the first instance's
// memory. No archive limit is passed on, so one given to the world does not apply here.
std::unique_ptr<MindfulPauseStats> reopened(PauseWorld& w)
{
    return std::make_unique<MindfulPauseStats>(w.defaults(), w.t.clock(), w.container(), w.apps, w.guarded);
}

} // namespace

// An outcome reaches the preferences file in one write: whenever the file changes, its lifetime
// figures and its recent events agree, so a kill at any point leaves them agreeing.
TEST(MindfulPauseStatsTest, AnOutcomeIsStoredInOneWrite)
{
    PauseWorld w;
    const QString key = "web:example.com";
    const QString file = w.defaults().filePath();
    int writes = 0;
    // The slot runs inside recordOutcome and reads the file itself rather than w.defaults(),
    // because only the file survives a kill.
    QObject::connect(w.stats.get(), &MindfulPauseStats::changed, [&] {
        ++writes;
        const std::optional<QVariantMap> stored = platform::readPersistentDomain(file);
        ASSERT_TRUE(stored);
        const QJsonObject lifetime =
            QJsonDocument::fromJson(stored->value(MindfulPauseStats::lifetimeKey).toByteArray()).object();
        const QJsonArray events =
            QJsonDocument::fromJson(stored->value(MindfulPauseStats::eventsKey).toByteArray()).array();
        // Outcomes are the events that aren't triggers. The three calls below leave 1, 2 and 3
        // attempts with 1, 1 and 2 preventions, the second call being a continue.
        const qint64 outcomes = std::count_if(events.begin(), events.end(), [&](const QJsonValue& event) {
            return event["app"] == key && event["kind"] != "triggered";
        });
        const QJsonObject totals = lifetime.value(key).toObject();
        EXPECT_EQ(totals.value("attempts").toInteger(), outcomes) << "after write " << writes;
        EXPECT_EQ(totals.value("preventions").toInteger(),
                  std::count_if(events.begin(), events.end(), [&](const QJsonValue& event) {
                      return event["app"] == key && event["kind"] == "letGo";
                  }))
            << "after write " << writes;
    });
    for (const bool letGo : {true, false, true}) {
        const int before = writes;
        w.stats->recordOutcome(key, letGo);
        EXPECT_EQ(writes - before, 1);
    }
    EXPECT_EQ(w.stats->lifetimeTotals(key).attempts, 3);
}

TEST(MindfulPauseStatsTest, OutcomesCountInTheLifetimeTotalsWithTheKeysCredit)
{
    PauseWorld w;
    const double start = w.now();
    w.stats->recordOutcome("com.netflix.Netflix", true);
    // The fields are triggers, attempts, preventions, minutes and lastSeen. No trigger was
    // recorded, so the first stays 0; letting this app go earns 5 minutes, a website 3.
    EXPECT_EQ(w.stats->lifetimeTotals("com.netflix.Netflix"), (Totals{0, 1, 1, 5, start}));

    w.t.clock().advance(10s);
    w.stats->recordOutcome("web:example.com", false);
    EXPECT_EQ(w.stats->lifetimeTotals("web:example.com"), (Totals{0, 1, 0, 0, start + 10}));
    EXPECT_EQ(w.stats->events().last(), (Event{"web:example.com", start + 10, Kind::continued, 0}));
    w.stats->recordOutcome("web:example.com", true);
    EXPECT_EQ(w.stats->lifetimeTotals("web:example.com").minutes, 3);

    // A trigger never moves lastSeen back; an outcome sets it to now.
    w.stats->recordTrigger("web:example.com", start - 100);
    EXPECT_EQ(w.stats->lifetimeTotals("web:example.com"), (Totals{1, 2, 1, 3, start + 10}));
    // The sum over both keys: 1 + 2 attempts, 1 + 1 preventions and 5 + 3 minutes. A sum leaves
    // lastSeen at 0.
    EXPECT_EQ(w.stats->lifetimeTotals(), (Totals{1, 3, 2, 8, 0}));

    // Both values are stored and read back by another instance.
    const auto again = reopened(w);
    EXPECT_EQ(again->lifetimeTotals("web:example.com"), w.stats->lifetimeTotals("web:example.com"));
    EXPECT_EQ(again->events(), w.stats->events());
}

TEST(MindfulPauseStatsTest, TheEventListKeeps48HoursAndTheAttemptsCount24)
{
    PauseWorld w;
    const double now = w.now();
    const QString key = "com.example.game";
    w.stats->logEvent({key, now - 172800, Kind::triggered, 0});      // exactly 48 h: dropped at the next log
    w.stats->logEvent({key, now - 172799.5, Kind::triggered, 0});    // a moment younger: kept
    w.stats->logEvent({key, now - 86400, Kind::triggered, 0});       // exactly 24 h: not an attempt
    w.stats->logEvent({key, now - 86399, Kind::triggered, 0});
    w.stats->logEvent({key, now - 10, Kind::letGo, 3});              // outcomes never count as attempts
    w.stats->logEvent({"web:other.org", now - 5, Kind::triggered, 0});

    EXPECT_EQ(w.stats->events().size(), 5);
    EXPECT_EQ(w.stats->events().first().at, now - 172799.5);
    EXPECT_EQ(w.stats->attemptsLast24Hours(key), 1);

    // Totals since a start count an event stamped exactly at it.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(qint64((now - 86400) * 1000), QTimeZone::utc());
    // In Totals an attempt is an answered pause, here the one let go 10 seconds ago, while
    // attemptsLast24Hours counts triggers. The start is inclusive, so the trigger exactly 24 hours
    // old makes 2 here although it was left out above.
    EXPECT_EQ(w.stats->totals(key, since), (Totals{2, 1, 1, 3, 0}));
    EXPECT_EQ(w.stats->totals(std::nullopt, since), (Totals{3, 1, 1, 3, 0}));

    w.stats->forget(key);
    EXPECT_EQ(w.stats->events().size(), 1);
    EXPECT_EQ(MindfulPauseStats::readArchive(w.archive()).size(), 6); // the archive keeps its lines
}

TEST(MindfulPauseStatsTest, TodaysRateCountsAnUnansweredPauseAsLetGoAndNeverGoesBelowZero)
{
    // The expected pair is the pauses shown and those not continued. With 3 shown and 1 continued
    // it is 3 and 2, though the other two were never answered; with 2 shown and 3 continued the
    // second figure would be -1 and stops at 0. A day without pauses is steady, and so is exactly
    // 7 of 10.
    const struct {
        int shown;
        int continued;
        int letGo;
        MindfulPauseRate::Today today;
        bool steady;
    } cases[] = {
        {3, 1, 0, {3, 2}, false}, // 2/3 is below 0.7
        {2, 3, 0, {2, 0}, false}, // a continue of yesterday's pause booked today
        {0, 0, 0, {0, 0}, true},
        {10, 3, 7, {10, 7}, true},
    };
    for (const auto& c : cases) {
        PauseWorld w;
        const double now = w.now();
        // Counting this one would turn the expected 3 shown of the first row into 4.
        w.stats->logEvent({"com.example.game", now - 86400, Kind::triggered, 0}); // yesterday
        for (int i = 0; i < c.shown; ++i)
            w.stats->logEvent({"com.example.game", now, Kind::triggered, 0});
        for (int i = 0; i < c.continued; ++i)
            w.stats->recordOutcome("com.example.game", false);
        for (int i = 0; i < c.letGo; ++i)
            w.stats->recordOutcome("com.example.game", true);
        const MindfulPauseRate::Today today = MindfulPauseRate::today(*w.stats);
        EXPECT_EQ(today, c.today) << c.shown << "/" << c.continued;
        EXPECT_EQ(today.isSteady(), c.steady) << c.shown << "/" << c.continued;
    }
}

TEST(MindfulPauseStatsTest, TrackedAppsListValidKeysNewestFirstThenGuardedItemsWithoutFigures)
{
    PauseWorld w;
    const double now = w.now();
    w.stats->recordTrigger("com.example.atlas", now - 50);
    w.stats->recordTrigger("web:news.org", now - 10);
    w.stats->recordTrigger("com.uninstalled", now);
    w.stats->recordTrigger("web:b.org", now - 50);
    // web:news.org has figures too, so it must appear once, at its place by time, and not again
    // among the guarded items.
    w.guarded.save({"com.example.game", "web:news.org", "com.netflix.Netflix"});

    QStringList keys;
    for (const PausedApp& app : w.stats->trackedApps())
        keys << app.rawValue;
    // Equal lastSeen by display name: "Atlas" before "b.org"; then "Game" before "Netflix".
    EXPECT_EQ(keys, (QStringList{"web:news.org", "com.example.atlas", "web:b.org", "com.example.game",
                                 "com.netflix.Netflix"}));
    EXPECT_FALSE(w.stats->totalsByApp().contains("com.uninstalled"));
    // The overall total still includes the trigger of com.uninstalled, which the list and
    // totalsByApp leave out.
    EXPECT_EQ(w.stats->totals().triggers, 4);
}

// A tampered file with the largest counts it may hold: every sum stops at the largest figure, both
// ways, instead of overflowing; the stored entries themselves read as written.
TEST(MindfulPauseStatsTest, SumsOfHugeStoredCountsSaturate)
{
    // It takes 1025 entries of this size to pass the 64-bit limit of about 9.22e18, so 1100 do so
    // in both directions. The value is below 2^53, so it stays exact even where a JSON number is
    // held as a double.
    constexpr qint64 huge = 9'000'000'000'000'000;
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    const struct {
        const char* name;
        qint64 count;
        qint64 sum;
    } cases[] = {{"large", huge, most}, {"negative", -huge, least}};
    for (const auto& c : cases) {
        PauseWorld w;
        QJsonObject lifetime;
        QJsonArray events;
        for (int i = 0; i < 1100; ++i) {
            const QString key = QStringLiteral("web:site%1.org").arg(i);
            lifetime.insert(key, QJsonObject{{"triggers", c.count}, {"attempts", c.count}, {"preventions", c.count},
                                             {"minutes", c.count}, {"lastSeen", w.now()}});
            events.append(QJsonObject{{"app", "web:a.org"}, {"at", w.now()}, {"kind", "letGo"}, {"minutes", c.count}});
        }
        w.defaults().set(MindfulPauseStats::lifetimeKey, QJsonDocument(lifetime).toJson(QJsonDocument::Compact));
        w.defaults().set(MindfulPauseStats::eventsKey, QJsonDocument(events).toJson(QJsonDocument::Compact));
        const auto stats = reopened(w);

        EXPECT_EQ(stats->lifetimeTotals("web:site7.org").minutes, c.count) << c.name;
        EXPECT_EQ(stats->lifetimeTotals(), (Totals{c.sum, c.sum, c.sum, c.sum, 0})) << c.name;
        // A start one minute back takes in all 1100 events. Their attempts count events and stay
        // exact, while their minutes reach the limit.
        const Totals recent = stats->totals("web:a.org", w.t.clock().now().addSecs(-60));
        EXPECT_EQ(recent.minutes, c.sum) << c.name;
        EXPECT_EQ(recent.attempts, 1100) << c.name;
        MindfulPauseRate::today(*stats);
    }
}

TEST(MindfulPauseStatsTest, AnUndecodableValueIsSetAsideAndTheStatisticsStartEmpty)
{
    // The values fail for different reasons: an unknown kind, an event without minutes, figures
    // with fields left out, and text that isn't JSON. One bad entry is enough to set the whole
    // value aside.
    const struct {
        const char* key;
        QByteArray bytes;
    } cases[] = {
        {MindfulPauseStats::eventsKey, R"([{"app":"a","at":1,"kind":"skipped","minutes":0}])"},
        {MindfulPauseStats::eventsKey, R"([{"app":"a","at":1,"kind":"letGo"}])"},
        {MindfulPauseStats::lifetimeKey, R"({"a":{"triggers":1}})"},
        {MindfulPauseStats::lifetimeKey, "not json"},
    };
    for (const auto& c : cases) {
        PauseWorld w;
        w.defaults().set(c.key, c.bytes);
        // Both calls are needed, as recordTrigger changes only the lifetime figures and logEvent
        // only the recent events. Between them they reach the damaged value whichever of the two
        // it is.
        w.stats->recordTrigger("com.example.game", w.now());
        w.stats->logEvent({"com.example.game", w.now(), Kind::triggered, 0});

        EXPECT_EQ(setAside(w.defaults(), c.key), QList<QByteArray>{c.bytes}) << c.key;
        EXPECT_EQ(w.stats->events().size(), 1);
        EXPECT_EQ(w.stats->lifetimeTotals("com.example.game").triggers, 1);
        EXPECT_EQ(reopened(w)->events().size(), 1) << "the next save writes a fresh value";
    }
}

TEST(MindfulPauseStatsTest, TheArchiveHoldsOneCompactLinePerEventAndSkipsATornLine)
{
    PauseWorld w;
    const double now = w.now();
    w.stats->logEvent({"web:a.b", now, Kind::triggered, 0});
    // With 17 significant digits the time reads back as the same double.
    EXPECT_EQ(fileBytes(w.archive()),
              QByteArray(R"({"app":"web:a.b","at":)") + QByteArray::number(now, 'g', 17) +
                  R"(,"kind":"triggered","minutes":0})" + "\n");

    // A crash in the middle of a line: the next line starts on its own line and the reader skips the rest.
    QFile torn(w.archive());
    ASSERT_TRUE(torn.open(QIODevice::Append));
    torn.write(R"({"app":"web:a.b","at":17)");
    torn.close();
    // The append has to end the torn line first; otherwise this event would be joined to it and
    // lost with it.
    w.stats->recordOutcome("web:a.b", true);

    const QList<Event> read = MindfulPauseStats::readArchive(w.archive());
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[1], (Event{"web:a.b", now, Kind::letGo, 3}));
    // Three newlines for two readable events: one after the first event, one that closes the torn
    // piece and one after the outcome.
    EXPECT_EQ(fileBytes(w.archive()).count('\n'), 3);
}

TEST(MindfulPauseStatsTest, TheArchiveIsRotatedSoItStaysBounded)
{
    const qint64 limit = 2000;
    PauseWorld w(limit);
    for (int i = 0; i < 200; ++i)
        w.stats->logEvent({"com.example.game", w.now(), Kind::triggered, 0});
    // The clock stands still, so the lines are equally long and the first one measures them all.
    // Each is over 60 bytes, so 200 of them fill the limit several times and an older .1 file has
    // to be replaced.
    const qint64 line = fileBytes(w.archive()).indexOf('\n') + 1;
    EXPECT_LT(QFileInfo(w.archive()).size(), limit + line);
    EXPECT_LT(QFileInfo(w.archive() + ".1").size(), limit + line);
    // A file is rotated only once it has reached the limit, which is why it may pass it by less
    // than one line.
    EXPECT_GE(QFileInfo(w.archive() + ".1").size(), limit);
    EXPECT_FALSE(QFileInfo::exists(w.archive() + ".2"));
}

TEST(MindfulPauseStatsTest, TheDataWipeForgetsTheKeptStatisticsAndDeletesTheArchive)
{
    PauseWorld w;
    w.coordinator->present("com.example.game");
    w.coordinator->letGo();
    ASSERT_TRUE(QFileInfo::exists(w.archive()));
    int changes = 0;
    QObject::connect(w.stats.get(), &MindfulPauseStats::changed, [&changes] { ++changes; });

    // The wiper is given no statistics object, only the eraseAll callback. Deleting the files
    // alone would leave the figures in the live instance, whose next save could write them back.
    DataWiper wiper(DataWiper::Services{w.t->keychain(), w.defaults(), w.t->paths(), w.t->mainBundleIdentifier(),
                                        "/opt/app", w.t->processLauncher(), {}, {},
                                        [&w] { w.stats->eraseAll(); }});
    wiper.wipeAll(false);

    EXPECT_FALSE(QFileInfo::exists(w.archive()));
    EXPECT_FALSE(QFileInfo::exists(w.defaults().filePath()));
    EXPECT_EQ(w.stats->lifetimeTotals(), Totals{});
    EXPECT_TRUE(w.stats->events().isEmpty());
    EXPECT_EQ(changes, 1);

    // A later pause starts from nothing rather than saving the wiped figures back.
    w.coordinator->present("com.example.game");
    // This would be 2 if the trigger of the first pause had survived the wipe.
    EXPECT_EQ(w.coordinator->attempts(), 1);
    EXPECT_EQ(reopened(w)->lifetimeTotals("com.example.game"), (Totals{1, 0, 0, 0, w.now()}));
}
