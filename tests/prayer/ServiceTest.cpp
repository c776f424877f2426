#include "ServiceTestSupport.h"

#include "prayer/CityTimeZone.h"
#include "support/Eventually.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

Placemark place(QString locality, QString area, QString country, std::optional<QString> code,
                std::optional<QString> zone)
{
    return Placemark{std::move(locality), std::move(area), std::move(country), std::move(code), std::move(zone)};
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(PrayerTimeService, FirstFixCreatesTheDefaultSettingsForThePlace)
{
    ServiceRig rig;
    rig.write(prayer::feedStampFileName, "\"sau-1\"");
    PrayerTimeService& service = rig.make();
    ASSERT_FALSE(service.hasSettings());
    rig.location.answerWithFix(QGeoCoordinate(23.81, 90.41));
    rig.geocoder.answer = QList<Placemark>{place("Dhaka", "Dhaka Division", "Bangladesh", QStringLiteral("BD"),
                                                 QStringLiteral("Asia/Dhaka"))};

    service.detectLocation();
    EXPECT_TRUE(service.isLocating());
    EXPECT_EQ(rig.location.authorizationRequests(), 1);
    settle();

    EXPECT_FALSE(service.isLocating());
    EXPECT_EQ(service.locationError(), "");
    ASSERT_TRUE(service.settings());
    const PrayerSettings& saved = *service.settings();
    EXPECT_EQ(saved.method, CalculationMethod::muslimWorldLeague);
    EXPECT_EQ(saved.madhab, Madhab::hanafi);
    EXPECT_DOUBLE_EQ(saved.latitude, 23.81);
    EXPECT_DOUBLE_EQ(saved.longitude, 90.41);
    EXPECT_EQ(saved.cityLabel, "Dhaka");
    EXPECT_EQ(saved.countryCode, QStringLiteral("BD"));
    EXPECT_EQ(saved.timeZoneId, "Asia/Dhaka");
    EXPECT_EQ(saved.hijriMode, HijriMode::managed);
    EXPECT_EQ(saved.language, "en");
    EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName)), saved);
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName)) << "a new country forgets the stored feed";
    EXPECT_EQ(rig.widgets.reloadCount(), 1);
    EXPECT_EQ(rig.reschedules, QList<qint64>{rig.platform.clock().now().toSecsSinceEpoch()});
    EXPECT_EQ(rig.offers, QStringList{"Dhaka"});
}

TEST(PrayerTimeService, ThePlacesLabelComesFromTheFirstPlacemark)
{
    struct Case {
        std::optional<QList<Placemark>> answer;
        QString label;
        std::optional<QString> country;
        QString zone;
    };
    const QList<Case> cases{
        {QList<Placemark>{place("", "Sindh", "Pakistan", "PK", "Asia/Karachi"), place("Other", "", "", {}, {})},
         "Sindh", QStringLiteral("PK"), "Asia/Karachi"},
        {QList<Placemark>{place("", "", "Pakistan", "PK", {})}, "Pakistan", QStringLiteral("PK"), "Europe/Berlin"},
        {QList<Placemark>{place("", "", "", {}, {})}, "", std::nullopt, "Europe/Berlin"},
        {QList<Placemark>{}, "", std::nullopt, "Europe/Berlin"},
        {std::nullopt, "", std::nullopt, "Europe/Berlin"},
    };
    for (const Case& c : cases) {
        ServiceRig rig;
        rig.platform.clock().setTimeZone(QTimeZone("Europe/Berlin"));
        PrayerTimeService& service = rig.make();
        rig.location.answerWithFix(QGeoCoordinate(24.86, 67.01));
        rig.geocoder.answer = c.answer;
        service.detectLocation();
        settle();
        ASSERT_TRUE(service.settings()) << c.label.toStdString();
        EXPECT_EQ(service.settings()->cityLabel, c.label);
        EXPECT_EQ(service.settings()->countryCode, c.country) << c.label.toStdString();
        EXPECT_EQ(service.settings()->timeZoneId, c.zone) << c.label.toStdString();
        EXPECT_EQ(rig.offers, c.label.isEmpty() ? QStringList() : QStringList{c.label});
    }
}

TEST(PrayerTimeService, SavingDecidesCountryChangeAndFirstPlace)
{
    ServiceRig rig;
    PrayerTimeService& service = rig.make();
    service.saveSettings(settingsIn("", std::nullopt));
    EXPECT_TRUE(rig.offers.isEmpty()) << "no place name, no offer";

    rig.write(prayer::feedStampFileName, "\"sau-7\"");
    service.saveSettings(settingsIn("", std::nullopt));
    EXPECT_TRUE(rig.exists(prayer::feedStampFileName)) << "no country before or after: unchanged";

    service.saveSettings(settingsIn("Dhaka", QStringLiteral("BD")));
    EXPECT_EQ(rig.offers, QStringList{"Dhaka"}) << "the previous label was empty: the first place";
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName));

    rig.write(prayer::feedStampFileName, "\"bgd-7\"");
    PrayerSettings other = settingsIn("Dhaka", QStringLiteral("BD"));
    other.method = CalculationMethod::karachi;
    service.saveSettings(other);
    EXPECT_TRUE(rig.exists(prayer::feedStampFileName)) << "the same country keeps the feed";
    EXPECT_EQ(service.settings()->method, CalculationMethod::karachi);
    EXPECT_EQ(rig.offers.size(), 1);
    EXPECT_EQ(rig.reschedules.size(), 4);
    EXPECT_EQ(rig.widgets.reloadCount(), 4);

    service.saveSettings(settingsIn("Dhaka", QStringLiteral("bd")));
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName)) << "codes compare exactly";
}

TEST(PrayerTimeService, OnlyTheMoonCalculationKeepsADayOffset)
{
    ServiceRig rig;
    PrayerTimeService& service = rig.make();
    for (const auto& [mode, stored] : {std::pair{HijriMode::managed, 0}, std::pair{HijriMode::moonCalculation, 2}}) {
        PrayerSettings settings = settingsIn("Dhaka", QStringLiteral("BD"));
        settings.hijriMode = mode;
        settings.hijriOffset = 2;
        service.saveSettings(settings);
        EXPECT_EQ(service.settings()->hijriOffset, stored);
        EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName))->hijriOffset, stored);
    }
}

TEST(PrayerTimeService, LaunchStampsTheApplicationLanguageOnlyWhenItDiffers)
{
    ServiceRig rig;
    PrayerSettings saved = settingsIn("Dhaka", QStringLiteral("BD"));
    saved.language = QStringLiteral("en");
    rig.write(prayer::settingsFileName, *saved.encoded());
    rig.platform->standardDefaults().set(QStringLiteral("language"), QStringLiteral("en"));
    {
        PrayerTimeService& service = rig.make();
        service.launchRefresh();
        EXPECT_EQ(rig.read(prayer::settingsFileName), *saved.encoded()) << "equal codes: nothing written";
        EXPECT_EQ(rig.widgets.reloadCount(), 0);
        EXPECT_TRUE(rig.reschedules.isEmpty());
    }
    rig.platform->standardDefaults().set(QStringLiteral("language"), QStringLiteral("ar_SA"));
    PrayerTimeService& service = rig.make();
    service.launchRefresh();
    EXPECT_EQ(service.settings()->language, "ar");
    EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName))->language, "ar");
    EXPECT_EQ(rig.widgets.reloadCount(), 1);
    EXPECT_TRUE(rig.exists(prayer::feedStampFileName) == false);
}

// A place saved while cities had no zones of their own holds the zone guessed from its position: at a
// launch it takes the zone of the city named there, once, and only when the guess is what it holds.
TEST(PrayerTimeService, APlaceWithAGuessedZoneTakesItsCitysOwnOnceAtLaunch)
{
    PrayerSettings dallas = settingsIn("Dallas", QStringLiteral("US"));
    dallas.latitude = 32.78306;
    dallas.longitude = -96.80667;
    const QTimeZone computerZone = QTimeZone(QByteArrayLiteral("Asia/Dhaka"));
    const QString guess = cityTimeZone(dallas.latitude, dallas.longitude, dallas.countryCode, computerZone);
    ASSERT_NE(guess, "America/Chicago") << "the guess this corrects";
    const QList<Placemark> named{place("Dallas", "Texas", "United States", QStringLiteral("US"),
                                       QStringLiteral("America/Chicago"))};

    struct Case {
        const char* what;
        QString saved;                                  // the zone the settings hold
        std::optional<QList<Placemark>> answer;         // the geocoder's answer (nothing: it failed)
        QString expected;                               // the zone after the launch
        bool checked;                                   // no lookup at the next launch
    };
    const Case cases[] = {
        {"the guess is replaced", guess, named, QStringLiteral("America/Chicago"), true},
        {"a zone that is no guess stays", QStringLiteral("America/Denver"), named, QStringLiteral("America/Denver"), true},
        {"no city there: the guess stays", guess, QList<Placemark>{}, guess, true},
        {"a failed lookup is tried again", guess, std::nullopt, guess, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceRig rig;
        rig.platform.clock().setTimeZone(computerZone);
        PrayerSettings saved = dallas;
        saved.timeZoneId = c.saved;
        rig.write(prayer::settingsFileName, *saved.encoded());
        rig.geocoder.answer = c.answer;
        {
            PrayerTimeService& service = rig.make();
            service.launchRefresh();
            settle();
            EXPECT_EQ(rig.geocoder.calls, 1);
            EXPECT_EQ(service.settings()->timeZoneId, c.expected);
            EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName))->timeZoneId, c.expected);
        }
        rig.geocoder.answer = named;
        PrayerTimeService& again = rig.make();
        again.launchRefresh();
        settle();
        EXPECT_EQ(rig.geocoder.calls, c.checked ? 1 : 2);
    }
}

// The screens, the reminders and the widget write dates and times in the settings' language: a change of
// the application language is stamped on the settings when it happens, not at the next launch.
TEST(PrayerTimeService, AChangeOfTheApplicationLanguageIsStampedAtOnce)
{
    ServiceRig rig;
    PrayerSettings saved = settingsIn("Dhaka", QStringLiteral("BD"));
    saved.language = QStringLiteral("en");
    rig.write(prayer::settingsFileName, *saved.encoded());
    rig.platform->standardDefaults().set(QStringLiteral("language"), QStringLiteral("en"));
    PrayerTimeService& service = rig.make();
    service.launchRefresh();
    ASSERT_EQ(rig.widgets.reloadCount(), 0);

    rig.platform->standardDefaults().set(QStringLiteral("language"), QStringLiteral("ar"));
    EXPECT_EQ(service.settings()->language, "ar");
    EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName))->language, "ar");
    EXPECT_EQ(rig.widgets.reloadCount(), 1);
    EXPECT_EQ(rig.reschedules.size(), 1) << "the reminders' texts follow";

    // Other preferences, or the same language again, write nothing.
    rig.platform->standardDefaults().set(QStringLiteral("somethingElse"), true);
    rig.platform->standardDefaults().set(QStringLiteral("language"), QStringLiteral("ar_EG"));
    EXPECT_EQ(rig.widgets.reloadCount(), 1);
    EXPECT_EQ(rig.reschedules.size(), 1);
}

TEST(PrayerTimeService, StartsFromTheSharedDocumentsAndIgnoresUnreadableOnes)
{
    ServiceRig rig;
    rig.write(prayer::settingsFileName, "{\"method\":\"karachi\"}");
    rig.write(prayer::monthsFileName,
              R"([{"order":9,"name":"Ramadan","start":"2026-02-18","end":"2026-03-19","hijri_year":"1447"}])");
    PrayerTimeService& service = rig.make();
    EXPECT_FALSE(service.settings());
    ASSERT_EQ(service.months().size(), 1);
    EXPECT_EQ(service.months()[0].name, "Ramadan");
    EXPECT_FALSE(service.isLocating());
    EXPECT_EQ(service.locationError(), "");
}

TEST(PrayerTimeService, AFailedOrFixlessAnswerEndsLocatingWithTheFailureText)
{
    for (const bool fixless : {false, true}) {
        ServiceRig rig;
        PrayerTimeService& service = rig.make();
        service.saveSettings(settingsIn("Dhaka", QStringLiteral("BD")));
        const PrayerSettings before = *service.settings();
        if (fixless)
            rig.location.answerWithNoFixes();
        else
            rig.location.answerWithFailure(QStringLiteral("denied"));
        QSignalSpy locating(&service, &PrayerTimeService::isLocatingChanged);
        service.detectLocation();
        settle();
        EXPECT_FALSE(service.isLocating()) << "fixless " << fixless;
        EXPECT_EQ(service.locationError(),
                  "Couldn't find your location. Check Location Services, or enter it manually.");
        EXPECT_EQ(service.settings(), before);
        EXPECT_EQ(locating.size(), 2);
        EXPECT_EQ(rig.geocoder.calls, 0);

        // A new request clears the text while it runs.
        rig.location.answerNever();
        service.detectLocation();
        EXPECT_EQ(service.locationError(), "");
        EXPECT_TRUE(service.isLocating());
    }
}

TEST(PrayerTimeService, ARequestThatIsNeverAnsweredTimesOut)
{
    ServiceRig rig;
    PrayerTimeService& service = rig.make();
    rig.location.answerNever();
    service.detectLocation();
    settle();
    rig.platform.clock().advance(29s);
    EXPECT_TRUE(service.isLocating());
    rig.platform.clock().advance(1s);
    EXPECT_FALSE(service.isLocating());
    EXPECT_EQ(service.locationError(), PrayerTimeService::locationFailureKey);

    // A fix that comes after the request ended is not taken.
    emit rig.location.didUpdateLocations({QGeoCoordinate(23.81, 90.41)});
    settle();
    EXPECT_FALSE(service.settings());
    EXPECT_EQ(rig.geocoder.calls, 0);

    // An answered request leaves no deadline behind.
    rig.location.answerWithFix(QGeoCoordinate(23.81, 90.41));
    service.detectLocation();
    settle();
    ASSERT_TRUE(service.settings());
    rig.platform.clock().advance(31s);
    EXPECT_EQ(service.locationError(), "");
}

TEST(PrayerTimeService, SettingsThatCannotBeStoredKeepTheOldDocumentAndTheOldSettings)
{
    ServiceRig rig;
    PrayerTimeService& service = rig.make();
    service.saveSettings(settingsIn("Dhaka", QStringLiteral("BD")));
    const QByteArray document = rig.read(prayer::settingsFileName);
    const PrayerSettings before = *service.settings();
    const int reloads = rig.widgets.reloadCount();

    PrayerSettings broken = settingsIn("Nowhere", QStringLiteral("FR"));
    broken.latitude = std::numeric_limits<double>::quiet_NaN();
    QSignalSpy changed(&service, &PrayerTimeService::settingsChanged);
    service.saveSettings(broken);
    EXPECT_EQ(rig.read(prayer::settingsFileName), document);
    EXPECT_EQ(service.settings(), before);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(rig.reschedules.size(), 1);
    EXPECT_EQ(rig.widgets.reloadCount(), reloads);

    // The writer on its own keeps the old document too, and still reloads the widgets.
    PrayerTimeService::persistSettingsFile(rig.directory(), rig.widgets, broken, prayer::settingsFileName, true);
    EXPECT_EQ(rig.read(prayer::settingsFileName), document);
    EXPECT_EQ(rig.widgets.reloadCount(), reloads + 1);
}

TEST(PrayerTimeService, TheWritersDocumentsAndReloads)
{
    ServiceRig rig;
    PrayerTimeService::persistSettingsFile(rig.directory(), rig.widgets, std::nullopt, prayer::settingsFileName, true);
    EXPECT_FALSE(rig.exists(prayer::settingsFileName));
    EXPECT_EQ(rig.widgets.reloadCount(), 1) << "no document, still a reload";

    PrayerSettings settings = settingsIn("Dhaka", std::nullopt);
    PrayerTimeService::persistSettingsFile(rig.directory(), rig.widgets, settings, prayer::settingsFileName, true);
    EXPECT_FALSE(rig.read(prayer::settingsFileName).contains("countryCode"));
    EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName)), settings);

    PrayerTimeService::persistMonthsFile(rig.directory(), rig.widgets, QList<HijriMonth>(), prayer::monthsFileName, true);
    EXPECT_EQ(rig.read(prayer::monthsFileName), "[]");
    EXPECT_EQ(rig.widgets.reloadCount(), 3);

    PrayerTimeService::persistFeedStampFile(rig.directory(), rig.widgets, QStringLiteral("bgd-17"),
                                            prayer::feedStampFileName, false);
    EXPECT_EQ(rig.read(prayer::feedStampFileName), "\"bgd-17\"");
    EXPECT_EQ(PrayerTimeService::decodeFeedStamp(rig.read(prayer::feedStampFileName)), QStringLiteral("bgd-17"));
    EXPECT_EQ(rig.widgets.reloadCount(), 3) << "a stamp never reloads";
    PrayerTimeService::persistFeedStampFile(rig.directory(), rig.widgets, std::nullopt, prayer::feedStampFileName, false);
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName));

    for (const QByteArray& bad : {QByteArray(""), QByteArray("bgd-17"), QByteArray("[\"bgd-17\"]"), QByteArray("\"a\",\"b\""),
                                  QByteArray("17")})
        EXPECT_FALSE(PrayerTimeService::decodeFeedStamp(bad)) << bad.toStdString();
}

TEST(PrayerTimeService, TheDataWipeEmptiesTheDocumentsAndTheService)
{
    ServiceRig rig;
    rig.write(prayer::monthsFileName,
              R"([{"order":9,"name":"Ramadan","start":"2026-02-18","end":"2026-03-19","hijri_year":"1447"}])");
    PrayerTimeService& service = rig.make();
    service.saveSettings(settingsIn("Dhaka", QStringLiteral("BD")));
    rig.write(prayer::feedStampFileName, "\"bgd-3\"");
    const int reloads = rig.widgets.reloadCount();
    QSignalSpy settingsSpy(&service, &PrayerTimeService::settingsChanged);
    QSignalSpy monthsSpy(&service, &PrayerTimeService::monthsChanged);

    service.eraseKeptData();
    EXPECT_FALSE(rig.exists(prayer::settingsFileName));
    EXPECT_EQ(rig.read(prayer::monthsFileName), "[]");
    EXPECT_FALSE(rig.exists(prayer::feedStampFileName));
    EXPECT_EQ(rig.widgets.reloadCount(), reloads + 2);
    EXPECT_FALSE(service.settings());
    EXPECT_TRUE(service.months().isEmpty());
    EXPECT_EQ(settingsSpy.size(), 1);
    EXPECT_EQ(monthsSpy.size(), 1);

    // The next save starts afresh: the first place again, with no earlier country.
    service.saveSettings(settingsIn("Karachi", QStringLiteral("PK")));
    EXPECT_EQ(PrayerSettings::decode(rig.read(prayer::settingsFileName))->cityLabel, "Karachi");
}
