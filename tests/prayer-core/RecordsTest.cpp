#include "prayer-core/PrayerRecords.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

PrayerSettings mecca()
{
    PrayerSettings s;
    s.method = CalculationMethod::ummAlQura;
    s.madhab = Madhab::standard;
    s.latitude = 21.4225;
    s.longitude = 39.8262;
    s.timeZoneId = QStringLiteral("Asia/Riyadh");
    s.cityLabel = QStringLiteral("Makkah, Saudi Arabia");
    s.countryCode = QStringLiteral("SA");
    s.hijriMode = HijriMode::moonCalculation;
    s.hijriOffset = -1;
    s.hijriChangesAtSunset = true;
    s.language = QStringLiteral("ar");
    return s;
}

QJsonObject object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// A valid settings document with one member replaced (or removed when `value` is undefined).
QByteArray settingsWith(const char* key, const QJsonValue& value)
{
    QJsonObject o = *mecca().toJson();
    if (value.isUndefined())
        o.remove(QLatin1String(key));
    else
        o.insert(QLatin1String(key), value);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(RecordsNames, EveryCaseHasItsOwnNameAndReadsBackExactly)
{
    for (Waqt w : prayer::allWaqts)
        EXPECT_EQ(prayer::waqtFromName(prayer::name(w)), w);
    for (Madhab m : prayer::allMadhabs)
        EXPECT_EQ(prayer::madhabFromName(prayer::name(m)), m);
    for (HijriMode m : prayer::allHijriModes)
        EXPECT_EQ(prayer::hijriModeFromName(prayer::name(m)), m);
    for (CalculationMethod m : prayer::allCalculationMethods())
        EXPECT_EQ(prayer::methodFromName(prayer::name(m)), m);

    EXPECT_EQ(prayer::name(Waqt::jumma), "jumma");
    EXPECT_EQ(prayer::name(HijriMode::moonCalculation), "moonCalculation");
    EXPECT_EQ(prayer::name(CalculationMethod::ummAlQura120), "ummAlQura120");
    EXPECT_EQ(prayer::allCalculationMethods().front(), CalculationMethod::muslimWorldLeague);
    EXPECT_EQ(prayer::allCalculationMethods().back(), CalculationMethod::jafari);
    // Case names are matched exactly.
    EXPECT_FALSE(prayer::waqtFromName(QStringLiteral("Fajr")));
    EXPECT_FALSE(prayer::methodFromName(QStringLiteral("muslimworldleague")));
    EXPECT_FALSE(prayer::madhabFromName(QString()));
}

TEST(RecordsNames, MethodsShowTheirFixedEnglishNames)
{
    EXPECT_EQ(prayer::displayName(CalculationMethod::muslimWorldLeague), "Muslim World League");
    EXPECT_EQ(prayer::displayName(CalculationMethod::ummAlQura90), "Umm Al-Qura (90 Minutes)");
    EXPECT_EQ(prayer::displayName(CalculationMethod::turkey),
              QString::fromUtf8("Diyanet \xC4\xB0\xC5\x9Fleri Ba\xC5\x9Fkanl\xC4\xB1\xC4\x9F\xC4\xB1, Turkey"));
    EXPECT_EQ(prayer::displayName(CalculationMethod::jafari), "Shia Ithna-Ashari, Leva Institute, Qum");
    QSet<QString> names;
    for (CalculationMethod m : prayer::allCalculationMethods())
        names.insert(prayer::displayName(m));
    EXPECT_EQ(names.size(), 15);
}

TEST(RecordsSettings, RoundTripsWithAndWithoutTheCountryCode)
{
    const PrayerSettings full = mecca();
    const QByteArray bytes = *full.encoded();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(": "));
    EXPECT_EQ(PrayerSettings::decode(bytes), full);
    const QJsonObject o = object(bytes);
    EXPECT_EQ(o.value("hijriOffset").toDouble(), -1);
    EXPECT_EQ(o.value("countryCode").toString(), "SA");
    EXPECT_EQ(o.size(), 11);

    PrayerSettings noCountry = full;
    noCountry.countryCode.reset();
    const QByteArray without = *noCountry.encoded();
    EXPECT_FALSE(object(without).contains("countryCode"));
    EXPECT_EQ(PrayerSettings::decode(without), noCountry);
}

TEST(RecordsSettings, DocumentTable)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool readable;
    };
    const Case cases[] = {
        {"countryCode null reads as absent", settingsWith("countryCode", QJsonValue::Null), true},
        {"countryCode missing", settingsWith("countryCode", QJsonValue::Undefined), true},
        {"unknown member ignored", settingsWith("futureMember", 3), true},
        {"whole hijriOffset written as 2.0", settingsWith("hijriOffset", 2.0), true},
        {"negative latitude", settingsWith("latitude", -33.9), true},
        {"the south pole", settingsWith("latitude", -90.0), true},
        {"the date line", settingsWith("longitude", 180.0), true},
        {"latitude beyond a pole", settingsWith("latitude", 90.5), false},
        {"longitude beyond the date line", settingsWith("longitude", -180.5), false},
        {"longitude beyond an integer of hours", settingsWith("longitude", 1e12), false},
        {"countryCode of the wrong type", settingsWith("countryCode", 7), false},
        {"fractional hijriOffset", settingsWith("hijriOffset", 1.5), false},
        {"hijriOffset as text", settingsWith("hijriOffset", "1"), false},
        {"hijriOffset beyond an integer", settingsWith("hijriOffset", 1e12), false},
        {"unknown method", settingsWith("method", "moonsighting"), false},
        {"method in another case", settingsWith("method", "UmmAlQura"), false},
        {"unknown madhab", settingsWith("madhab", "shafi"), false},
        {"unknown hijriMode", settingsWith("hijriMode", "table"), false},
        {"latitude as text", settingsWith("latitude", "21.4"), false},
        {"hijriChangesAtSunset as number", settingsWith("hijriChangesAtSunset", 1), false},
        {"missing language", settingsWith("language", QJsonValue::Undefined), false},
        {"missing timeZoneId", settingsWith("timeZoneId", QJsonValue::Undefined), false},
        {"missing cityLabel", settingsWith("cityLabel", QJsonValue::Undefined), false},
        {"missing longitude", settingsWith("longitude", QJsonValue::Undefined), false},
        {"null method", settingsWith("method", QJsonValue::Null), false},
        {"an array", "[]", false},
        {"not JSON", "{\"method\":", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        const std::optional<PrayerSettings> read = PrayerSettings::decode(c.bytes);
        EXPECT_EQ(read.has_value(), c.readable) << c.what;
    }
    EXPECT_EQ(PrayerSettings::decode(settingsWith("countryCode", QJsonValue::Null))->countryCode, std::nullopt);
    EXPECT_EQ(PrayerSettings::decode(settingsWith("hijriOffset", 2.0))->hijriOffset, 2);
}

TEST(RecordsSettings, NonFiniteCoordinatesGiveNoDocument)
{
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        PrayerSettings s = mecca();
        s.latitude = bad;
        EXPECT_FALSE(s.toJson());
        EXPECT_FALSE(s.encoded());
        s = mecca();
        s.longitude = bad;
        EXPECT_FALSE(s.encoded());
    }
}

TEST(RecordsSettings, APlaceOffTheGlobeGivesNoDocument)
{
    const struct {
        double latitude, longitude;
        bool kept;
    } cases[] = {{90, 180, true}, {-90, -180, true}, {90.01, 0, false}, {-91, 0, false}, {0, 180.01, false},
                 {0, -1e12, false}};
    for (const auto& c : cases) {
        PrayerSettings s = mecca();
        s.latitude = c.latitude;
        s.longitude = c.longitude;
        EXPECT_EQ(s.encoded().has_value(), c.kept) << c.latitude << ", " << c.longitude;
    }
}

TEST(RecordsSettings, ZoneFallsBackWhenTheIdentifierNamesNoZone)
{
    const QTimeZone fallback("Europe/Oslo");
    PrayerSettings s = mecca();
    EXPECT_EQ(s.zone(fallback).id(), "Asia/Riyadh");
    for (const char* id : {"", "Nowhere/Atlantis"}) {
        s.timeZoneId = QString::fromLatin1(id);
        EXPECT_EQ(s.zone(fallback).id(), "Europe/Oslo") << id;
    }
}

TEST(RecordsMoment, JsonHoldsTheCaseNameAndSeconds)
{
    const PrayerMoment m{Waqt::maghrib, 1710000000, 1710004799};
    const QJsonObject o = m.toJson();
    EXPECT_EQ(o.value("waqt").toString(), "maghrib");
    EXPECT_EQ(o.value("start").toInteger(), 1710000000);
    EXPECT_EQ(o.value("end").toInteger(), 1710004799);
    EXPECT_EQ(m.startTime(), QDateTime(QDate(2024, 3, 9), QTime(16, 0), QTimeZone::utc()));
}

TEST(RecordsMonths, RoundTripAndTheEmptyTable)
{
    const QList<HijriMonth> months{
        {9, QStringLiteral("Ramadan"), QStringLiteral("2024-03-11"), QStringLiteral("2024-04-09"), QStringLiteral("1445")},
        {10, QStringLiteral("Shawwal"), QStringLiteral("2024-04-10"), QStringLiteral("2024-05-08"), QStringLiteral("1445")},
    };
    const QByteArray bytes = prayer::encodeMonths(months);
    EXPECT_TRUE(bytes.contains("\"hijri_year\":\"1445\""));
    EXPECT_EQ(prayer::decodeMonths(bytes), months);

    EXPECT_EQ(prayer::encodeMonths({}), "[]");
    const std::optional<QList<HijriMonth>> empty = prayer::decodeMonths("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(RecordsMonths, DocumentTable)
{
    const QByteArray good = R"({"order":9,"name":"Ramadan","start":"2024-03-11","end":"2024-04-09","hijri_year":"1445"})";
    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<int> count; // nothing: unreadable
    };
    const Case cases[] = {
        {"one month", "[" + good + "]", 1},
        {"unknown member ignored",
         R"([{"order":1,"name":"Muharram","start":"2024-07-07","end":"2024-08-05","hijri_year":"1446","x":1}])", 1},
        {"order 13 left out",
         "[" + good + R"(,{"order":13,"name":"X","start":"2024-04-10","end":"2024-05-08","hijri_year":"1445"}])", 1},
        {"order 0 left out",
         R"([{"order":0,"name":"X","start":"2024-04-10","end":"2024-05-08","hijri_year":"1445"}])", 0},
        {"negative order left out",
         R"([{"order":-3,"name":"X","start":"2024-04-10","end":"2024-05-08","hijri_year":"1445"}])", 0},
        {"order 12 kept",
         R"([{"order":12,"name":"Dhu al-Hijjah","start":"2024-06-07","end":"2024-07-06","hijri_year":"1445"}])", 1},
        {"fractional order",
         "[" + good + R"(,{"order":9.5,"name":"X","start":"2024-04-10","end":"2024-05-08","hijri_year":"1445"}])",
         std::nullopt},
        {"order as text",
         R"([{"order":"9","name":"X","start":"2024-04-10","end":"2024-05-08","hijri_year":"1445"}])", std::nullopt},
        {"hijri_year as a number",
         R"([{"order":9,"name":"X","start":"2024-04-10","end":"2024-05-08","hijri_year":1445}])", std::nullopt},
        {"camel-case hijriYear",
         R"([{"order":9,"name":"X","start":"2024-04-10","end":"2024-05-08","hijriYear":"1445"}])", std::nullopt},
        {"missing end", R"([{"order":9,"name":"X","start":"2024-04-10","hijri_year":"1445"}])", std::nullopt},
        {"null name", R"([{"order":9,"name":null,"start":"2024-04-10","end":"2024-05-08","hijri_year":"1445"}])",
         std::nullopt},
        {"an element that is no object", "[" + good + ",7]", std::nullopt},
        {"an object instead of an array", good, std::nullopt},
        {"not JSON", "[", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QList<HijriMonth>> read = prayer::decodeMonths(c.bytes);
        ASSERT_EQ(read.has_value(), c.count.has_value()) << c.what;
        if (read) {
            EXPECT_EQ(read->size(), *c.count) << c.what;
        }
    }
}

TEST(RecordsDirectory, TheGroupContainerElseApplicationSupport)
{
    QTemporaryDir root;
    const platform::Paths paths = platform::Paths::underRoot(root.path());
    const QString directory = prayer::sharedPrayerDirectory(paths);
    EXPECT_TRUE(directory.endsWith(QStringLiteral("/ABCDE12345.com.quorle.veskruzav.mac"))) << directory.toStdString();
    EXPECT_EQ(directory, *paths.appGroupContainer(QString::fromLatin1(prayer::prayerAppGroup)));

    // No container can be made where a file stands in place of the containers' folder.
    QTemporaryDir other;
    const platform::Paths blocked = platform::Paths::underRoot(other.path());
    const QString containers = other.path() + QStringLiteral("/home/Library/Group Containers");
    ASSERT_TRUE(QDir().mkpath(other.path() + QStringLiteral("/home/Library")));
    QFile blocker(containers);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_FALSE(blocked.appGroupContainer(QString::fromLatin1(prayer::prayerAppGroup)));
    EXPECT_EQ(prayer::sharedPrayerDirectory(blocked), blocked.applicationSupport() + QStringLiteral("/VeskRuzav/Prayer"));
}
