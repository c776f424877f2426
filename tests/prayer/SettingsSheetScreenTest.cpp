#include "ui-kit/KitLooks.h"
#include "RemindersCardTestSupport.h"
#include "SettingsSheetTestSupport.h"

#include "platform/UserNotifications.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

namespace {

// The settings sheet shown in a window as the Prayers screen shows it, with its model from the maker
// the application installs.
struct SheetScreen {
    SheetScreen(const char* look, std::optional<PrayerSettings> settings)
    {
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        world = std::make_unique<SheetWorld>(std::move(settings), &reminders);
        planner.published = [this] { reminders.plannerChanged(); };
        PrayerSheetModels::setSettingsSheetMaker([this](QObject*) { return world->model.get(); });
        scene = std::make_unique<KitScene>(R"(import VeskRuzav.Prayer
Window {
    width: 460; height: 640; visible: true
    AppLanguageModifier { anchors.fill: parent
        PrayerSettingsSheet { objectName: "sheet"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
})");
        QCoreApplication::processEvents();
    }

    ~SheetScreen() { PrayerSheetModels::setSettingsSheetMaker({}); }

    bool shown(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const
    {
        QQuickItem* item = scene->find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    // Scrolls the sheet so that `name` is in view.
    void scrollTo(const char* name)
    {
        QQuickItem* item = scene->find(name);
        QQuickItem* scroll = scene->find("prayerSettingsScroll");
        if (!item || !scroll)
            return;
        const qreal y = item->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        const qreal most = std::max<qreal>(0, scroll->property("contentHeight").toReal() - scroll->height());
        scroll->setProperty("contentY", std::min(most, std::max<qreal>(0, y - 60)));
        QCoreApplication::processEvents();
    }

    KitTestEnvironment kit;
    platform::ManualClock clock;
    platform::RecordingNotifications center{clock, {}};
    struct PublishingPlanner : CardPlanner {
        std::function<void()> published;
    } planner;
    PrayerRemindersCardModel reminders{PrayerRemindersCardModel::Environment{clock, center, planner.planner()}};
    std::unique_ptr<SheetWorld> world;
    std::unique_ptr<KitScene> scene;
};

const char* const settingsSections[] = {"prayerMethodSection", "prayerMadhabSection", "prayerHijriSection",
                                        "prayerHijriChangesSection", "prayerNotificationsSection"};

} // namespace

TEST(PrayerSettingsSheetScreen, WithoutSettingsOnlyTheLocationWithItsSearchOpen)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScreen s(look, std::nullopt);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.world->search.setSuggestions({cityRow(QStringLiteral("1"), QStringLiteral("Berlin"), QStringLiteral("Germany"),
                                                QStringLiteral("DE"), 52.52, 13.405)});
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-settings-first-%1").arg(look));
        EXPECT_EQ(s.world->search.warmUps, 1);
        EXPECT_TRUE(s.shown("prayerSettingsTitle"));
        EXPECT_TRUE(s.shown("prayerLocationSection"));
        EXPECT_TRUE(s.shown("prayerCitySearch"));
        EXPECT_TRUE(s.shown("prayerSuggestionsTitle"));
        EXPECT_TRUE(s.shown("prayerCityRow0"));
        EXPECT_FALSE(s.shown("prayerPlaceCoordinates"));
        for (const char* section : settingsSections)
            EXPECT_FALSE(s.shown(section)) << section;
        if (QByteArray(look) == "en")
            EXPECT_EQ(s.text("prayerPlaceName"), "Set your location");

        // The first city makes settings; the other sections appear without reopening the sheet.
        s.scene->click(s.scene->find("prayerCityRow0"));
        QCoreApplication::processEvents();
        ASSERT_EQ(s.world->service.saves.size(), 1);
        EXPECT_EQ(s.text("prayerPlaceName"), "Berlin");
        EXPECT_TRUE(s.shown("prayerCityCheck"));
        for (const char* section : settingsSections)
            EXPECT_TRUE(s.shown(section)) << section;
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSettingsSheetScreen, WithSettingsEverySectionAndTheSearchClosed)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScreen s(look, savedSettings());
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-settings-saved-%1").arg(look));
        EXPECT_FALSE(s.shown("prayerCitySearch"));
        for (const char* section : settingsSections)
            EXPECT_TRUE(s.shown(section)) << section;
        EXPECT_TRUE(s.shown("prayerDayAdjustment"));
        EXPECT_EQ(s.text("prayerPlaceName"), "Cairo");
        EXPECT_EQ(s.text("prayerPlaceCoordinates"), QString::fromUtf8("\u200E" "30.0444, 31.2357"));
        EXPECT_EQ(s.text("prayerMethodName"), "Egyptian General Authority of Survey");
        EXPECT_EQ(s.text("prayerDayValue"), "+1");
        EXPECT_TRUE(s.scene->find("prayerMadhabStandard")->property("selected").toBool());
        EXPECT_FALSE(s.scene->find("prayerMadhabHanafi")->property("selected").toBool());
        EXPECT_TRUE(s.scene->find("prayerHijriAfterSunset")->property("selected").toBool());
        if (QByteArray(look) == "en")
            EXPECT_EQ(s.scene->find("prayerHijriManaged")->property("title").toString(), "Vesk Redav Hijri managed");

        // Choosing the managed dates hides the day adjustment; the stored offset becomes 0.
        s.scene->click(s.scene->find("prayerHijriManaged"));
        QCoreApplication::processEvents();
        EXPECT_FALSE(s.shown("prayerDayAdjustment"));
        EXPECT_TRUE(s.scene->find("prayerHijriManaged")->property("selected").toBool());
        s.scrollTo("prayerHijriMoon");
        s.scene->click(s.scene->find("prayerHijriMoon"));
        QCoreApplication::processEvents();
        EXPECT_EQ(s.text("prayerDayValue"), "0");
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSettingsSheetScreen, TheDayAdjustmentAtItsBoundsAndTheMethodMenu)
{
    QmlWarningGuard guard;
    PrayerSettings settings = savedSettings();
    settings.hijriOffset = 2;
    SheetScreen s("en", settings);
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    EXPECT_FALSE(s.scene->find("prayerDayPlus")->isEnabled());
    EXPECT_DOUBLE_EQ(s.scene->find("prayerDayPlus")->opacity(), 0.4);
    EXPECT_TRUE(s.scene->find("prayerDayMinus")->isEnabled());
    EXPECT_DOUBLE_EQ(s.scene->find("prayerDayMinus")->opacity(), 1.0);

    s.scene->click(s.scene->find("prayerMethodRow"));
    QCoreApplication::processEvents();
    saveScreen(s.scene->root.get(), QStringLiteral("prayer-settings-method-menu-en"));
    QQuickItem* entry = s.scene->find("menuEntry3");
    ASSERT_TRUE(entry);
    s.scene->click(entry);
    QCoreApplication::processEvents();
    ASSERT_EQ(s.world->service.saves.size(), 1);
    EXPECT_EQ(s.world->service.saves.first().method, CalculationMethod::ummAlQura);
    EXPECT_EQ(s.text("prayerMethodName"), "Umm Al-Qura");
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSettingsSheetScreen, TheSearchOpenWithResultsAndADetectionRunning)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScreen s(look, savedSettings());
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.world->service.locating = true;
        s.world->service.error = QStringLiteral("Couldn't find your location. Check Location Services, or enter it manually.");
        s.world->model->serviceChanged();
        s.scene->click(s.scene->find("prayerEnterManually"));
        s.world->search.setResults({cityRow(QStringLiteral("1"), QStringLiteral("Mecca"), QStringLiteral("Saudi Arabia"),
                                            QStringLiteral("SA"), 21.42251, 39.82616),
                                    cityRow(QStringLiteral("2"), QStringLiteral("Medina"), QStringLiteral("Saudi Arabia"),
                                            QStringLiteral("SA"), 24.4686, 39.6142),
                                    cityRow(QStringLiteral("3"), QStringLiteral("Mecca"), QStringLiteral("United States"),
                                            QStringLiteral("US"), 33.5717, -116.0767)});
        s.world->search.selectedCityId = QStringLiteral("2");
        s.world->model->setQuery(QStringLiteral("me"));
        QCoreApplication::processEvents();
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-settings-search-%1").arg(look));
        EXPECT_TRUE(s.shown("prayerCitySearch"));
        EXPECT_TRUE(s.shown("prayerCityRow2"));
        EXPECT_FALSE(s.shown("prayerSuggestionsTitle"));
        EXPECT_FALSE(s.shown("prayerCityNote"));
        EXPECT_TRUE(s.shown("prayerDetectBusy"));
        EXPECT_FALSE(s.scene->find("prayerDetectButton")->isEnabled());
        EXPECT_TRUE(s.shown("prayerLocationError"));
        EXPECT_TRUE(s.scene->find("prayerCityRow1")->property("selected").toBool());
        EXPECT_FALSE(s.scene->find("prayerCityRow0")->property("selected").toBool());

        s.world->model->setQuery(QStringLiteral("zzz"));
        s.world->search.setResults({});
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.shown("prayerCityNote"));
        EXPECT_FALSE(s.shown("prayerCityRow0"));
        if (QByteArray(look) == "en")
            EXPECT_EQ(s.text("prayerCityNote"), "No cities found");
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSettingsSheetScreen, RemindersOnWithRowsAndThePermissionNotice)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScreen s(look, savedSettings());
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        EXPECT_FALSE(s.shown("prayerReminderRow_fajr"));
        EXPECT_FALSE(s.shown("prayerRemindersDenied"));

        s.planner.settings.isMasterEnabled = true;
        s.planner.settings.waqts[PrayerReminderWaqt::fajr] = {true, 30, QStringLiteral("trumpet")};
        s.planner.settings.waqts[PrayerReminderWaqt::dhuhr] = {true, 90, QStringLiteral("adhanMadinah")};
        s.planner.settings.waqts[PrayerReminderWaqt::tahajjut] = {true, -30, QStringLiteral("beep")};
        s.planner.denied = true;
        s.planner.noPlace = true;
        s.reminders.plannerChanged();
        QCoreApplication::processEvents();
        s.scrollTo("prayerRemindersMaster");
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-settings-reminders-%1").arg(look));
        s.scrollTo("prayerReminderRow_tahajjut");
        saveScreen(s.scene->root.get(), QStringLiteral("prayer-settings-reminders-end-%1").arg(look));
        EXPECT_TRUE(s.shown("prayerRemindersDenied"));
        EXPECT_TRUE(s.shown("prayerRemindersNeedPlace"));
        EXPECT_TRUE(s.shown("prayerReminderRow_tahajjut"));
        EXPECT_TRUE(s.shown("prayerReminderOffset_fajr"));
        EXPECT_FALSE(s.shown("prayerReminderOffset_duha"));
        EXPECT_EQ(s.text("prayerReminderOffset_fajr"), "+30 min");
        EXPECT_EQ(s.text("prayerReminderOffset_dhuhr"), "+90 min");
        EXPECT_EQ(s.text("prayerReminderOffset_tahajjut"), "30 min before Fajr");
        EXPECT_FALSE(s.scene->find("prayerReminderPlus_fajr")->isEnabled());
        EXPECT_TRUE(s.scene->find("prayerReminderMinus_fajr")->isEnabled());
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("prayerRemindersDenied"),
                      QString::fromUtf8("Your desktop isn't showing notifications from Vesk Redav. "
                                        "Turn them on in your desktop's settings › Notifications."));
            EXPECT_EQ(s.text("prayerRemindersNeedPlace"), "Choose a place for prayer times first.");
            EXPECT_EQ(s.scene->find("prayerReminderSound_fajr")->property("currentIndex").toInt(),
                      int(PrayerReminderSound::beep));
        }

        // Turning reminders off hides every prayer's row.
        s.scrollTo("prayerRemindersMaster");
        s.scene->click(s.scene->find("prayerRemindersSwitch"));
        s.reminders.plannerChanged();
        QCoreApplication::processEvents();
        EXPECT_FALSE(s.shown("prayerReminderRow_fajr"));
        EXPECT_TRUE(s.planner.settings.entry(PrayerReminderWaqt::fajr).isEnabled);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayerSettingsSheetScreen, EveryTextOfTheSheetsHasItsEnglishAndArabic)
{
    const QStringList keys{
        QStringLiteral("Location"), QStringLiteral("Set your location"), QStringLiteral("Detect my location"),
        QStringLiteral("Enter manually"), QStringLiteral("Search city"), QString::fromUtf8("Preparing city list…"),
        QStringLiteral("No cities found"), QStringLiteral("Suggestions"), QStringLiteral("Prayer Settings"),
        QStringLiteral("Prayer times are calculated on this computer from your location. Nothing is tracked."),
        QStringLiteral("Calculation method"), QStringLiteral("Asr (madhab)"), QStringLiteral("Hanafi"),
        QStringLiteral("Standard (Shafi'i, Maliki, Hanbali)"), QStringLiteral("Hijri date"), QStringLiteral("%1 managed"),
        QStringLiteral("Moon calculation"), QStringLiteral("Day adjustment"), QStringLiteral("Hijri date changes"),
        QStringLiteral("At midnight"), QStringLiteral("After sunset"), QStringLiteral("Notifications"),
        QStringLiteral("Prayer reminders"),
        QString::fromUtf8("Your desktop isn't showing notifications from Vesk Redav. "
                          "Turn them on in your desktop's settings › Notifications."),
        QStringLiteral("Choose a place for prayer times first."), QStringLiteral("Send test notification"),
        QStringLiteral("Fajr"), QStringLiteral("Duha"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
        QStringLiteral("Maghrib"), QStringLiteral("Isha"), QStringLiteral("Tahajjut"), QString::fromUtf8("Adhan — Makkah"),
        QString::fromUtf8("Adhan — Madinah"), QStringLiteral("Beep"), QStringLiteral("System sound"),
        QStringLiteral("Silent"), QStringLiteral("Sound"), QStringLiteral("Prayer notifications?"),
        QStringLiteral("Turn On Notifications"), QStringLiteral("Not Now"), QStringLiteral("Close"),
        QStringLiteral("Decrease"), QStringLiteral("Increase")};
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
