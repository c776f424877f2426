#include "RemindersCardTestSupport.h"

#include "platform/Clock.h"
#include "platform/UserNotifications.h"
#include "prayer/PrayerRemindersCardModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct CardWorld {
    CardWorld()
        : model(PrayerRemindersCardModel::Environment{clock, center, planner.planner()})
    {
    }

    QVariantMap row(PrayerReminderWaqt waqt) const { return model.rows().at(int(waqt)).toMap(); }

    platform::ManualClock clock{QDateTime(QDate(2026, 3, 7), QTime(4, 30), QTimeZone::utc())};
    platform::RecordingNotifications center{clock, {}, platform::NotificationAuthorization::notDetermined};
    CardPlanner planner;
    PrayerRemindersCardModel model;
};

const QStringList savedAndReplanned{QStringLiteral("set"), QStringLiteral("save"), QStringLiteral("reschedule")};

} // namespace

TEST(PrayerRemindersCardModel, OffsetTexts)
{
    struct Case {
        PrayerReminderWaqt waqt;
        qint64 offset;
        const char* text;
    };
    const Case cases[] = {{PrayerReminderWaqt::fajr, 0, "on time"},
                          {PrayerReminderWaqt::fajr, -10, "-10 min"},
                          {PrayerReminderWaqt::asr, 5, "+5 min"},
                          {PrayerReminderWaqt::dhuhr, 90, "+90 min"},
                          {PrayerReminderWaqt::duha, 180, "+180 min"},
                          {PrayerReminderWaqt::tahajjut, -30, "30 min before Fajr"},
                          {PrayerReminderWaqt::tahajjut, -120, "120 min before Fajr"}};
    for (const Case& c : cases)
        EXPECT_EQ(PrayerRemindersCardModel::offsetText(c.waqt, c.offset), c.text) << c.text;
}

TEST(PrayerRemindersCardModel, TheRowsListTheSevenPrayersWithTheirIconsAndTitles)
{
    CardWorld world;
    const QVariantList rows = world.model.rows();
    ASSERT_EQ(rows.size(), 7);
    const char* const titles[] = {"Fajr", "Duha", "Dhuhr", "Asr", "Maghrib", "Isha", "Tahajjut"};
    const char* const icons[] = {"sun.haze.fill", "sunrise.fill",    "sun.max.fill", "cloud.sun.fill",
                                 "sunset.fill",   "moon.stars.fill", "moon.fill"};
    for (int n = 0; n < 7; ++n) {
        const QVariantMap row = rows.at(n).toMap();
        EXPECT_EQ(row.value(QStringLiteral("title")).toString(), titles[n]);
        EXPECT_EQ(row.value(QStringLiteral("icon")).toString(), icons[n]);
        EXPECT_FALSE(row.value(QStringLiteral("isEnabled")).toBool());
        EXPECT_EQ(row.value(QStringLiteral("soundLabel")).toString(), QString::fromUtf8("Adhan — Makkah"));
    }
    EXPECT_EQ(world.model.soundLabels(),
              (QStringList{QString::fromUtf8("Adhan — Makkah"), QString::fromUtf8("Adhan — Madinah"),
                           QStringLiteral("Beep"), QStringLiteral("System sound"), QStringLiteral("Silent")}));
}

TEST(PrayerRemindersCardModel, StepsMoveFiveMinutesWithinEachPrayersRange)
{
    struct Case {
        PrayerReminderWaqt waqt;
        qint64 from;
        int direction;
        int taps;
        qint64 to;
        bool canDecrease;
        bool canIncrease;
        const char* text;
    };
    const Case cases[] = {
        {PrayerReminderWaqt::fajr, 30, -1, 1, 25, true, true, "+25 min"},
        {PrayerReminderWaqt::fajr, 25, +1, 1, 30, true, false, "+30 min"},
        {PrayerReminderWaqt::duha, 0, -1, 1, 0, false, true, "on time"},
        {PrayerReminderWaqt::tahajjut, -30, +1, 2, -20, true, false, "20 min before Fajr"},
        {PrayerReminderWaqt::tahajjut, -30, +1, 3, -20, true, false, "20 min before Fajr"},
        {PrayerReminderWaqt::tahajjut, -30, -1, 30, -120, false, true, "120 min before Fajr"},
        {PrayerReminderWaqt::dhuhr, 85, +1, 2, 90, true, false, "+90 min"},
        {PrayerReminderWaqt::isha, 80, +1, 2, 90, true, false, "+90 min"},
        {PrayerReminderWaqt::asr, 0, -1, 2, -10, true, true, "-10 min"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CardWorld world;
        world.planner.settings.waqts[c.waqt].isEnabled = true;
        world.planner.settings.waqts[c.waqt].offsetMinutes = c.from;
        for (int n = 0; n < c.taps; ++n)
            world.model.stepOffset(int(c.waqt), c.direction);
        const QVariantMap row = world.row(c.waqt);
        EXPECT_EQ(world.planner.settings.entry(c.waqt).offsetMinutes, c.to);
        EXPECT_EQ(row.value(QStringLiteral("canDecrease")).toBool(), c.canDecrease);
        EXPECT_EQ(row.value(QStringLiteral("canIncrease")).toBool(), c.canIncrease);
        EXPECT_EQ(row.value(QStringLiteral("offsetText")).toString(), c.text);
        // Each tap is stored, saved and followed by a re-plan from now.
        EXPECT_EQ(world.planner.calls.size(), 3 * c.taps);
        EXPECT_EQ(world.planner.calls.mid(0, 3), savedAndReplanned);
        EXPECT_EQ(world.planner.replans.first(), world.clock.now().toSecsSinceEpoch());
    }
}

TEST(PrayerRemindersCardModel, TurningOnAsksTheDesktopAndTheAnswerDecides)
{
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        CardWorld world;
        world.center.setAnswer(granted);
        world.model.setMasterEnabled(true);
        EXPECT_EQ(world.planner.calls, QStringList{QStringLiteral("authorization %1").arg(granted)});
        EXPECT_EQ(world.model.isMasterEnabled(), granted);
        EXPECT_EQ(world.model.permissionDenied(), !granted);
    }
}

TEST(PrayerRemindersCardModel, TurningOffSavesAndReplansAndKeepsEachPrayersChoice)
{
    CardWorld world;
    world.planner.settings.isMasterEnabled = true;
    world.planner.settings.waqts[PrayerReminderWaqt::isha] = {true, 15, QStringLiteral("beep")};
    const auto before = world.planner.settings.waqts;
    world.model.setMasterEnabled(false);
    EXPECT_FALSE(world.model.isMasterEnabled());
    EXPECT_EQ(world.planner.calls, savedAndReplanned);
    EXPECT_TRUE(world.planner.settings.waqts == before);
}

TEST(PrayerRemindersCardModel, ASwitchAndASoundAreStoredForTheirPrayer)
{
    CardWorld world;
    world.model.setWaqtEnabled(int(PrayerReminderWaqt::dhuhr), true);
    EXPECT_TRUE(world.planner.settings.entry(PrayerReminderWaqt::dhuhr).isEnabled);
    EXPECT_TRUE(world.row(PrayerReminderWaqt::dhuhr).value(QStringLiteral("isEnabled")).toBool());
    world.model.setSound(int(PrayerReminderWaqt::dhuhr), int(PrayerReminderSound::system));
    EXPECT_EQ(world.planner.settings.entry(PrayerReminderWaqt::dhuhr).sound, "system");
    EXPECT_EQ(world.row(PrayerReminderWaqt::dhuhr).value(QStringLiteral("soundLabel")).toString(), "System sound");
    world.model.setWaqtEnabled(int(PrayerReminderWaqt::dhuhr), false);
    EXPECT_FALSE(world.planner.settings.entry(PrayerReminderWaqt::dhuhr).isEnabled);
    EXPECT_EQ(world.planner.calls, savedAndReplanned + savedAndReplanned + savedAndReplanned);

    // Out of reach: nothing happens.
    world.planner.calls.clear();
    world.model.setSound(7, 0);
    world.model.setSound(0, 5);
    world.model.setWaqtEnabled(-1, true);
    EXPECT_TRUE(world.planner.calls.isEmpty());
}

TEST(PrayerRemindersCardModel, AnUnknownStoredSoundShowsAsBeepAndTheTestUsesFajrsSound)
{
    CardWorld world;
    world.planner.settings.waqts[PrayerReminderWaqt::fajr].sound = QStringLiteral("trumpet");
    const QVariantMap fajr = world.row(PrayerReminderWaqt::fajr);
    EXPECT_EQ(fajr.value(QStringLiteral("soundIndex")).toInt(), int(PrayerReminderSound::beep));
    EXPECT_EQ(fajr.value(QStringLiteral("soundLabel")).toString(), "Beep");
    // The stored text is left as it is until the user picks a sound.
    EXPECT_EQ(world.planner.settings.entry(PrayerReminderWaqt::fajr).sound, "trumpet");

    world.model.sendTestNotification();
    world.planner.settings.waqts[PrayerReminderWaqt::fajr].sound = QStringLiteral("adhanMadinah");
    world.model.sendTestNotification();
    EXPECT_EQ(world.planner.tests, (QList<PrayerReminderSound>{PrayerReminderSound::beep, PrayerReminderSound::adhanMadinah}));
    EXPECT_FALSE(world.model.isMasterEnabled());
    EXPECT_TRUE(world.planner.calls.isEmpty());
}

TEST(PrayerRemindersCardModel, TheNoticesFollowThePlanner)
{
    CardWorld world;
    QSignalSpy changed(&world.model, &PrayerRemindersCardModel::changed);
    EXPECT_FALSE(world.model.permissionDenied());
    EXPECT_FALSE(world.model.needsPlace());
    world.planner.denied = true;
    world.planner.noPlace = true;
    world.model.plannerChanged();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(world.model.permissionDenied());
    EXPECT_TRUE(world.model.needsPlace());
}
