#include "organisation/OrgUploads.h"

#include "blocking/BlockCounts.h"
#include "organisation/OrgQueries.h"

#include "OrgTestWorld.h"

using namespace std::chrono_literals;

namespace {

const QString appUsageQuery = QString::fromLatin1(OrgQueries::appUsage);
const QString siteVisitsQuery = QString::fromLatin1(OrgQueries::siteVisits);
const QString metadataQuery = QString::fromLatin1(OrgQueries::deviceMetadata);
const QString installedAppsQuery = QString::fromLatin1(OrgQueries::installedApps);

struct UploadsFixture : OrgTestWorld {
    UploadsFixture()
    {
        EXPECT_TRUE(started);
        t.clock().setTimeZone(QTimeZone("Europe/Berlin"));
        t.clock().setNow(QDateTime(QDate(2026, 3, 20), QTime(18, 0), QTimeZone("Europe/Berlin")));
        service.answer(appUsageQuery, success("updateDeviceAppUsage"));
        service.answer(siteVisitsQuery, [this](const auto&) {
            return siteAccepted ? success("updateDeviceSiteVisits")
                                : FakeAccountService::Answer::data(QJsonObject{{"updateDeviceSiteVisits", QJsonObject{{"success", false}}}});
        });
        service.answer(metadataQuery, FakeAccountService::Answer::data(QJsonObject{{"updateDevice", QJsonObject{{"id", "rec-1"}}}}));
        service.answer(installedAppsQuery, success("updateDeviceInstalledApps"));
        uploads = std::make_unique<OrgUploads>(syncContext(), sources());
    }

    OrgUploads::Sources sources()
    {
        return OrgUploads::Sources{
            [this] { return apps; },
            [this](const QString& id) -> std::optional<QString> {
                return names.contains(id) ? std::optional<QString>(names.value(id)) : std::nullopt;
            },
            [this] { ++flushes; },
            [this](const QStringList& keys, UsageTracker::Tables) {
                QList<UsageTracker> out;
                for (const QString& key : keys)
                    out.append(records.value(key, UsageTracker(key)));
                return out;
            },
        };
    }

    QDate today() { return t.clock().localNow().date(); }
    QString dayKey(int back) { return UsageTracker::dayKey(today().addDays(-back).startOfDay(t.clock().timeZone()), t.clock().timeZone()); }
    UsageTracker& record(int back)
    {
        const QString key = dayKey(back);
        if (!records.contains(key))
            records.insert(key, UsageTracker(key));
        return records[key];
    }
    void setAppHour(int back, const QString& key, int hour, double seconds)
    {
        QList<double>& hours = record(back).hourly[key];
        if (hours.isEmpty())
            hours = QList<double>(24, 0.0);
        hours[hour] = seconds;
    }
    void setSiteHour(int back, const QString& host, int hour, UsageTracker::SiteHour bucket)
    {
        QList<UsageTracker::SiteHour>& hours = record(back).sites[host];
        if (hours.isEmpty())
            hours = QList<UsageTracker::SiteHour>(24);
        hours[hour] = bucket;
    }
    void runUsage(bool forced = true) { ASSERT_TRUE(awaitTask(uploads->uploadUsage(forced)).ok()); }
    void runInventory(bool forced) { ASSERT_TRUE(awaitTask(uploads->uploadInstalledApps(forced)).ok()); }
    QStringList sentDays(const QJsonObject& variables)
    {
        QStringList days;
        for (const QJsonValue& day : variables.value("days").toArray())
            days.append(day.toObject().value("day").toString());
        return days;
    }

    std::unique_ptr<OrgUploads> uploads;
    QList<MacInstalledApp> apps;
    QHash<QString, QString> names;
    QHash<QString, UsageTracker> records;
    int flushes = 0;
    bool siteAccepted = true;
};

MacInstalledApp app(const QString& id, const QString& name, const QString& path)
{
    return MacInstalledApp{id, name, QUrl::fromLocalFile(path)};
}

} // namespace

TEST(OrgUploads, TheUsageBatchSendsFifteenDaysOfApplicationHoursAndNeverAWebsiteKey)
{
    UploadsFixture f;
    f.names.insert("com.example.Game", "Game");
    f.setAppHour(0, "com.example.Game", 14, 600);       // 14:10 to 14:20 today: hour 15
    f.setAppHour(0, "com.example.Editor", 9, 0.9);      // under a second: not sent
    f.setAppHour(0, "com.example.Editor", 10, 1.0);     // one second: 1000 ms
    f.setAppHour(0, "com.example.Editor", 11, 2.5005);  // 2500.5 ms rounds away from zero
    f.setAppHour(0, "web:news.example.com", 14, 900);   // a website's key: never an application
    f.setAppHour(14, "com.example.Game", 0, 60);        // 14 days ago: the oldest day sent
    f.setAppHour(15, "com.example.Game", 0, 60);        // 15 days ago: left out

    f.runUsage();

    ASSERT_EQ(f.variablesOf(appUsageQuery).size(), 1);
    const QJsonObject variables = f.variablesOf(appUsageQuery).first();
    EXPECT_EQ(variables.value("deviceId").toString(), "rec-1");
    const QJsonArray entries = variables.value("entries").toArray();
    const QTimeZone zone = f.t.clock().timeZone();
    const double todayStart = double(f.today().startOfDay(zone).toMSecsSinceEpoch());
    const double oldestStart = double(f.today().addDays(-14).startOfDay(zone).toMSecsSinceEpoch());
    const QJsonArray expected{
        QJsonObject{{"packageName", "com.example.Editor"}, {"appName", "com.example.Editor"}, {"date", todayStart}, {"hour", 11}, {"duration", 1000.0}},
        QJsonObject{{"packageName", "com.example.Editor"}, {"appName", "com.example.Editor"}, {"date", todayStart}, {"hour", 12}, {"duration", 2501.0}},
        QJsonObject{{"packageName", "com.example.Game"}, {"appName", "Game"}, {"date", todayStart}, {"hour", 15}, {"duration", 600000.0}},
        QJsonObject{{"packageName", "com.example.Game"}, {"appName", "Game"}, {"date", oldestStart}, {"hour", 1}, {"duration", 60000.0}},
    };
    EXPECT_EQ(entries, expected);
    for (const QJsonValue& entry : entries)
        EXPECT_FALSE(entry.toObject().value("packageName").toString().startsWith("web:"));
    EXPECT_EQ(f.flushes, 1);
    EXPECT_EQ(f.defaults().date(OrgUploads::lastUsageUploadKey), f.now());
}

TEST(OrgUploads, TheBatchAlwaysSendsTheBlockCountsAndWaitsItsInterval)
{
    UploadsFixture f;
    f.defaults().set(BlockCounts::countsKey, QVariantMap{{"youtube", 3}, {"total", 5}, {"other", 2}});

    f.runUsage(false); // nothing used, nothing visited: the metadata still goes
    EXPECT_EQ(f.operations(), QStringList{"UpdateDeviceMetadata"});
    const QJsonObject variables = f.variablesOf(metadataQuery).first();
    EXPECT_EQ(variables.value("id").toString(), "rec-1");
    const QString now = QString::number(f.now().toMSecsSinceEpoch());
    const QJsonArray expected{
        QJsonObject{{"name", "block_count_youtube"}, {"value", "3"}},
        QJsonObject{{"name", "block_count_instagram"}, {"value", "0"}},
        QJsonObject{{"name", "block_count_facebook"}, {"value", "0"}},
        QJsonObject{{"name", "block_count_telegram"}, {"value", "0"}},
        QJsonObject{{"name", "block_count_whatsapp"}, {"value", "0"}},
        QJsonObject{{"name", "block_count_other"}, {"value", "2"}},
        QJsonObject{{"name", "block_count_total"}, {"value", "5"}},
        QJsonObject{{"name", "block_count_last_sync"}, {"value", now}},
    };
    EXPECT_EQ(variables.value("metadata").toArray(), expected);

    // A fleet Mac sends at most every hour; a child's Mac, unforced, every six hours.
    const struct {
        DeviceRole role;
        bool forced;
        std::chrono::seconds wait;
        bool sends;
    } cases[] = {
        {DeviceRole::fleet, false, 3599s, false},  {DeviceRole::fleet, false, 3600s, true},
        {DeviceRole::familyChild, false, 3600s, false}, {DeviceRole::familyChild, false, 21600s, true},
        {DeviceRole::familyChild, true, 3600s, true},
    };
    for (const auto& c : cases) {
        f.defaults().set(OrgUploads::lastUsageUploadKey, f.now().addSecs(-c.wait.count()));
        f.role = c.role;
        const qsizetype before = f.variablesOf(metadataQuery).size();
        f.runUsage(c.forced);
        EXPECT_EQ(f.variablesOf(metadataQuery).size() - before, c.sends ? 1 : 0) << c.wait.count();
    }

    // Without a record id nothing is sent and nothing written.
    f.recordId.reset();
    f.defaults().remove(OrgUploads::lastUsageUploadKey);
    const qsizetype before = f.service.graphQLRequests().size();
    f.runUsage();
    EXPECT_EQ(f.service.graphQLRequests().size(), before);
    EXPECT_FALSE(f.defaults().contains(OrgUploads::lastUsageUploadKey));
}

TEST(OrgUploads, SiteDaysGoSevenAtATimeOldestFirstAndAreMarkedOnlyWhenAccepted)
{
    UploadsFixture f;
    for (int back = 8; back >= 0; --back)
        f.setSiteHour(back, "news.example.com", 9, {120.7, 2, 1});
    f.setSiteHour(40, "old.example.com", 9, {10, 1, 0}); // beyond the 34 days looked at

    f.siteAccepted = false;
    f.runUsage();
    ASSERT_EQ(f.variablesOf(siteVisitsQuery).size(), 1);
    QStringList expected;
    for (int back = 8; back >= 2; --back)
        expected.append(f.dayKey(back));
    EXPECT_EQ(f.sentDays(f.variablesOf(siteVisitsQuery).last()), expected);
    EXPECT_FALSE(f.defaults().contains(OrgUploads::siteDaysSentKey)); // refused: nothing marked

    f.siteAccepted = true;
    f.t.clock().advance(3600s);
    f.runUsage();
    EXPECT_EQ(f.sentDays(f.variablesOf(siteVisitsQuery).last()), expected); // the same days again
    const QJsonObject firstDay = f.variablesOf(siteVisitsQuery).last().value("days").toArray().first().toObject();
    EXPECT_EQ(firstDay.value("source").toString(), "BROWSER_BAR");
    EXPECT_EQ(firstDay.value("hours").toArray(),
              (QJsonArray{QJsonObject{{"host", "news.example.com"}, {"hour", 10}, {"visits", 2}, {"blocked", 1}, {"activeSeconds", 120}}}));
    EXPECT_EQ(f.defaults().dictionary(OrgUploads::siteDaysSentKey)->value(f.dayKey(8)).toLongLong(), 2 + 1 + 120);

    f.t.clock().advance(3600s);
    f.runUsage(); // the two days left
    EXPECT_EQ(f.sentDays(f.variablesOf(siteVisitsQuery).last()), (QStringList{f.dayKey(1), f.dayKey(0)}));

    f.t.clock().advance(3600s);
    f.runUsage(); // nothing changed: no site upload
    EXPECT_EQ(f.variablesOf(siteVisitsQuery).size(), 3);

    f.setSiteHour(3, "news.example.com", 10, {0, 1, 0}); // one more visit sends that whole day again
    f.t.clock().advance(3600s);
    f.runUsage();
    EXPECT_EQ(f.sentDays(f.variablesOf(siteVisitsQuery).last()), QStringList{f.dayKey(3)});
    EXPECT_EQ(f.sentDays(f.variablesOf(siteVisitsQuery).last()).size(), 1);
    EXPECT_EQ(f.variablesOf(siteVisitsQuery).last().value("days").toArray().first().toObject().value("hours").toArray().size(), 2);
}

TEST(OrgUploads, MarksOlderThanThirtyFiveDaysGoAtTheNextAcceptedUpload)
{
    UploadsFixture f;
    const QString old = f.dayKey(36);
    const QString kept = f.dayKey(35);
    f.defaults().set(OrgUploads::siteDaysSentKey, QVariantMap{{old, 5}, {kept, 6}});
    f.setSiteHour(0, "news.example.com", 9, {1, 1, 0});

    f.siteAccepted = false;
    f.runUsage();
    EXPECT_TRUE(f.defaults().dictionary(OrgUploads::siteDaysSentKey)->contains(old));

    f.siteAccepted = true;
    f.t.clock().advance(3600s);
    f.runUsage();
    const QVariantMap marks = *f.defaults().dictionary(OrgUploads::siteDaysSentKey);
    EXPECT_FALSE(marks.contains(old));
    EXPECT_EQ(marks.value(kept).toLongLong(), 6);
    EXPECT_EQ(marks.value(f.dayKey(0)).toLongLong(), 2);

    // A stored map with a value that is not an integer counts as empty.
    f.defaults().set(OrgUploads::siteDaysSentKey, QVariantMap{{f.dayKey(0), 2}, {"x", "y"}});
    f.t.clock().advance(3600s);
    f.runUsage();
    EXPECT_EQ(f.sentDays(f.variablesOf(siteVisitsQuery).last()), QStringList{f.dayKey(0)});
}

TEST(OrgUploads, SiteRowsKeepValidHostsBusiestFirstAndFoldBeyondTheLimit)
{
    QHash<QString, QList<UsageTracker::SiteHour>> sites;
    const auto put = [&](const QString& host, int hour, UsageTracker::SiteHour bucket) {
        QList<UsageTracker::SiteHour>& hours = sites[host];
        if (hours.isEmpty())
            hours = QList<UsageTracker::SiteHour>(24);
        hours[hour] = bucket;
    };
    put("b.example.com", 0, {10, 3, 0});
    put("a.example.com", 0, {10, 3, 0});
    put("a.example.com", 1, {50, 3, 0});
    put("c.example.com", 2, {1, 5, 0});
    put("Upper.example.com", 2, {100, 50, 0});
    put("under_score.example.com", 2, {100, 50, 0});
    put("zero.example.com", 5, {0, 0, 0});
    const QList<OrgUploads::SiteRow> rows = OrgUploads::siteHourRows(sites, 2000);
    QStringList order;
    for (const auto& row : rows)
        order.append(QStringLiteral("%1@%2").arg(row.host).arg(row.hour));
    EXPECT_EQ(order, (QStringList{"c.example.com@3", "a.example.com@2", "a.example.com@1", "b.example.com@1"}));
    // The mark counts every host, sendable or not.
    EXPECT_EQ(OrgUploads::siteActivityMark(sites), 13 + 13 + 53 + 6 + 150 + 150);

    // 2,100 rows: 1,976 kept, the rest folded into one "*" row per hour.
    QHash<QString, QList<UsageTracker::SiteHour>> busy;
    for (int i = 0; i < 2100; ++i) {
        QList<UsageTracker::SiteHour> hours(24);
        hours[i % 24] = {double(i), 1 + i, 0};
        busy.insert(QStringLiteral("h%1.example.com").arg(i), hours);
    }
    const QList<OrgUploads::SiteRow> folded = OrgUploads::siteHourRows(busy, 2000);
    ASSERT_LE(folded.size(), 2000);
    ASSERT_GT(folded.size(), 1976);
    for (int i = 0; i < 1976; ++i)
        ASSERT_NE(folded[i].host, "*");
    qint64 foldedVisits = 0;
    int lastHour = 0;
    for (qsizetype i = 1976; i < folded.size(); ++i) {
        EXPECT_EQ(folded[i].host, "*");
        EXPECT_GT(folded[i].hour, lastHour);
        lastHour = folded[i].hour;
        foldedVisits += folded[i].visits;
    }
    // The 124 quietest rows (visits 1 to 124) are the ones folded.
    EXPECT_EQ(foldedVisits, 124 * 125 / 2);
    EXPECT_EQ(folded.first().visits, 2100);
}

TEST(OrgUploads, TheInventoryGoesOnlyWhenItsBundleIdentifiersChange)
{
    UploadsFixture f;
    f.apps = {app("com.apple.Safari", "Safari", "/System/Applications/Safari.app"),
              app("com.example.Game", "Game", "/Applications/Game.app")};

    f.runInventory(false);
    ASSERT_EQ(f.variablesOf(installedAppsQuery).size(), 1);
    EXPECT_EQ(f.variablesOf(installedAppsQuery).first(),
              (QJsonObject{{"deviceId", "rec-1"},
                           {"apps", QJsonArray{QJsonObject{{"packageName", "com.apple.Safari"}, {"appName", "Safari"}, {"isSystemApp", true}},
                                               QJsonObject{{"packageName", "com.example.Game"}, {"appName", "Game"}, {"isSystemApp", false}}}}}));
    EXPECT_EQ(f.defaults().string(OrgUploads::lastInstalledAppsHashKey), "com.apple.Safari,com.example.Game");

    const struct {
        std::chrono::seconds after;
        bool forced;
        QList<MacInstalledApp> apps;
        int requests; // inventory uploads so far
    } steps[] = {
        {59min, true, f.apps, 1},                                   // within the hour: nothing looked at
        {2min, true, {app("com.apple.Safari", "Safari 2", "/x"), app("com.example.Game", "Game", "/y")}, 1}, // names only
        {3600s, false, f.apps, 1},                                  // unforced: six hours since the check
        {6h, false, {f.apps.first()}, 2},                           // one removed: sent
        {6h, false, {f.apps.first()}, 2},                           // unchanged
    };
    for (const auto& step : steps) {
        f.t.clock().advance(step.after);
        f.apps = step.apps;
        f.runInventory(step.forced);
        EXPECT_EQ(f.variablesOf(installedAppsQuery).size(), step.requests) << step.after.count();
    }
    EXPECT_EQ(f.defaults().date(OrgUploads::lastInstalledAppsSyncKey), f.now()); // an unchanged check moves it

    // A failed upload writes nothing; without a record id nothing is sent.
    f.service.answer(installedAppsQuery, FakeAccountService::Answer::raw(500, "{}"));
    f.apps.append(app("com.example.New", "New", "/Applications/New.app"));
    f.t.clock().advance(6h);
    const QDateTime lastSync = *f.defaults().date(OrgUploads::lastInstalledAppsSyncKey);
    f.runInventory(false);
    EXPECT_EQ(f.defaults().date(OrgUploads::lastInstalledAppsSyncKey), lastSync);
    f.recordId.reset();
    const qsizetype before = f.service.graphQLRequests().size();
    f.runInventory(false);
    EXPECT_EQ(f.service.graphQLRequests().size(), before);
}

TEST(OrgUploads, SendOrgMutationIsFalseOnlyForAFailureOrAnExplicitFalse)
{
    UploadsFixture f;
    const QString query = QStringLiteral("mutation Probe {\n  probe { success }\n}");
    const struct {
        const char* name;
        FakeAccountService::Answer answer;
        bool expected;
    } cases[] = {
        {"success true", FakeAccountService::Answer::data(QJsonObject{{"probe", QJsonObject{{"success", true}}}}), true},
        {"no success member", FakeAccountService::Answer::data(QJsonObject{{"probe", QJsonObject{{"message", "ok"}}}}), true},
        {"empty data", FakeAccountService::Answer::data(QJsonObject{}), true},
        {"null member", FakeAccountService::Answer::data(QJsonObject{{"probe", QJsonValue::Null}}), true},
        {"success false", FakeAccountService::Answer::data(QJsonObject{{"probe", QJsonObject{{"success", false}}}}), false},
        {"a failing status", FakeAccountService::Answer::raw(500, "{}"), false},
        {"a GraphQL error", FakeAccountService::Answer::errors(QJsonArray{FakeAccountService::errorEntry("no")}), false},
    };
    for (const auto& c : cases) {
        f.service.answer(query, c.answer);
        const auto result = awaitTask(f.uploads->sendOrgMutation(query, {}));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(*result.value, c.expected) << c.name;
    }
}
