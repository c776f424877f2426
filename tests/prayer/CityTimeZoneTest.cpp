#include "prayer/CityTimeZone.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ZoneCase {
    const char* place;
    double latitude;
    double longitude;
    const char* country;
    const char* zone;
};

class CityTimeZoneTable : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(CityTimeZoneTable, GivesTheZoneOfTheCity)
{
    const ZoneCase& c = GetParam();
    const std::optional<QString> country = c.country ? std::optional<QString>(QString::fromLatin1(c.country)) : std::nullopt;
    EXPECT_EQ(cityTimeZone(c.latitude, c.longitude, country, QTimeZone::utc()), QString::fromLatin1(c.zone)) << c.place;
}

INSTANTIATE_TEST_SUITE_P(
    Cities, CityTimeZoneTable,
    ::testing::Values(ZoneCase{"Karachi", 24.8608, 67.0104, "PK", "Asia/Karachi"},
                      // Pakistan has one zone, wherever the city lies.
                      ZoneCase{"Gilgit", 35.9221, 74.3087, "PK", "Asia/Karachi"},
                      ZoneCase{"Mecca", 21.42664, 39.82563, "SA", "Asia/Riyadh"},
                      ZoneCase{"New York", 40.71427, -74.00597, "US", "America/New_York"},
                      ZoneCase{"Los Angeles", 34.05223, -118.24368, "US", "America/Los_Angeles"},
                      ZoneCase{"Sydney", -33.86785, 151.20732, "AU", "Australia/Sydney"},
                      ZoneCase{"São Paulo", -23.5475, -46.63611, "BR", "America/Sao_Paulo"},
                      ZoneCase{"Jakarta", -6.21462, 106.84513, "ID", "Asia/Jakarta"},
                      ZoneCase{"London", 51.50853, -0.12574, "GB", "Europe/London"},
                      // Without a country, or with one the table does not list: the nearest entry of all (Kabul is
                      // nearer Lahore than Karachi is).
                      ZoneCase{"Lahore without a country", 31.558, 74.35071, nullptr, "Asia/Kabul"},
                      ZoneCase{"Lahore in a country the table lacks", 31.558, 74.35071, "QQ", "Asia/Kabul"},
                      // Kosovo, which the table does not list, keeps Serbia's zone.
                      ZoneCase{"Pristina", 42.67272, 21.16688, "XK", "Europe/Belgrade"},
                      // A country near a border keeps its own zone: Strasbourg is nearer Zurich than Paris.
                      ZoneCase{"Strasbourg", 48.58392, 7.74553, "FR", "Europe/Paris"}));

TEST(CityTimeZoneTest, ReadsBothCoordinateForms)
{
    EXPECT_EQ(ZoneTable::parseCoordinates(u"+2452+06703"), (std::pair{24 + 52 / 60.0, 67 + 3 / 60.0}));
    const auto withSeconds = ZoneTable::parseCoordinates(u"+404251-0740023");
    ASSERT_TRUE(withSeconds);
    EXPECT_NEAR(withSeconds->first, 40 + 42 / 60.0 + 51 / 3600.0, 1e-9);
    EXPECT_NEAR(withSeconds->second, -(74 + 0 / 60.0 + 23 / 3600.0), 1e-9);
    for (const char16_t* bad : {u"", u"2452+06703", u"+2452", u"+2452+0670", u"+2472+06703", u"+24a2+06703"})
        EXPECT_FALSE(ZoneTable::parseCoordinates(bad)) << QString::fromUtf16(bad).toStdString();
}

TEST(CityTimeZoneTest, AMissingTableGivesTheFallbackAndUnknownZonesAreSkipped)
{
    const QTimeZone karachi("Asia/Karachi");
    EXPECT_EQ(ZoneTable::load(QStringLiteral("/nonexistent/zone1970.tab")).zoneFor(51.5, 0, QStringLiteral("GB"), karachi),
              QStringLiteral("Asia/Karachi"));

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("zone1970.tab")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# a comment\n"
               "GB\t+513030-0000731\tNowhere/Invented\n"
               "GB,IE\t+5130-00007\tEurope/London\n"
               "FR\tgarbage\tEurope/Paris\n"
               "DE\t+5230+01322\tEurope/Berlin\n");
    file.close();
    const ZoneTable table = ZoneTable::load(file.fileName());
    EXPECT_EQ(table.entries().size(), 3);
    EXPECT_EQ(table.zoneFor(51.5, 0, QStringLiteral("gb"), karachi), QStringLiteral("Europe/London"));
    // France's row is malformed: the nearest entry of all.
    EXPECT_EQ(table.zoneFor(48.85, 2.35, QStringLiteral("FR"), karachi), QStringLiteral("Europe/London"));
    EXPECT_EQ(table.zoneFor(std::nan(""), 0, std::nullopt, karachi), QStringLiteral("Asia/Karachi"));
}

} // namespace
