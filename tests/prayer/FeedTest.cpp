#include "ServiceTestSupport.h"

#include "support/Eventually.h"
#include "support/InstalledServicesConfiguration.h"
#include "prayer/PrayerDataAddress.h"
#include "support/FakePrayerData.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A service with saved settings in `country`, over a running fake prayer-data service.
struct FeedRig : ServiceRig {
    FakePrayerData data;

    explicit FeedRig(std::optional<QString> country)
    {
        EXPECT_TRUE(data.start());
        dataRoot = data.rootAddress();
        if (country)
            write(prayer::settingsFileName, *settingsIn("Somewhere", *country).encoded());
        else
            write(prayer::settingsFileName, *settingsIn("Somewhere", std::nullopt).encoded());
        make();
    }

    void refresh() { QCoro::waitFor(service->refreshHijriFeed()); }
    std::optional<QString> stamp() const { return PrayerTimeService::decodeFeedStamp(read(prayer::feedStampFileName)); }
    QString firstMonthName() const { return service->months().isEmpty() ? QString() : service->months().first().name; }
};

} // namespace

TEST(HijriFeed, TheFeedCodeFollowsTheCountryAndTheSourcesCodes)
{
    const QStringList listed{"bgd", "idn", "mys", "pak", "sau"};
    struct Case {
        std::optional<QString> country;
        std::optional<QStringList> supported;
        QString code;
    };
    const QList<Case> cases{
        {QStringLiteral("bd"), listed, "bgd"},
        {QStringLiteral("BD"), listed, "bgd"},
        {QStringLiteral("US"), listed, "sau"},
        {std::nullopt, listed, "sau"},
        {QStringLiteral("MY"), QStringList{"sau", "idn"}, "sau"},
        {QStringLiteral("BD"), std::nullopt, "sau"},
        {QStringLiteral("SA"), QStringList{"bgd"}, "sau"},
        {QStringLiteral("ro"), QStringList{"rou"}, "rou"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrayerTimeService::feedCode(c.country, c.supported), c.code) << c.country.value_or("none").toStdString();
}

TEST(HijriFeed, DownloadsStoresAndStampsTheCountrysTable)
{
    FeedRig rig(QStringLiteral("bd"));
    QSignalSpy monthsChanged(rig.service.get(), &PrayerTimeService::monthsChanged);
    rig.refresh();
    EXPECT_EQ(rig.data.tablePaths(), QStringList{"/appdata/hijri/bgd.json"});
    EXPECT_EQ(rig.firstMonthName(), "Ramadan bgd 1");
    EXPECT_EQ(monthsChanged.size(), 1);
    EXPECT_EQ(prayer::decodeMonths(rig.read(prayer::monthsFileName)), rig.service->months());
    EXPECT_EQ(rig.stamp(), QStringLiteral("bgd-1"));
    EXPECT_EQ(rig.widgets.reloadCount(), 1) << "the table reloads, the stamp does not";

    // The same feed at the same revision: nothing is downloaded or written again.
    rig.refresh();
    EXPECT_EQ(rig.data.manifestRequests(), 2);
    EXPECT_EQ(rig.data.tableRequests(), 1);
    EXPECT_EQ(rig.widgets.reloadCount(), 1);

    // A new revision: downloaded, stored, stamped anew.
    rig.data.setRevision(2);
    rig.refresh();
    EXPECT_EQ(rig.data.tableRequests(), 2);
    EXPECT_EQ(rig.firstMonthName(), "Ramadan bgd 2");
    EXPECT_EQ(rig.stamp(), QStringLiteral("bgd-2"));
    EXPECT_EQ(rig.widgets.reloadCount(), 2);
}

// A table that cannot be written is not stamped as stored: the next refresh downloads it again.
TEST(HijriFeed, ATableThatCannotBeWrittenIsNotStamped)
{
    FeedRig rig(QStringLiteral("PK"));
    // A folder where the month document belongs: the document cannot be written.
    const QString monthsPath = rig.path(prayer::monthsFileName);
    ASSERT_TRUE(QDir().mkpath(monthsPath));
    rig.refresh();
    EXPECT_EQ(rig.data.tableRequests(), 1);
    EXPECT_FALSE(rig.stamp().has_value());

    ASSERT_TRUE(QDir(monthsPath).removeRecursively());
    rig.refresh();
    EXPECT_EQ(rig.data.tableRequests(), 2) << "downloaded again";
    EXPECT_EQ(rig.stamp(), QStringLiteral("pak-1"));
    EXPECT_EQ(prayer::decodeMonths(rig.read(prayer::monthsFileName)), rig.service->months());
}

TEST(HijriFeed, UnlistedCountriesAndSourcesWithoutCodesTakeTheFallback)
{
    struct Case {
        QString country;
        std::optional<QStringList> supported;
    };
    for (const Case& c : {Case{"US", QStringList{"bgd", "sau"}}, Case{"MY", QStringList{"sau", "idn"}},
                          Case{"BD", std::nullopt}}) {
        FeedRig rig(c.country);
        rig.data.setSupportedCodes(c.supported);
        rig.refresh();
        EXPECT_EQ(rig.data.tablePaths(), QStringList{"/appdata/hijri/sau.json"}) << c.country.toStdString();
        EXPECT_EQ(rig.stamp(), QStringLiteral("sau-1"));
    }
}

TEST(HijriFeed, OnlyTheFirstEntryOfTheNameIsUsed)
{
    FeedRig rig(QStringLiteral("PK"));
    rig.data.setManifestBody(R"([{"name":"other","url":"x.json","updated_at":1},
        {"name":"hijri_date_v2","url":"appdata/hijri/{code}.json","updated_at":5,"supported_hijri_date_codes":["pak"],"extra":true},
        {"name":"hijri_date_v2","url":"appdata/hijri/sau.json","updated_at":9}])");
    rig.refresh();
    EXPECT_EQ(rig.data.tablePaths(), QStringList{"/appdata/hijri/pak.json"});
    EXPECT_EQ(rig.stamp(), QStringLiteral("pak-5"));
}

TEST(HijriFeed, TheManifestDecodesStrictly)
{
    const auto decode = [](const char* text) { return PrayerTimeService::decodeManifest(QByteArray(text)); };
    const auto good = decode(R"([{"name":"a","url":"b","updated_at":3,"supported_hijri_date_codes":null,"x":1}])");
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, (QList<PrayerTimeService::Source>{{"a", "b", 3, std::nullopt}}));
    EXPECT_EQ(decode("[]"), QList<PrayerTimeService::Source>{});
    for (const char* bad : {R"({})", R"([{"url":"b","updated_at":3}])", R"([{"name":"a","updated_at":3}])",
                            R"([{"name":"a","url":"b"}])", R"([{"name":"a","url":"b","updated_at":"3"}])",
                            R"([{"name":"a","url":"b","updated_at":3.5}])",
                            R"([{"name":"a","url":"b","updated_at":3,"supported_hijri_date_codes":"sau"}])",
                            R"([{"name":"a","url":"b","updated_at":3,"supported_hijri_date_codes":[1]}])",
                            R"([{"name":"a","url":"b","updated_at":3},7])", "not json"})
        EXPECT_FALSE(decode(bad)) << bad;
}

TEST(HijriFeed, FailuresChangeNothing)
{
    struct Case {
        const char* what;
        std::function<void(FakePrayerData&)> set;
    };
    const QList<Case> cases{
        {"empty table", [](FakePrayerData& d) { d.setTable("pak", "[]"); }},
        {"undecodable table", [](FakePrayerData& d) { d.setTable("pak", R"([{"order":1}])"); }},
        {"undecodable manifest", [](FakePrayerData& d) { d.setManifestBody("[{]"); }},
        {"no hijri source", [](FakePrayerData& d) { d.setManifestBody(R"([{"name":"x","url":"y","updated_at":1}])"); }},
        {"manifest 500", [](FakePrayerData& d) { d.setManifestStatus(500); }},
        {"manifest 203", [](FakePrayerData& d) { d.setManifestStatus(203); }},
        {"table 404", [](FakePrayerData& d) { d.setTableStatus(404); }},
        {"table 201", [](FakePrayerData& d) { d.setTableStatus(201); }},
        {"table over a mebibyte",
         [](FakePrayerData& d) {
             d.setTable("pak", "[" + QByteArray(PrayerTimeService::feedByteLimit, ' ') + FakePrayerData::defaultTable("pak", 1).mid(1));
         }},
    };
    for (const Case& c : cases) {
        FeedRig rig(QStringLiteral("PK"));
        rig.write(prayer::monthsFileName, FakePrayerData::defaultTable("old", 0));
        rig.write(prayer::feedStampFileName, "\"pak-0\"");
        rig.make();
        c.set(rig.data);
        rig.refresh();
        EXPECT_EQ(rig.firstMonthName(), "Ramadan old 0") << c.what;
        EXPECT_EQ(rig.read(prayer::monthsFileName), FakePrayerData::defaultTable("old", 0)) << c.what;
        EXPECT_EQ(rig.stamp(), QStringLiteral("pak-0")) << c.what << " (the old stamp stays, so the next run tries again)";
        EXPECT_EQ(rig.widgets.reloadCount(), 0) << c.what;
    }
}

TEST(HijriFeed, NoSettingsOrNoNetworkChangeNothing)
{
    {
        FeedRig rig(QStringLiteral("PK"));
        QFile::remove(rig.path(prayer::settingsFileName));
        rig.make();
        rig.refresh();
        EXPECT_EQ(rig.data.manifestRequests(), 0);
    }
    ServiceRig rig; // nothing listens at its address
    rig.write(prayer::settingsFileName, *settingsIn("Karachi", QStringLiteral("PK")).encoded());
    rig.make();
    QCoro::waitFor(rig.service->refreshHijriFeed());
    EXPECT_TRUE(rig.service->months().isEmpty());
    EXPECT_FALSE(rig.exists(prayer::monthsFileName));
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName));
}

TEST(HijriFeed, OnlyARelativeFeedPathIsFollowed)
{
    for (const char* path : {"https://evil.example/{code}.json", "//evil.example/{code}.json", "/appdata/hijri/{code}.json",
                             "appdata/../../etc/{code}.json", "appdata/hijri/..", "appdata\\hijri\\{code}.json",
                             "appdata/%2e%2e/hijri/{code}.json", "appdata//hijri/{code}.json", "http:appdata/{code}.json",
                             ""}) {
        EXPECT_FALSE(PrayerTimeService::isRelativeFeedPath(QString::fromLatin1(path).replace("{code}", "sau"))) << path;
        FeedRig rig(QStringLiteral("PK"));
        rig.data.setFeedPath(QString::fromLatin1(path));
        rig.refresh();
        EXPECT_EQ(rig.data.tableRequests(), 0) << path;
        EXPECT_TRUE(rig.service->months().isEmpty()) << path;
        EXPECT_FALSE(rig.exists(prayer::feedStampFileName)) << path;
    }
    for (const char* path : {"appdata/hijri/sau.json", "sau.json", "a/b..c/sau.json", "appdata/./sau.json"})
        EXPECT_TRUE(PrayerTimeService::isRelativeFeedPath(QString::fromLatin1(path))) << path;
}

TEST(HijriFeed, ASecondRefreshWhileOneRunsJoinsIt)
{
    FeedRig rig(QStringLiteral("PK"));
    rig.data.holdTables(true);
    QCoro::Task<void> first = rig.service->refreshHijriFeed();
    ASSERT_TRUE(eventually([&] { return rig.data.tableRequests() == 1; }));
    QCoro::Task<void> second = rig.service->refreshHijriFeed();
    QCoreApplication::processEvents();
    EXPECT_FALSE(second.isReady()) << "the second waits for the first";
    rig.data.holdTables(false);
    QCoro::waitFor(second);
    EXPECT_TRUE(first.isReady());
    EXPECT_EQ(rig.data.manifestRequests(), 1);
    EXPECT_EQ(rig.data.tableRequests(), 1);
    EXPECT_EQ(rig.stamp(), QStringLiteral("pak-1"));
    EXPECT_EQ(rig.widgets.reloadCount(), 1);
}

TEST(HijriFeed, ATableForACountryLeftMeanwhileIsNotStored)
{
    FeedRig rig(QStringLiteral("BD"));
    rig.data.holdTables(true);
    QCoro::Task<void> refresh = rig.service->refreshHijriFeed();
    ASSERT_TRUE(eventually([&] { return rig.data.tableRequests() == 1; }));
    // The user picks a place in another country while Bangladesh's table downloads.
    rig.service->saveSettings(settingsIn("Karachi", QStringLiteral("PK")));
    rig.data.holdTables(false);
    QCoro::waitFor(refresh);
    EXPECT_EQ(rig.data.tablePaths(), (QStringList{"/appdata/hijri/bgd.json", "/appdata/hijri/pak.json"}));
    EXPECT_EQ(rig.firstMonthName(), "Ramadan pak 1");
    EXPECT_EQ(rig.stamp(), QStringLiteral("pak-1"));
    EXPECT_EQ(FakePrayerData::defaultTable("pak", 1), rig.read(prayer::monthsFileName));
}

TEST(HijriFeed, ATableThatArrivesAfterTheDataWipeIsNotStored)
{
    FeedRig rig(QStringLiteral("BD"));
    rig.data.holdTables(true);
    QCoro::Task<void> refresh = rig.service->refreshHijriFeed();
    ASSERT_TRUE(eventually([&] { return rig.data.tableRequests() == 1; }));
    rig.service->eraseKeptData();
    rig.data.holdTables(false);
    QCoro::waitFor(refresh);
    EXPECT_TRUE(rig.service->months().isEmpty());
    EXPECT_EQ(rig.read(prayer::monthsFileName), "[]");
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName));
}

TEST(HijriFeed, ADownloadThatNeverEndsIsCutAtItsDeadline)
{
    FeedRig rig(QStringLiteral("PK"));
    rig.data.holdTables(true);
    QCoro::Task<void> refresh = rig.service->refreshHijriFeed();
    ASSERT_TRUE(eventually([&] { return rig.data.tableRequests() == 1; }));
    rig.platform.clock().advance(PrayerTimeService::feedRequestTimeout);
    ASSERT_TRUE(eventually([&] { return refresh.isReady(); }));
    EXPECT_TRUE(rig.service->months().isEmpty());
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName));
    rig.data.holdTables(false);
}

TEST(PrayerDataAddress, HttpsOrThisMachinesLoopbackOnly)
{
    EXPECT_EQ(PrayerDataAddress::root(), PrayerDataAddress::defaultRoot());
    EXPECT_EQ(PrayerDataAddress::defaultRoot().scheme(), "https");
    EXPECT_TRUE(PrayerDataAddress::defaultRoot().path().endsWith('/'));
    struct Case {
        const char* configured;
        const char* root; // nullptr: the built-in root
    };
    for (const Case& c : {Case{"https://data.example.org/base", "https://data.example.org/base/"},
                          Case{"http://127.0.0.1:4321", "http://127.0.0.1:4321/"},
                          Case{"http://localhost:80/x/?q=1", "http://localhost:80/x/"},
                          Case{"http://[::1]:99/", "http://[::1]:99/"},
                          Case{"http://data.example.org/", nullptr}, Case{"ftp://127.0.0.1/", nullptr},
                          Case{"file:///etc/", nullptr}, Case{"not an address", nullptr}}) {
        PrayerDataAddress::setOverride(QString::fromLatin1(c.configured));
        EXPECT_EQ(PrayerDataAddress::root(), c.root ? QUrl(QString::fromLatin1(c.root)) : PrayerDataAddress::defaultRoot())
            << c.configured;
    }
    PrayerDataAddress::setOverride(std::nullopt);

    qputenv(PrayerDataAddress::environmentVariable, "http://127.0.0.1:5555/");
    PrayerDataAddress::overrideFromEnvironment();
    qunsetenv(PrayerDataAddress::environmentVariable);
    EXPECT_EQ(PrayerDataAddress::root(), QUrl("http://127.0.0.1:5555/"));
    PrayerDataAddress::setOverride(std::nullopt);
}

TEST(PrayerDataAddress, TheMachineConfigurationIsBeneathTheOverride)
{
    const InstalledServicesConfiguration machine("prayer-data = https://prayer.example.org/v1\n");
    EXPECT_EQ(PrayerDataAddress::root(), QUrl("https://prayer.example.org/v1/"));
    PrayerDataAddress::setOverride(QStringLiteral("http://127.0.0.1:4321"));
    EXPECT_EQ(PrayerDataAddress::root(), QUrl("http://127.0.0.1:4321/"));
    PrayerDataAddress::setOverride(std::nullopt);
    EXPECT_EQ(PrayerDataAddress::root(), QUrl("https://prayer.example.org/v1/"));
}
