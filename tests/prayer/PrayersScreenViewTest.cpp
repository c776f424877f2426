/*
 * Opens the Prayers screen in a QML window, once per look, and checks which items are visible,
 * what they say and what a click changes in the model. Each window test builds a new PrayersScreen
 * for each look, so call counts and previews start fresh. State then changes through the fake
 * source followed by publish(), through clicks on items found by object name, or on the model
 * directly. Exact texts are compared in the "en" look only. The last test opens no window and
 * checks the screen's texts in both languages.
 */
#include "ui-kit/KitLooks.h"
#include "PrayersScreenTestSupport.h"

#include "prayer/LiveCountdownModel.h"

#include "ui-kit/AppAppearance.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/Eventually.h"
#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A Tuesday. In Istanbul (UTC+3) it is 16:20:12, inside the hand-made asr window of 15:45 to
// 18:10; the seconds matter to the countdown checked below.
const QDateTime afternoon(QDate(2026, 3, 10), QTime(13, 20, 12), QTimeZone::utc());

// The Prayers screen in a window, in one look ("en", "ar" with the settings in Arabic too, "dark").
struct PrayersScreen : PrayersScreenRig {
    PrayersScreen(const char* look, bool withSettings, QDateTime start = afternoon)
        : PrayersScreenRig(start)
    {
        applyLook(kit, look);
        // Wrapped in QByteArray because == on two const char* would compare addresses, not
        // letters. The "dark" look gets English settings.
        const QString language = QByteArray(look) == "ar" ? QStringLiteral("ar") : QStringLiteral("en");
        // Without settings the model has no place to show times for, which is what brings up the
        // location card.
        show(withSettings ? std::optional(placeIn(QStringLiteral("Europe/Istanbul"), QStringLiteral("Istanbul"), language))
                          : std::nullopt);
    }
};

} // namespace

TEST(PrayersScreenView, WithoutAPlaceTheLocationCardAsksForIt)
{
    // Declared outside the loop, so that warnings from all the looks are gathered and checked once
    // at the end.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        PrayersScreen s(look, false);
        // Stops here when the QML failed to load, printing its errors, since all that follows
        // searches the scene.
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        EXPECT_TRUE(s.shown("prayersLocationCard"));
        EXPECT_FALSE(s.shown("prayersTodayCard"));
        EXPECT_FALSE(s.shown("prayersDateLine"));
        EXPECT_FALSE(s.shown("prayersCityButton"));
        EXPECT_TRUE(s.shown("prayersSettingsButton"));
        EXPECT_FALSE(s.shown("prayersLocationError"));
        EXPECT_EQ(s.source->refreshCalls, 1) << "the screen refreshes the month table when shown";
        saveScreen(s.scene->root.get(), QStringLiteral("prayers-location-%1").arg(look));

        s.source->error = QStringLiteral("Location unavailable");
        s.source->locating = true;
        // The fake's fields are plain values that notify nobody; the screen learns of both changes
        // through the changed() signal sent here.
        s.source->publish();
        EXPECT_TRUE(s.shown("prayersLocationError"));
        QQuickItem* detect = s.scene->find("prayersDetectButton");
        ASSERT_TRUE(detect);
        EXPECT_FALSE(detect->property("isEnabled").toBool());
        saveScreen(s.scene->root.get(), QStringLiteral("prayers-location-error-%1").arg(look));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("prayersLocationTitle"), "Set your location");
            EXPECT_EQ(s.text("prayersLocationError"), "Location unavailable");
        }

        // The error stays set; only the locating ends, and the button found before must become
        // enabled again.
        s.source->locating = false;
        s.source->publish();
        EXPECT_TRUE(detect->property("isEnabled").toBool());
        s.scene->click(s.scene->find("mainCTAButtonPill"));
        EXPECT_EQ(s.source->detectCalls, 1);
        s.scene->click(s.scene->find("prayersEnterManually"));
        EXPECT_TRUE(s.model->showSettings());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayersScreenView, WithAPlaceTheHeroAndTodaysWindows)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        PrayersScreen s(look, true);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        EXPECT_FALSE(s.shown("prayersLocationCard"));
        EXPECT_TRUE(s.shown("prayersTodayCard"));
        EXPECT_TRUE(s.shown("prayersDateLine"));
        EXPECT_TRUE(s.shown("prayersCountdown"));
        EXPECT_FALSE(s.shown("prayersTimeRange"));
        EXPECT_TRUE(s.shown("prayersNextColumn"));
        EXPECT_TRUE(s.shown("prayersCityButton"));
        EXPECT_FALSE(s.shown("prayersBackToNow"));
        EXPECT_TRUE(s.shown("prayerRow_fajr"));
        EXPECT_TRUE(s.shown("prayerRow_isha"));
        EXPECT_FALSE(s.shown("prayerRow_sunrise"));
        EXPECT_TRUE(s.model->countdown()->isActive()) << "the shown countdown ticks";

        // The six rows share the card's height.
        const QQuickItem* fajr = s.scene->find("prayerRow_fajr");
        const QQuickItem* isha = s.scene->find("prayerRow_isha");
        ASSERT_TRUE(fajr && isha);
        EXPECT_EQ(fajr->height(), isha->height());
        EXPECT_GE(fajr->height(), 56);

        // Moves Istanbul's time from 16:20:12 to 16:20:15, which the countdown text below must
        // reflect.
        s.clock.advance(3s);
        saveScreen(s.scene->root.get(), QStringLiteral("prayers-today-%1").arg(look));
        if (QByteArray(look) == "en") {
            // 13:20 UTC is 16:20 in Istanbul: asr, with maghrib next.
            EXPECT_EQ(s.text("prayersTitle"), "Asr");
            EXPECT_EQ(s.text("prayersFirstLabel"), "Waqt ends in");
            EXPECT_EQ(s.text("prayersNextTitle"), "Maghrib");
            EXPECT_EQ(s.text("prayersNextTime"), "6:10 PM");
            // Counted to the window's last second: asr ends one second before 18:10, and 18:09:59
            // less 16:20:15 is 1:49:44.
            EXPECT_EQ(s.model->countdown()->text(), "01 : 49 : 44");
            // Only the end is compared, which leaves open what the line shows ahead of the civil
            // date.
            EXPECT_TRUE(s.text("prayersCivilDate").endsWith("Tuesday, March 10, 2026"));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayersScreenView, APickedWindowIsPreviewedUntilBackToNow)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        PrayersScreen s(look, true);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        QQuickItem* fajr = s.scene->find("prayerRow_fajr");
        ASSERT_TRUE(fajr);
        // Fajr is long past at 16:20, so the click must bring up a preview and not the current
        // window.
        s.scene->click(fajr);
        ASSERT_TRUE(s.model->preview());
        EXPECT_EQ(s.model->preview()->waqt, Waqt::fajr);
        EXPECT_TRUE(s.shown("prayersBackToNow"));
        EXPECT_TRUE(s.shown("prayersTimeRange"));
        EXPECT_FALSE(s.shown("prayersCountdown"));
        EXPECT_FALSE(s.model->countdown()->isActive()) << "a hidden countdown stops ticking";
        EXPECT_FALSE(s.shown("prayersNextColumn"));
        saveScreen(s.scene->root.get(), QStringLiteral("prayers-preview-%1").arg(look));
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("prayersTitle"), "Fajr");
            EXPECT_EQ(s.text("prayersFirstLabel"), "Time");
            // Fajr ends one second before sunrise at 06:30, so its end of 06:29:59 is written as
            // 6:29 AM. text() has already turned a narrow no-break space before AM into a blank.
            EXPECT_EQ(s.text("prayersTimeRange"), "5:00 AM \u2013 6:29 AM");
        }

        s.scene->click(s.scene->find("prayersBackToNow"));
        EXPECT_FALSE(s.model->preview());
        EXPECT_FALSE(s.shown("prayersBackToNow"));
        EXPECT_TRUE(s.shown("prayersCountdown"));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayersScreenView, TheGearAndTheCityOpenTheSettingsCard)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        PrayersScreen s(look, true);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.scene->click(s.scene->find("prayersSettingsButton"));
        EXPECT_TRUE(s.model->showSettings());
        // The model's flag is expected right after the click, while the card's visibility is
        // polled because it may follow later.
        EXPECT_TRUE(eventually([&] { return s.shown("prayersSettingsCard"); }));
        saveScreen(s.scene->root.get(), QStringLiteral("prayers-settings-%1").arg(look));
        // Closed through the model and awaited below, so the second opening starts from a card
        // that is gone.
        s.model->setShowSettings(false);
        EXPECT_TRUE(eventually([&] { return !s.shown("prayersSettingsCard"); }));
        s.scene->click(s.scene->find("prayersCityButton"));
        EXPECT_TRUE(s.model->showSettings());
        EXPECT_TRUE(eventually([&] { return s.shown("prayersSettingsCard"); })) << "the card opens again";
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(PrayersScreenView, ItsTextsAreInEnglishAndArabic)
{
    const QStringList keys{"Today", "Time", "Next", "Settings", "Back to now", "Set your location",
                           "Prayer times are calculated on this computer from your location. Nothing is tracked.",
                           "Detect my location", "Enter manually", "Waqt ends in", "Waqt starts in"};
    // The result holds the texts that lack a translation, so it has to be empty.
    EXPECT_EQ(missingEnglishOrArabic(keys), QStringList());
}
