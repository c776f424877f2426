#include "ServiceTestSupport.h"

#include "platform/UserNotifications.h"
#include "prayer/CityDatabase.h"
#include "prayer/CitySearchStore.h"
#include "prayer/PrayerServices.h"
#include "prayer/PrayerSettingsSheetModel.h"
#include "prayer/TrialPrayerCommands.h"
#include "support/StdoutCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QJsonObject zonedCity(qint64 id, const char* name, double lt, double ln, const char* zone)
{
    QJsonObject object{{"id", id}, {"nm", name}, {"lt", lt}, {"ln", ln}};
    if (zone)
        object.insert("tz", zone);
    return object;
}

// The application's prayer services over a city database of its own, with the trial's commands.
struct CityPickRig {
    TestPlatform platform;
    platform::RecordingNotifications notifications{platform.clock(), {}};
    QTemporaryDir folder;
    std::unique_ptr<CityDatabase> database;
    std::unique_ptr<PrayerServices> services;
    std::unique_ptr<TrialPrayerCommands> commands;
    TrialCommandRegistry registry;

    CityPickRig()
    {
        // The United States' flag; Pakistan's cities carry no zone of their own.
        const QJsonArray seed{
            QJsonObject{{"id", 840}, {"nm", "United States"}, {"cp", "Washington"}, {"lt", 38.9}, {"ln", -77.0},
                        {"emoji", QString::fromUtf8("🇺🇸")},
                        {"cities", QJsonArray{zonedCity(4684888, "Dallas", 32.78306, -96.80667, "America/Chicago"),
                                              zonedCity(5809844, "Seattle", 47.60621, -122.33207, "America/Los_Angeles"),
                                              zonedCity(5520993, "El Paso", 31.75872, -106.48693, "America/Denver")}}},
            QJsonObject{{"id", 586}, {"nm", "Pakistan"}, {"cp", "Islamabad"}, {"lt", 33.7}, {"ln", 73.0},
                        {"emoji", QString::fromUtf8("🇵🇰")},
                        {"cities", QJsonArray{zonedCity(1174872, "Karachi", 24.8608, 67.0104, nullptr)}}},
        };
        QFile file(folder.filePath(QStringLiteral("seed.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(seed).toJson());
        file.close();
        database = CityDatabase::open({folder.filePath(QStringLiteral("cities.sqlite")), file.fileName()});
        services = std::make_unique<PrayerServices>(PrayerServices::Reach{
            platform.platform(), notifications, {}, nullptr, platform.root() + "/shared-prayer",
            QUrl(QStringLiteral("http://127.0.0.1:9/")),
            [this](const QString& text) { return database->search(text); }});
        commands = std::make_unique<TrialPrayerCommands>(TrialPrayerCommands::Reach{
            [this] { return &platform.platform(); }, [this] { return services.get(); }, [this] { return &notifications; },
            {}, platform.root()});
        commands->registerCommands(registry);
    }

    QStringList run(const QString& command, const QStringList& arguments)
    {
        StdoutCapture capture;
        registry.find(command)->handler(1, command, arguments);
        return capture.finish().split('\n', Qt::SkipEmptyParts);
    }

    // Picks the first city found for the text in a settings sheet over the services.
    void pickInSheet(const QString& text)
    {
        PrayerTimeService& service = services->timeService();
        CitySearchStore store(0, [this](const QString& t) { return database->search(t); }, platform.clock());
        PrayerSettingsSheetModel::Environment environment{
            platform.clock(), [&service] { return service.settings(); },
            [&service](PrayerSettings settings) { service.saveSettings(std::move(settings)); }};
        PrayerSettingsSheetModel::useCitySearch(environment, store);
        PrayerSettingsSheetModel sheet(environment);
        sheet.selectCity(CitySearchStore::cityMap(database->search(text).value(0)));
    }
};

} // namespace

TEST(CityPick, TheTrialAndTheSheetSaveThePickedCitysOwnZone)
{
    struct Case {
        const char* text;
        const char* zone;
    };
    // Without a zone of its own a city takes the zone of its position and country.
    const Case cases[] = {
        {"dallas", "America/Chicago"},
        {"seattle", "America/Los_Angeles"},
        {"el paso", "America/Denver"},
        {"karachi", "Asia/Karachi"},
    };
    CityPickRig rig;
    for (const Case& c : cases) {
        rig.run("prayer-search", {c.text});
        rig.run("prayer-pick", {"1"});
        ASSERT_TRUE(rig.services->timeService().settings()) << c.text;
        EXPECT_EQ(rig.services->timeService().settings()->timeZoneId, QString::fromLatin1(c.zone)) << "trial: " << c.text;

        rig.services->timeService().saveSettings(settingsIn(QStringLiteral("Dhaka"), QStringLiteral("BD")));
        rig.pickInSheet(QString::fromLatin1(c.text));
        EXPECT_EQ(rig.services->timeService().settings()->timeZoneId, QString::fromLatin1(c.zone)) << "sheet: " << c.text;
    }
}
