#include "SettingsSheetTestSupport.h"

#include "prayer/CitySearchStore.h"

#include "support/Eventually.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QVariantList cities(int count)
{
    QVariantList list;
    for (int n = 1; n <= count; ++n)
        list << cityRow(QString::number(n), QStringLiteral("City %1").arg(n), QStringLiteral("Country"),
                        QStringLiteral("SA"), n, n);
    return list;
}

} // namespace

TEST(PrayerSettingsSheetModel, WithoutSettingsTheSearchOpensAndNoControlWrites)
{
    SheetWorld world;
    world.model->onAppear();
    EXPECT_FALSE(world.model->hasSettings());
    EXPECT_TRUE(world.model->editingLocation());
    EXPECT_EQ(world.search.warmUps, 1);
    EXPECT_EQ(world.search.suggestionLoads, 1);
    EXPECT_EQ(world.model->placeName(), "");

    world.model->selectMethod(3);
    world.model->selectMadhab(false);
    world.model->selectHijriMode(true);
    world.model->setHijriChangesAtSunset(true);
    world.model->stepHijriOffset(1);
    EXPECT_TRUE(world.service.saves.isEmpty());
    EXPECT_FALSE(world.model->canDecreaseHijriOffset());
    EXPECT_FALSE(world.model->canIncreaseHijriOffset());
}

TEST(PrayerSettingsSheetModel, WithSettingsTheSearchIsClosedOnAppearAndEnterManuallyToggles)
{
    SheetWorld world(savedSettings());
    world.model->toggleEditingLocation();
    world.model->onAppear();
    EXPECT_FALSE(world.model->editingLocation());
    world.model->toggleEditingLocation();
    EXPECT_TRUE(world.model->editingLocation());
    world.model->toggleEditingLocation();
    EXPECT_FALSE(world.model->editingLocation());
}

TEST(PrayerSettingsSheetModel, EachControlSavesTheWholeSettingsWithOneFieldChanged)
{
    struct Case {
        const char* name;
        std::function<void(PrayerSettingsSheetModel&)> act;
        std::function<void(PrayerSettings&)> expected;
    };
    const Case cases[] = {
        {"method", [](auto& m) { m.selectMethod(3); }, [](auto& s) { s.method = CalculationMethod::ummAlQura; }},
        {"last method", [](auto& m) { m.selectMethod(14); }, [](auto& s) { s.method = CalculationMethod::jafari; }},
        {"hanafi", [](auto& m) { m.selectMadhab(true); }, [](auto& s) { s.madhab = Madhab::hanafi; }},
        {"standard", [](auto& m) { m.selectMadhab(false); }, [](auto& s) { s.madhab = Madhab::standard; }},
        {"managed", [](auto& m) { m.selectHijriMode(false); }, [](auto& s) { s.hijriMode = HijriMode::managed; }},
        {"moon", [](auto& m) { m.selectHijriMode(true); }, [](auto& s) { s.hijriMode = HijriMode::moonCalculation; }},
        {"midnight", [](auto& m) { m.setHijriChangesAtSunset(false); }, [](auto& s) { s.hijriChangesAtSunset = false; }},
        {"sunset", [](auto& m) { m.setHijriChangesAtSunset(true); }, [](auto& s) { s.hijriChangesAtSunset = true; }},
        {"plus", [](auto& m) { m.stepHijriOffset(1); }, [](auto& s) { s.hijriOffset = 2; }},
        {"minus", [](auto& m) { m.stepHijriOffset(-1); }, [](auto& s) { s.hijriOffset = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld world(savedSettings());
        c.act(*world.model);
        PrayerSettings expected = savedSettings();
        c.expected(expected);
        ASSERT_EQ(world.service.saves.size(), 1);
        EXPECT_TRUE(world.service.saves.first() == expected);
    }
    SheetWorld world(savedSettings());
    world.model->selectMethod(15);
    world.model->selectMethod(-1);
    EXPECT_TRUE(world.service.saves.isEmpty());
}

TEST(PrayerSettingsSheetModel, TheSelectedOptionsFollowTheServiceAlsoWhenItChangesElsewhere)
{
    SheetWorld world(savedSettings());
    EXPECT_EQ(world.model->methodIndex(), int(CalculationMethod::egyptian));
    EXPECT_EQ(world.model->methodName(), world.model->methodNames().at(world.model->methodIndex()));
    EXPECT_EQ(world.model->methodNames().size(), 15);
    EXPECT_TRUE(world.model->isStandardMadhab());
    EXPECT_FALSE(world.model->isHanafi());
    EXPECT_TRUE(world.model->isMoonCalculation());
    EXPECT_FALSE(world.model->isManagedHijri());
    EXPECT_TRUE(world.model->hijriChangesAtSunset());

    QSignalSpy changed(world.model.get(), &PrayerSettingsSheetModel::settingsChanged);
    PrayerSettings detected = savedSettings();
    detected.method = CalculationMethod::karachi;
    detected.madhab = Madhab::hanafi;
    detected.hijriMode = HijriMode::managed;
    detected.hijriChangesAtSunset = false;
    world.service.publish(detected);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(world.model->methodIndex(), int(CalculationMethod::karachi));
    EXPECT_TRUE(world.model->isHanafi());
    EXPECT_FALSE(world.model->isStandardMadhab());
    EXPECT_TRUE(world.model->isManagedHijri());
    EXPECT_FALSE(world.model->isMoonCalculation());
    EXPECT_FALSE(world.model->hijriChangesAtSunset());
}

TEST(PrayerSettingsSheetModel, TheDayAdjustmentStepsByOneDayWithinTwoEitherWay)
{
    struct Case {
        int offset;
        const char* text;
        bool canDecrease;
        bool canIncrease;
    };
    // A stored offset outside the reach is shown as it is, and only the way back is open.
    const Case cases[] = {{-5, "-5", false, true}, {-2, "-2", false, true}, {-1, "-1", true, true},
                          {0, "0", true, true},    {1, "+1", true, true},   {2, "+2", true, false},
                          {4, "+4", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        PrayerSettings settings = savedSettings();
        settings.hijriOffset = c.offset;
        SheetWorld world(settings);
        EXPECT_EQ(world.model->hijriOffsetText(), c.text);
        EXPECT_EQ(world.model->canDecreaseHijriOffset(), c.canDecrease);
        EXPECT_EQ(world.model->canIncreaseHijriOffset(), c.canIncrease);
        world.model->stepHijriOffset(-1);
        world.model->stepHijriOffset(+1);
        QList<int> written;
        for (const PrayerSettings& s : world.service.saves)
            written << s.hijriOffset;
        QList<int> expected;
        int v = c.offset;
        if (c.canDecrease)
            expected << --v;
        if (v < 2)
            expected << ++v;
        EXPECT_EQ(written, expected);
    }
}

TEST(PrayerSettingsSheetModel, TheManagedRowNamesThePrayerDataService)
{
    EXPECT_EQ(PrayerSettingsSheetModel::managedHijriLabel(), "Vesk Redav Hijri managed");
}

TEST(PrayerSettingsSheetModel, ThePlaceRowShowsTheLabelOrADashAndFourDecimals)
{
    struct Case {
        QString label;
        double latitude;
        double longitude;
        const char* name;
        const char* coordinates;
    };
    const Case cases[] = {{QStringLiteral("Mecca"), 21.42251, 39.82616, "Mecca", "21.4225, 39.8262"},
                          {QString(), 51.5072, -0.1, "—", "51.5072, -0.1000"},
                          {QStringLiteral("Ushuaia"), -54.8019, -68.303, "Ushuaia", "-54.8019, -68.3030"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coordinates);
        PrayerSettings settings = savedSettings();
        settings.cityLabel = c.label;
        settings.latitude = c.latitude;
        settings.longitude = c.longitude;
        SheetWorld world(settings);
        EXPECT_EQ(world.model->placeName(), QString::fromUtf8(c.name));
        EXPECT_EQ(world.model->placeCoordinates(), c.coordinates);
    }
}

TEST(PrayerSettingsSheetModel, AFirstCityMakesSettingsFromTheDefaultsInTheCitysOwnZone)
{
    SheetWorld world;
    world.model->onAppear();
    world.search.setResults({cityRow(QStringLiteral("4"), QStringLiteral("Mecca"), QStringLiteral("Saudi Arabia"),
                                     QStringLiteral("SA"), 21.42251, 39.82616)});
    world.search.query = QStringLiteral("mecca");
    world.model->selectCity(world.model->cityRows().first().toMap());

    ASSERT_EQ(world.service.saves.size(), 1);
    const PrayerSettings saved = world.service.saves.first();
    PrayerSettings expected;
    expected.latitude = 21.42251;
    expected.longitude = 39.82616;
    expected.cityLabel = QStringLiteral("Mecca");
    expected.countryCode = QStringLiteral("SA");
    expected.timeZoneId = QStringLiteral("Asia/Riyadh");
    EXPECT_TRUE(saved == expected);
    // The zone comes from the city's position and country; the computer's zone is only the fallback.
    ASSERT_EQ(world.zoneAsked.size(), 1);
    EXPECT_EQ(world.zoneAsked.first().latitude, 21.42251);
    EXPECT_EQ(world.zoneAsked.first().longitude, 39.82616);
    EXPECT_EQ(world.zoneAsked.first().countryCode, std::optional<QString>(QStringLiteral("SA")));
    EXPECT_EQ(world.zoneAsked.first().fallback, "Europe/Berlin");

    // The row is marked, the search stays open and the sheet's sections appear.
    EXPECT_TRUE(world.model->cityRows().first().toMap().value(QStringLiteral("selected")).toBool());
    EXPECT_TRUE(world.model->editingLocation());
    EXPECT_TRUE(world.model->hasSettings());
    EXPECT_EQ(world.model->placeName(), "Mecca");
}

TEST(PrayerSettingsSheetModel, ACityChangesOnlyTheFivePlaceFields)
{
    struct Case {
        const char* name;
        QString countryCode;
        QString zoneAnswer;
        std::optional<QString> savedCode;
        const char* savedZone;
    };
    const Case cases[] = {
        {"a flag's country", QStringLiteral("US"), QStringLiteral("America/New_York"), QStringLiteral("US"),
         "America/New_York"},
        {"no country", QString(), QStringLiteral("America/New_York"), std::nullopt, "America/New_York"},
        {"a malformed country", QStringLiteral("us"), QStringLiteral("America/New_York"), std::nullopt,
         "America/New_York"},
        {"no zone found", QStringLiteral("US"), QString(), QStringLiteral("US"), "Europe/Berlin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld world(savedSettings());
        world.zoneAnswer = c.zoneAnswer;
        world.model->selectCity(cityRow(QStringLiteral("9"), QStringLiteral("New York"),
                                        QStringLiteral("United States"), c.countryCode, 40.7128, -74.006));
        ASSERT_EQ(world.service.saves.size(), 1);
        PrayerSettings expected = savedSettings();
        expected.latitude = 40.7128;
        expected.longitude = -74.006;
        expected.cityLabel = QStringLiteral("New York");
        expected.countryCode = c.savedCode;
        expected.timeZoneId = QString::fromLatin1(c.savedZone);
        EXPECT_TRUE(world.service.saves.first() == expected);
        EXPECT_EQ(world.search.selectedCityId, "9");
    }
}

TEST(PrayerSettingsSheetModel, TheResultAreaShowsOneOfFiveThings)
{
    struct Case {
        const char* name;
        bool preparing;
        QString query;
        int results;
        int suggestions;
        const char* area;
        int rows;
    };
    const Case cases[] = {
        {"preparing, whatever the query", true, QStringLiteral("mec"), 3, 2, "preparing", 0},
        {"results", false, QStringLiteral("mec"), 3, 2, "results", 3},
        {"the first eight results", false, QStringLiteral("a"), 12, 0, "results", 8},
        {"no results", false, QStringLiteral("zzz"), 0, 2, "noCities", 0},
        {"blanks show the suggestions", false, QStringLiteral(" \t "), 0, 5, "suggestions", 5},
        {"blanks and no suggestions", false, QStringLiteral("  "), 3, 0, "nothing", 0},
        {"empty", false, QString(), 0, 0, "nothing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetWorld world;
        QSignalSpy changed(world.model.get(), &PrayerSettingsSheetModel::searchChanged);
        world.search.setPreparing(c.preparing);
        world.search.setResults(cities(c.results));
        world.search.setSuggestions(cities(c.suggestions));
        world.model->setQuery(c.query);
        EXPECT_EQ(world.search.query, c.query);
        EXPECT_GE(changed.count(), 3);
        EXPECT_EQ(world.model->resultArea(), c.area);
        EXPECT_EQ(world.model->cityRows().size(), c.rows);
    }
}

TEST(PrayerSettingsSheetModel, DetectionIsNotAskedTwiceWhileItRuns)
{
    SheetWorld world;
    world.model->detectLocation();
    world.service.locating = true;
    world.model->detectLocation();
    EXPECT_EQ(world.service.detections, 1);
    EXPECT_TRUE(world.model->isLocating());
}

TEST(PrayerSettingsSheetModel, OverTheCitySearchStoreAPickedCityGetsTheZoneOfItsCountry)
{
    using namespace std::chrono_literals;
    platform::ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 0), QTimeZone::utc()), QTimeZone("Europe/Berlin")};
    CitySearchResult mecca{7, QStringLiteral("Mecca"), QStringLiteral("Saudi Arabia"),
                           QString::fromUtf8("\U0001F1F8\U0001F1E6"), 21.42251, 39.82616};
    CitySearchStore store{150, [mecca](const QString&) { return QList<CitySearchResult>{mecca}; }, clock,
                          [] { return QStringLiteral("Europe/Berlin"); }, [] { return static_cast<CityDatabase*>(nullptr); }};
    std::optional<PrayerSettings> saved;
    PrayerSettingsSheetModel::Environment environment{clock};
    environment.settings = [&] { return saved; };
    environment.saveSettings = [&](PrayerSettings s) { saved = s; };
    PrayerSettingsSheetModel::useCitySearch(environment, store);
    PrayerSettingsSheetModel model(environment);

    model.setQuery(QStringLiteral("mecca"));
    clock.advance(150ms);
    ASSERT_TRUE(eventually([&] { return model.resultArea() == QLatin1String("results"); }));
    ASSERT_EQ(model.cityRows().size(), 1);
    model.selectCity(model.cityRows().first().toMap());
    EXPECT_TRUE(model.cityRows().first().toMap().value(QStringLiteral("selected")).toBool());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cityLabel, "Mecca");
    EXPECT_EQ(saved->countryCode, std::optional<QString>(QStringLiteral("SA")));
    EXPECT_EQ(saved->timeZoneId, "Asia/Riyadh");
}
