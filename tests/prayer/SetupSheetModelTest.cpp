#include "prayer/PrayerSetupSheetModel.h"

#include <gtest/gtest.h>

namespace {

struct SetupWorld {
    SetupWorld()
        : model(QStringLiteral("Kuala Lumpur"),
                PrayerSetupSheetModel::Environment{
                    [this](const QSet<PrayerReminderWaqt>& selected, PrayerReminderSound sound) {
                        choices.append({selected, sound});
                    },
                    [this] { ++dismissals; }})
    {
    }

    QList<std::pair<QSet<PrayerReminderWaqt>, PrayerReminderSound>> choices;
    int dismissals = 0;
    PrayerSetupSheetModel model;
};

QList<bool> selectedFlags(const PrayerSetupSheetModel& model)
{
    QList<bool> flags;
    for (const QVariant& row : model.rows())
        flags << row.toMap().value(QStringLiteral("selected")).toBool();
    return flags;
}

} // namespace

TEST(PrayerSetupSheetModel, OpensWithTheFiveObligatoryPrayersAndTheMakkahAdhan)
{
    SetupWorld world;
    EXPECT_EQ(selectedFlags(world.model), (QList<bool>{true, false, true, true, true, true, false}));
    EXPECT_EQ(world.model.sound(), PrayerReminderSound::adhanMakkah);
    EXPECT_EQ(world.model.soundLabel(), QString::fromUtf8("Adhan — Makkah"));
    EXPECT_TRUE(world.model.canTurnOn());
    EXPECT_EQ(world.model.rows().at(6).toMap().value(QStringLiteral("icon")).toString(), "moon.fill");
    EXPECT_EQ(world.model.rows().at(6).toMap().value(QStringLiteral("title")).toString(), "Tahajjut");
}

TEST(PrayerSetupSheetModel, TheExplanationHoldsTheCityExactly)
{
    for (const QString city : {QStringLiteral("Kuala Lumpur"), QStringLiteral("São Paulo"), QStringLiteral("مكة")}) {
        PrayerSetupSheetModel model(city, {});
        EXPECT_EQ(model.explanation(), QStringLiteral("Get the adhan at prayer time in ") + city
                                           + QString::fromUtf8(". Choose the prayers — you can fine-tune sounds and "
                                                               "timing later in Prayer Settings."));
    }
}

TEST(PrayerSetupSheetModel, WithNothingSelectedTurnOnIsDisabledAndDoesNothing)
{
    SetupWorld world;
    for (int row = 0; row < 7; ++row)
        world.model.setSelected(row, false);
    EXPECT_FALSE(world.model.canTurnOn());
    world.model.turnOn();
    EXPECT_TRUE(world.choices.isEmpty());
    EXPECT_EQ(world.dismissals, 0);
    world.model.setSelected(1, true);
    EXPECT_TRUE(world.model.canTurnOn());
}

TEST(PrayerSetupSheetModel, TurnOnHandsTheChoiceToThePlannerAndCloses)
{
    SetupWorld world;
    world.model.setSelected(int(PrayerReminderWaqt::asr), false);
    world.model.setSelected(int(PrayerReminderWaqt::tahajjut), true);
    world.model.setSound(int(PrayerReminderSound::beep));
    world.model.turnOn();
    ASSERT_EQ(world.choices.size(), 1);
    EXPECT_EQ(world.choices.first().first,
              (QSet<PrayerReminderWaqt>{PrayerReminderWaqt::fajr, PrayerReminderWaqt::dhuhr, PrayerReminderWaqt::maghrib,
                                        PrayerReminderWaqt::isha, PrayerReminderWaqt::tahajjut}));
    EXPECT_EQ(world.choices.first().second, PrayerReminderSound::beep);
    EXPECT_EQ(world.dismissals, 1);
}

TEST(PrayerSetupSheetModel, DecliningOnlyCloses)
{
    SetupWorld world;
    world.model.setSound(int(PrayerReminderSound::silent));
    world.model.decline();
    EXPECT_TRUE(world.choices.isEmpty());
    EXPECT_EQ(world.dismissals, 1);
    // Out of reach: nothing changes.
    world.model.setSound(5);
    world.model.setSelected(7, false);
    EXPECT_EQ(world.model.sound(), PrayerReminderSound::silent);
    EXPECT_EQ(selectedFlags(world.model), (QList<bool>{true, false, true, true, true, true, false}));
}
