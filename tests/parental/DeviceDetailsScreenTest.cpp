#include "DeviceDetailsTestSupport.h"
#include "ParentalTestHelpers.h"

#include "parental/DeviceDetailsViewModel.h"
#include "platform/Defaults.h"

#include "support/QmlWarningGuard.h"
#include "support/TestPlatform.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The details page of `device` in a window, its model over the fake repository, the platform's standard
// defaults and manual clock.
struct DetailsScreen {
    DetailsScreen(const char* look, const ChildDevice& device, std::optional<DevicePermissionStatus> status,
                  bool hold = false)
    {
        applyLook(kit, look);
        repository.status = std::move(status);
        repository.hold = hold;
        DeviceDetailsViewModel::setSharedEnvironment(
            DeviceDetailsViewModel::Environment{&repository, &platform->standardDefaults(), &platform.clock()});
        const QByteArray json = QJsonDocument(device.toJson()).toJson(QJsonDocument::Compact);
        scene = std::make_unique<KitScene>(R"(import VeskRuzav.Parental
Window {
    width: 560; height: 1000; visible: true
    AppLanguageModifier { anchors.fill: parent
        DeviceDetailsView { objectName: "details"; anchors.fill: parent; device: )" + json + R"( }
    }
})");
    }
    ~DetailsScreen() { DeviceDetailsViewModel::setSharedEnvironment(std::nullopt); }

    DeviceDetailsViewModel* model()
    {
        QQuickItem* view = scene->find("details");
        return view ? view->property("viewModel").value<DeviceDetailsViewModel*>() : nullptr;
    }
    QVariant value(const char* name, const char* property = "text") const
    {
        QQuickItem* item = scene->find(name);
        return item ? item->property(property) : QVariant(QStringLiteral("<no %1>").arg(QLatin1String(name)));
    }
    bool shown(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        return item && item->isVisible();
    }
    // The rows of a card, in order.
    int rows(const char* prefix) const
    {
        int count = 0;
        while (scene->find(QByteArray(prefix + QByteArray::number(count)).constData()))
            ++count;
        return count;
    }
    void settle() { QCoreApplication::processEvents(); }

    KitTestEnvironment kit;
    TestPlatform platform;
    FakeChildDevices repository;
    std::unique_ptr<KitScene> scene;
};

QString nameOf(QQuickItem* row, const char* child)
{
    QQuickItem* item = KitScene::findItem(row, QString::fromLatin1(child));
    return item ? item->property("text").toString() : QString();
}

} // namespace

TEST(DeviceDetailsScreen, AReportedStatusAndAConfiguredResolver)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        ChildDevice device = sampleDevice();
        device.dnsUrl = QStringLiteral("https://dns.example.net/dns-query/lina-pixel-8");
        device.installedApps << InstalledApp{"org.quiet.reader", "", false};
        DetailsScreen s(look, device, sampleStatus());
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.model() && s.model()->permissionStatus().has_value(); }));
        s.settle();
        saveScreen(s.scene->root.get(), QStringLiteral("parental-device-details-%1").arg(look));

        EXPECT_FALSE(s.shown("deviceDetailsLoading"));
        EXPECT_EQ(s.value("deviceDetailsChildName"), "Lina");
        EXPECT_EQ(s.value("deviceDetailsPlatform"), "Android");
        EXPECT_EQ(s.value("deviceDetailsUniqueId"), "a1b2c3d4-unique");
        EXPECT_EQ(s.value("deviceDetailsTypeSymbol", "name"), "iphone");
        EXPECT_EQ(s.value("deviceDetailsDnsText"), device.dnsUrl.value());
        EXPECT_EQ(s.value("deviceDetailsDnsShield", "name"), "checkmark.shield.fill");
        EXPECT_EQ(s.value("deviceDetailsDnsMark", "name"), "checkmark");
        EXPECT_TRUE(s.shown("deviceDetailsUpdated"));

        ASSERT_EQ(s.rows("permissionRow"), 3);
        QQuickItem* overlay = s.scene->find("permissionRow1");
        EXPECT_EQ(nameOf(overlay, "permissionLabel"), "Display Over Apps");
        EXPECT_EQ(nameOf(overlay, "permissionDescription"), "Needed for the block screen");
        EXPECT_FALSE(KitScene::findItem(overlay, "permissionRequiredBadge")->isVisible());
        EXPECT_EQ(KitScene::findItem(overlay, "permissionMarkSymbol")->property("name"), "minus");
        QQuickItem* notifications = s.scene->find("permissionRow0");
        EXPECT_EQ(nameOf(notifications, "permissionDescription"), "Notification permission granted");
        EXPECT_TRUE(KitScene::findItem(notifications, "permissionRequiredBadge")->isVisible());

        ASSERT_EQ(s.rows("installedAppRow"), 3);
        // Sorted by the name itself: the nameless one first.
        const QStringList expectedApps{"org.quiet.reader", "Atlas", "chess"};
        for (int i = 0; i < 3; ++i) {
            QQuickItem* row = s.scene->find(QByteArray("installedAppRow" + QByteArray::number(i)).constData());
            EXPECT_EQ(nameOf(row, "installedAppName"), expectedApps.at(i));
        }
        EXPECT_EQ(nameOf(s.scene->find("installedAppRow0"), "installedAppInitial"), "O");
        if (QByteArray(look) == "en") {
            QString updated = s.value("deviceDetailsUpdated").toString();
            updated.replace(QChar(0x202F), QLatin1Char(' '));
            EXPECT_TRUE(updated.startsWith("Updated: Mar 4, 2026 ")) << updated.toStdString();
            EXPECT_EQ(s.value("deviceDetailsAppCount"), "3 apps");
            EXPECT_EQ(s.value("deviceDetailsSyncText"), "Sync");
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(DeviceDetailsScreen, NothingKnownShowsLoadingThenTheFourDefaultsAndNoResolver)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        ChildDevice device = sampleDevice();
        device.deviceType = DeviceType::mac;
        device.installedApps = {{"com.apple.finder", "Finder", true}};
        DetailsScreen s(look, device, std::nullopt, true);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        ASSERT_TRUE(s.model());
        EXPECT_TRUE(s.model()->isSyncing());
        EXPECT_TRUE(s.shown("deviceDetailsLoading"));
        EXPECT_FALSE(s.shown("deviceDetailsContent"));
        saveScreen(s.scene->root.get(), QStringLiteral("parental-device-details-loading-%1").arg(look));

        s.repository.gate.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.model()->isSyncing(); }));
        s.settle();
        saveScreen(s.scene->root.get(), QStringLiteral("parental-device-details-defaults-%1").arg(look));
        EXPECT_FALSE(s.shown("deviceDetailsLoading"));
        EXPECT_EQ(s.value("deviceDetailsTypeSymbol", "name"), "desktopcomputer");
        EXPECT_EQ(s.value("deviceDetailsPlatform"), "Mac");
        EXPECT_EQ(s.value("deviceDetailsDnsShield", "name"), "xmark.shield.fill");
        EXPECT_EQ(s.value("deviceDetailsDnsMark", "name"), "minus");
        EXPECT_FALSE(s.shown("deviceDetailsUpdated"));
        ASSERT_EQ(s.rows("permissionRow"), 4);
        const QStringList labels{"Notifications", "Accessibility", "Usage Stats", "Battery Optimization"};
        for (int i = 0; i < 4; ++i) {
            QQuickItem* row = s.scene->find(QByteArray("permissionRow" + QByteArray::number(i)).constData());
            EXPECT_EQ(nameOf(row, "permissionLabel"), labels.at(i));
            EXPECT_TRUE(KitScene::findItem(row, "permissionRequiredBadge")->isVisible());
            EXPECT_EQ(KitScene::findItem(row, "permissionMarkSymbol")->property("name"), "questionmark");
        }
        EXPECT_EQ(nameOf(s.scene->find("permissionRow3"), "permissionDescription"), "Battery optimization disabled");
        EXPECT_EQ(s.rows("installedAppRow"), 0);
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.value("deviceDetailsDnsText"), "Not configured");
            EXPECT_EQ(s.value("deviceDetailsAppCount"), "0 apps");
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(DeviceDetailsScreen, TheSyncButtonCountsDownAndComesBack)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        DetailsScreen s(look, sampleDevice(), sampleStatus());
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.model() && s.model()->permissionStatus().has_value(); }));
        QQuickItem* button = s.scene->find("deviceDetailsSync");
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        s.scene->click(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.model()->syncCountdown() == 10; }));
        s.settle();
        saveScreen(s.scene->root.get(), QStringLiteral("parental-device-details-countdown-%1").arg(look));
        EXPECT_EQ(s.repository.calls.filter("trigger").size(), 3);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_DOUBLE_EQ(button->opacity(), 0.7);
        EXPECT_TRUE(s.shown("deviceDetailsSyncSymbol"));
        EXPECT_FALSE(s.shown("deviceDetailsSyncBusy"));
        s.scene->click(button);
        EXPECT_EQ(s.repository.calls.filter("trigger").size(), 3);
        if (QByteArray(look) == "en")
            EXPECT_EQ(s.value("deviceDetailsSyncText"), "10s");
        s.platform.clock().advance(1s);
        if (QByteArray(look) == "en")
            EXPECT_EQ(s.value("deviceDetailsSyncText"), "9s");
        s.platform.clock().advance(9s);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_DOUBLE_EQ(button->opacity(), 1.0);
        EXPECT_EQ(s.value("deviceDetailsSyncText"),
                  QByteArray(look) == "ar" ? QString::fromUtf8("مزامنة") : QStringLiteral("Sync"));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(DeviceDetailsScreen, AReloadWithoutACacheEntryShowsTheSpinnerOnAnEnabledButton)
{
    QmlWarningGuard guard;
    DevicePermissionStatus status = sampleStatus();
    status.lastUpdated = QStringLiteral("last Tuesday");
    DetailsScreen s("en", sampleDevice(), status);
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.model() && s.model()->permissionStatus().has_value(); }));
    EXPECT_EQ(s.value("deviceDetailsUpdated"), "Updated: last Tuesday");

    s.platform->standardDefaults().remove(QStringLiteral("cached_permissions_dev-1"));
    s.repository.hold = true;
    s.model()->requestLoadPermissions();
    EXPECT_TRUE(s.model()->isSyncing());
    EXPECT_FALSE(s.shown("deviceDetailsLoading"));
    EXPECT_TRUE(s.shown("deviceDetailsSyncBusy"));
    EXPECT_FALSE(s.shown("deviceDetailsSyncSymbol"));
    EXPECT_TRUE(s.scene->find("deviceDetailsSync")->isEnabled());
    s.repository.gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.model()->isSyncing(); }));
    EXPECT_FALSE(s.shown("deviceDetailsSyncBusy"));

    status.lastUpdated.reset();
    s.repository.status = status;
    s.repository.hold = false;
    s.model()->requestLoadPermissions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.shown("deviceDetailsUpdated"); }));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(DeviceDetailsScreen, ItsTextsAreInTheEnglishAndArabicCatalogues)
{
    const QStringList keys{"LOADING",  "DNS Protection", "Not configured", "Permissions", "Sync",
                           "Required", "Installed Apps", "Updated: %@",    "%lld apps",   "%llds"};
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}

TEST(DeviceDetailsScreen, AnUnreadableUpdateTimeWithDollarSignsShowsAsWritten)
{
    QmlWarningGuard guard;
    DevicePermissionStatus status = sampleStatus();
    status.lastUpdated = QStringLiteral("$& $$ $' $`");
    DetailsScreen s("en", sampleDevice(), status);
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.model() && s.model()->permissionStatus().has_value(); }));
    EXPECT_EQ(s.value("deviceDetailsUpdated"), "Updated: $& $$ $' $`");
    saveScreen(s.scene->root.get(), QStringLiteral("parental-details-dollar-en"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
