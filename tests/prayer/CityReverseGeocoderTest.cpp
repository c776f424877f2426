#include "prayer/CityDatabase.h"
#include "prayer/CityReverseGeocoder.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class CityReverseGeocoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QJsonArray seed{
            QJsonObject{{"id", 586}, {"nm", "Pakistan"}, {"cp", "Islamabad"}, {"lt", 33.7}, {"ln", 73.0},
                        {"emoji", QString::fromUtf8("🇵🇰")},
                        {"cities", QJsonArray{QJsonObject{{"id", 1172451}, {"nm", "Lahore"}, {"lt", 31.558}, {"ln", 74.35071}},
                                              QJsonObject{{"id", 1001172451}, {"nm", QString::fromUtf8("لاهور")},
                                                          {"lt", 31.558}, {"ln", 74.35071}}}}},
            QJsonObject{{"id", 900}, {"nm", "Kosovo"}, {"cp", "Pristina"}, {"lt", 42.67272}, {"ln", 21.16688},
                        {"cities", QJsonArray{QJsonObject{{"id", 786714}, {"nm", "Pristina"}, {"lt", 42.67272}, {"ln", 21.16688}}}}},
        };
        QFile file(folder.filePath(QStringLiteral("seed.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(seed).toJson());
        file.close();
        database = CityDatabase::open({folder.filePath(QStringLiteral("cities.sqlite")), file.fileName()});
    }

    QTemporaryDir folder;
    std::unique_ptr<CityDatabase> database;
};

TEST_F(CityReverseGeocoderTest, NamesTheCityNearbyItsCountryOnlyFartherAndNothingAtSea)
{
    const QTimeZone fallback("America/Chicago");
    // 10 km from Lahore: the city, its country, code and zone.
    EXPECT_EQ(CityReverseGeocoder::placemarks(database.get(), 31.64, 74.40, fallback),
              (QList<Placemark>{{QStringLiteral("Lahore"), QString(), QStringLiteral("Pakistan"), QStringLiteral("PK"),
                                 QStringLiteral("Asia/Karachi")}}));
    // About 200 km away: the country of the nearest city and the zone.
    EXPECT_EQ(CityReverseGeocoder::placemarks(database.get(), 30.0, 73.2, fallback),
              (QList<Placemark>{{QString(), QString(), QStringLiteral("Pakistan"), QStringLiteral("PK"),
                                 QStringLiteral("Asia/Karachi")}}));
    // A country without a flag: no code, and a zone from the position alone.
    const auto pristina = CityReverseGeocoder::placemarks(database.get(), 42.6, 21.2, fallback);
    ASSERT_TRUE(pristina);
    ASSERT_EQ(pristina->size(), 1);
    EXPECT_EQ(pristina->at(0).locality, QStringLiteral("Pristina"));
    EXPECT_EQ(pristina->at(0).country, QStringLiteral("Kosovo"));
    EXPECT_EQ(pristina->at(0).isoCountryCode, std::nullopt);
    EXPECT_TRUE(pristina->at(0).timeZoneId && QTimeZone(pristina->at(0).timeZoneId->toUtf8()).isValid());
    // The middle of the Arabian Sea: no place.
    EXPECT_EQ(CityReverseGeocoder::placemarks(database.get(), 15.0, 62.0, fallback), QList<Placemark>{});
    // No database: the geocoding fails.
    EXPECT_EQ(CityReverseGeocoder::placemarks(nullptr, 31.64, 74.40, fallback), std::nullopt);
}

TEST_F(CityReverseGeocoderTest, LooksUpOffTheCallersThreadAndAnswersOnIt)
{
    QThread* askedOn = nullptr;
    CityReverseGeocoder geocoder([&] {
        askedOn = QThread::currentThread();
        return database.get();
    });
    QThread* answeredOn = nullptr;
    auto lookUp = [&]() -> QCoro::Task<std::optional<QList<Placemark>>> {
        auto result = co_await geocoder.reverseGeocode(31.56, 74.35);
        answeredOn = QThread::currentThread();
        co_return result;
    };
    const std::optional<QList<Placemark>> result = QCoro::waitFor(lookUp());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 1);
    EXPECT_EQ(result->at(0).locality, QStringLiteral("Lahore"));
    EXPECT_NE(askedOn, nullptr);
    EXPECT_NE(askedOn, QThread::currentThread());
    EXPECT_EQ(answeredOn, QThread::currentThread());

    CityReverseGeocoder absent([] { return static_cast<CityDatabase*>(nullptr); });
    EXPECT_EQ(QCoro::waitFor(absent.reverseGeocode(31.56, 74.35)), std::nullopt);
}

} // namespace
