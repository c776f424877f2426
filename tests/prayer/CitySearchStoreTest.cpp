#include "prayer/CitySearchStore.h"

#include "platform/Clock.h"
#include "support/Eventually.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

using namespace std::chrono_literals;

namespace {

CitySearchResult karachi(qint64 id = 1174872)
{
    return {id, QStringLiteral("Karachi"), QStringLiteral("Pakistan"), QString::fromUtf8("🇵🇰"), 24.8608, 67.0104};
}

// A provider that records the texts it is given, answers one Karachi, and can be held mid-search.
struct RecordingProvider {
    std::mutex mutex;
    QStringList texts;
    QSemaphore* gate = nullptr;

    CitySearchStore::SearchProvider provider()
    {
        return [this](const QString& text) {
            {
                std::lock_guard lock(mutex);
                texts.append(text);
            }
            if (gate)
                gate->acquire();
            return QList<CitySearchResult>{karachi()};
        };
    }
    QStringList calls()
    {
        std::lock_guard lock(mutex);
        return texts;
    }
};

class CitySearchStoreTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    RecordingProvider recorder;
    CitySearchStore store{150, recorder.provider(), clock, [] { return QStringLiteral("UTC"); },
                          [] { return static_cast<CityDatabase*>(nullptr); }};
};

TEST_F(CitySearchStoreTest, KeystrokesWithinTheDebounceRunOneSearchOfTheLastText)
{
    QSignalSpy searching(&store, &CitySearchStore::isSearchingChanged);
    store.setQuery(QStringLiteral("k"));
    EXPECT_TRUE(store.isSearching());
    clock.advance(100ms);
    store.setQuery(QStringLiteral("ka"));
    clock.advance(100ms);
    store.setQuery(QStringLiteral("kar"));
    clock.advance(149ms);
    EXPECT_TRUE(recorder.calls().isEmpty());
    clock.advance(1ms);
    ASSERT_TRUE(eventually([&] { return !store.isSearching(); }));
    EXPECT_EQ(recorder.calls(), QStringList{QStringLiteral("kar")});
    EXPECT_EQ(store.results(), QList<CitySearchResult>{karachi()});
    // On from the first keystroke to the answer, once each way.
    EXPECT_EQ(searching.count(), 2);
}

TEST_F(CitySearchStoreTest, ClearingTheFieldEmptiesTheResultsAndDropsTheSearchInFlight)
{
    store.setQuery(QStringLiteral("kar"));
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return !store.results().isEmpty(); }));

    QSemaphore gate;
    recorder.gate = &gate;
    store.setQuery(QStringLiteral("lah"));
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return recorder.calls().size() == 2; }));
    for (const char* cleared : {"", " \n\t "}) {
        store.setQuery(QString::fromLatin1(cleared));
        EXPECT_TRUE(store.results().isEmpty()) << cleared;
        EXPECT_FALSE(store.isSearching()) << cleared;
    }
    gate.release();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(store.results().isEmpty());
    EXPECT_FALSE(store.isSearching());
    // Blanks never reach the provider.
    clock.advance(1s);
    EXPECT_EQ(recorder.calls().size(), 2);
}

TEST_F(CitySearchStoreTest, TheSameTextAgainSearchesAgainAndBlanksAroundItReachTheProvider)
{
    store.setQuery(QStringLiteral(" kar "));
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return !store.isSearching(); }));
    store.setQuery(QStringLiteral(" kar "));
    EXPECT_TRUE(store.isSearching());
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return !store.isSearching(); }));
    EXPECT_EQ(recorder.calls(), (QStringList{QStringLiteral(" kar "), QStringLiteral(" kar ")}));
}

TEST_F(CitySearchStoreTest, WithoutADatabaseTheStandardSearchFindsNothingAndEnds)
{
    CitySearchStore standard(150, CitySearchStore::databaseSearch([] { return static_cast<CityDatabase*>(nullptr); }),
                             clock, {}, [] { return static_cast<CityDatabase*>(nullptr); });
    standard.setQuery(QStringLiteral("karachi"));
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return !standard.isSearching(); }));
    EXPECT_TRUE(standard.results().isEmpty());
}

TEST_F(CitySearchStoreTest, TheWarmUpOpensTheDatabaseOnce)
{
    std::atomic<int> opened = 0;
    CitySearchStore warming(150, recorder.provider(), clock, {}, [&] {
        ++opened;
        return static_cast<CityDatabase*>(nullptr);
    });
    QSignalSpy preparing(&warming, &CitySearchStore::isPreparingChanged);
    warming.warmUp();
    EXPECT_TRUE(warming.isPreparing());
    warming.warmUp();
    ASSERT_TRUE(eventually([&] { return !warming.isPreparing(); }));
    warming.warmUp();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(preparing.count(), 2);
    EXPECT_FALSE(warming.isPreparing());
}

TEST_F(CitySearchStoreTest, SuggestionsAreTheFirstFiveCitiesOfTheComputersZone)
{
    QTemporaryDir folder;
    QJsonArray cities;
    for (int i = 0; i < 7; ++i)
        cities.append(QJsonObject{{"id", 100 + i}, {"nm", QStringLiteral("Karachi %1").arg(i)}, {"lt", 24.86}, {"ln", 67.0}});
    cities.append(QJsonObject{{"id", 200}, {"nm", "Buenos Aires"}, {"lt", -34.6}, {"ln", -58.4}});
    QFile seed(folder.filePath(QStringLiteral("seed.json")));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(QJsonDocument(QJsonArray{QJsonObject{{"id", 1}, {"nm", "Land"}, {"cp", "Karachi 0"}, {"lt", 0}, {"ln", 0},
                                                    {"cities", cities}}})
                   .toJson());
    seed.close();
    auto database = CityDatabase::open({folder.filePath(QStringLiteral("cities.sqlite")), seed.fileName()});

    QString zone = QStringLiteral("Asia/Karachi");
    std::atomic<int> asked = 0;
    CitySearchStore suggesting(150, recorder.provider(), clock, [&] { return zone; }, [&] {
        ++asked;
        return database.get();
    });
    for (const char* none : {"UTC", "Etc/GMT+3"}) {
        zone = QString::fromLatin1(none);
        suggesting.loadSuggestions();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_TRUE(suggesting.suggestions().isEmpty()) << none;
    }
    EXPECT_EQ(asked, 0);

    zone = QStringLiteral("Asia/Karachi");
    suggesting.loadSuggestions();
    ASSERT_TRUE(eventually([&] { return !suggesting.suggestions().isEmpty(); }));
    ASSERT_EQ(suggesting.suggestions().size(), 5);
    EXPECT_EQ(suggesting.suggestions()[0].cityName, QStringLiteral("Karachi 0"));
    // Filled once: another zone changes nothing.
    zone = QStringLiteral("America/Argentina/Buenos_Aires");
    suggesting.loadSuggestions();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(suggesting.suggestions()[0].cityName, QStringLiteral("Karachi 0"));
    EXPECT_EQ(asked, 1);
    // The standard provider never went through the recorder.
    EXPECT_TRUE(recorder.calls().isEmpty());
}

TEST_F(CitySearchStoreTest, QmlSeesCitiesAsMapsAndPicksOneById)
{
    const qint64 arabicRow = 2000104515;
    store.setQuery(QStringLiteral("kar"));
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return !store.isSearching(); }));
    const QVariantMap row = store.property("results").toList().value(0).toMap();
    EXPECT_EQ(row.value("cityId").toString(), QStringLiteral("1174872"));
    EXPECT_EQ(row.value("cityName").toString(), QStringLiteral("Karachi"));
    EXPECT_EQ(row.value("countryName").toString(), QStringLiteral("Pakistan"));
    EXPECT_EQ(row.value("countryCode").toString(), QStringLiteral("PK"));
    EXPECT_DOUBLE_EQ(row.value("latitude").toDouble(), 24.8608);
    EXPECT_DOUBLE_EQ(row.value("longitude").toDouble(), 67.0104);

    EXPECT_EQ(store.property("selectedCityId").toString(), QString());
    EXPECT_FALSE(store.selectCity(QStringLiteral("42")));
    QSignalSpy selected(&store, &CitySearchStore::selectedChanged);
    EXPECT_TRUE(store.selectCity(QStringLiteral("1174872")));
    EXPECT_EQ(store.selected(), karachi());
    EXPECT_EQ(store.property("selectedCityId").toString(), QStringLiteral("1174872"));
    EXPECT_EQ(selected.count(), 1);
    // A large id travels whole as text.
    store.select(karachi(arabicRow));
    EXPECT_EQ(store.selectedCityId(), QStringLiteral("2000104515"));
    EXPECT_EQ(store.find(QStringLiteral("2000104515")), karachi(arabicRow));
}

TEST(TimeZoneCityNameTest, NamesTheCityOfAZone)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"Asia/Karachi", QStringLiteral("Karachi")},
        {"America/Argentina/Buenos_Aires", QStringLiteral("Buenos Aires")},
        {"America/Port_of_Spain/", QStringLiteral("Port of Spain")},
        {"UTC", std::nullopt},
        {"Etc/GMT+3", std::nullopt},
        {"Etc/GMT-5", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [zone, name] : cases)
        EXPECT_EQ(timeZoneCityName(QString::fromLatin1(zone)), name) << zone;
}

} // namespace
