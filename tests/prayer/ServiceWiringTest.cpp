#include "ServiceTestSupport.h"

#include "platform/UserNotifications.h"
#include "prayer/PrayerServices.h"
#include "prayer/PrayerSettingsSheetModel.h"
#include "prayer/PrayerSetupSheetModel.h"
#include "support/Eventually.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

struct ServicesRig {
    TestPlatform platform;
    platform::RecordingNotifications notifications{platform.clock(), {}};
    QStringList presented;
    std::unique_ptr<PrayerServices> services;

    QString directory() const { return platform.root() + QStringLiteral("/shared-prayer"); }

    PrayerServices& make()
    {
        services = std::make_unique<PrayerServices>(PrayerServices::Reach{
            platform.platform(), notifications, [this](const QString& label) { presented.append(label); }, nullptr,
            directory(), QUrl(QStringLiteral("http://127.0.0.1:9/"))});
        return *services;
    }
    int reloads() { return dynamic_cast<platform::RecordingWidgetCenter&>(platform->widgetCenter()).reloadCount(); }
};

} // namespace

TEST(PrayerServices, InstallsTheSharedServiceWhileItLives)
{
    ServicesRig rig;
    {
        PrayerServices& services = rig.make();
        EXPECT_EQ(PrayerTimeService::shared(), &services.timeService());
        rig.services.reset();
    }
    EXPECT_EQ(PrayerTimeService::shared(), nullptr);
}

TEST(PrayerServices, TheServiceLocatesThroughThePlatformAndReloadsItsWidgets)
{
    ServicesRig rig;
    rig.platform.clock().setTimeZone(QTimeZone("Asia/Karachi"));
    PrayerServices& services = rig.make();
    rig.platform->simulatedLocationManager().answerWithFix(QGeoCoordinate(24.86, 67.01));
    services.timeService().detectLocation();
    ASSERT_TRUE(eventually([&] { return services.timeService().settings().has_value(); }));
    EXPECT_DOUBLE_EQ(services.timeService().settings()->latitude, 24.86);
    EXPECT_EQ(services.timeService().settings()->timeZoneId, "Asia/Karachi");
    EXPECT_EQ(rig.reloads(), 1);

    services.eraseKeptData();
    EXPECT_FALSE(services.timeService().settings());
    EXPECT_FALSE(QFile::exists(rig.directory() + "/prayer_settings.json"));
    EXPECT_EQ(rig.reloads(), 3);
}

TEST(PrayerServices, LaunchStampsTheLanguageOfSavedSettings)
{
    ServicesRig rig;
    PrayerSettings saved = settingsIn("Karachi", QStringLiteral("PK"));
    saved.language = QStringLiteral("en");
    QDir().mkpath(rig.directory());
    QFile file(rig.directory() + "/prayer_settings.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*saved.encoded());
    file.close();
    rig.platform->standardDefaults().set(QStringLiteral("language"), QStringLiteral("tr"));
    PrayerServices& services = rig.make();
    services.launch();
    EXPECT_EQ(services.timeService().settings()->language, "tr");
    EXPECT_EQ(rig.reloads(), 1);
}

// The scene gives the screens their models: every settings sheet gets its own model over the service and
// the city search, with the reminders card; the set-up card's presenter answers the first-place offer;
// and all of it is taken down with the services.
TEST(PrayerServices, TheSceneGivesTheSheetsTheirModels)
{
    ServicesRig rig;
    // The computer is elsewhere: the picked city keeps its own zone.
    rig.platform.clock().setTimeZone(QTimeZone("Europe/Berlin"));
    rig.services = std::make_unique<PrayerServices>(PrayerServices::Reach{
        rig.platform.platform(), rig.notifications, {}, nullptr, rig.directory(), QUrl(QStringLiteral("http://127.0.0.1:9/")),
        [](const QString& text) {
            QList<CitySearchResult> found;
            if (QStringLiteral("karachi").startsWith(text.trimmed(), Qt::CaseInsensitive))
                found.append(CitySearchResult{1174872, QStringLiteral("Karachi"), QStringLiteral("Pakistan"),
                                              QStringLiteral("\U0001F1F5\U0001F1F0"), 24.8608, 67.0104});
            return found;
        }});
    QQmlEngine engine;
    const std::unique_ptr<PrayerSheetModels> sheets(PrayerSheetModels::create(&engine, &engine));
    QObject owner;
    EXPECT_EQ(sheets->makeSettingsSheet(&owner), nullptr) << "no sheet before the scene";

    rig.services->showScene(engine);
    EXPECT_NE(PrayerSetupSheetPresenter::shared(), nullptr);
    PrayerSettingsSheetModel* sheet = sheets->makeSettingsSheet(&owner);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parent(), &owner);
    EXPECT_FALSE(sheet->hasSettings());
    ASSERT_NE(sheet->reminders(), nullptr);

    // A city picked in the sheet becomes the service's place, in the city's own zone.
    sheet->setQuery(QStringLiteral("kara"));
    rig.platform.clock().advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(eventually([&] { return !sheet->cityRows().isEmpty(); }));
    sheet->selectCity(sheet->cityRows().first().toMap());
    ASSERT_TRUE(rig.services->timeService().settings().has_value());
    EXPECT_EQ(rig.services->timeService().settings()->cityLabel, "Karachi");
    EXPECT_EQ(rig.services->timeService().settings()->timeZoneId, "Asia/Karachi");
    EXPECT_TRUE(sheet->hasSettings()) << "the sheet follows the service";

    // The scene's sheets go first (the engine before the services, as in the application).
    delete sheet;
    rig.services.reset();
    EXPECT_EQ(PrayerSetupSheetPresenter::shared(), nullptr);
    EXPECT_EQ(sheets->makeSettingsSheet(&owner), nullptr) << "no sheet once the services are gone";
}
