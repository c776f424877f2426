#include "ServiceTestSupport.h"

#include "platform/UserNotifications.h"
#include "prayer/PrayerServices.h"
#include "support/Eventually.h"

#include <QCoreApplication>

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
