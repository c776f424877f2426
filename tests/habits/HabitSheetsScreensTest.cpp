/*
 * Loads the habit sheets and the home card from QML into real windows, once for each look, and
 * works them with clicks and keys. SheetScene sets the language or appearance, fills the store,
 * and only then builds the window, so a screen finds its data when it loads. Tests find items by
 * object name and check what is visible, what the store and the event list hold, and which signals
 * the screen sent. Signals reach the test through a list on the window, to which each QML body
 * appends. A warning guard spans all looks of a test and is checked at its end, so a QML warning
 * in one look fails the test.
 */
#include "HabitSheetsTestSupport.h"
#include "HabitsTestHelpers.h"
#include "ui-kit/KitLooks.h"

#include "habits/HabitCatalogue.h"
#include "ui-kit/CatalogueCheck.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace {

// One habit screen in a window of its own over a habit store, in one look: English, Arabic (right to
// left) or the dark appearance. `body` is the window's content inside the language wrapper.
struct SheetScene {
    // The order matters: look first, then store content, then the window. The models are created
    // with the QML, so anything set later would need a refresh or a change signal to show. `fill`
    // may be left out, which leaves the store as the world made it.
    SheetScene(const char* look, const QByteArray& body, QSize size, const std::function<void(HabitSheetsWorld&)>& fill = {})
    {
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        // Saved rather than set on the window, and so done before the scene loads.
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        if (fill)
            fill(world);
        // The modal host comes after the content, so sheets opened over a screen are stacked above
        // it. `signals` starts empty; the bodies add to it by assigning a longer list made with
        // concat.
        scene = std::make_unique<KitScene>("import VeskRuzav.Habits\nWindow {\n    width: " + QByteArray::number(size.width())
                                           + "; height: " + QByteArray::number(size.height()) + "; visible: true\n"
                                           "    property var signals: []\n"
                                           "    AppLanguageModifier { anchors.fill: parent\n" + body + "\n    }\n"
                                           "    MacModalHost { anchors.fill: parent }\n}\n");
        // Lets work queued during loading run before the test looks at the items.
        QCoreApplication::processEvents();
    }

    QQuickItem* find(const char* name) const { return scene->find(name); }
    // False both for an item that doesn't exist and for one that is hidden, itself or through a
    // parent. Where the difference matters, the tests use find().
    bool shown(const char* name) const
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const char* name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    void click(const char* name)
    {
        QQuickItem* item = find(name);
        // A fatal check leaves only this helper, not the test, so a missing item is reported by
        // name and the test runs on.
        ASSERT_TRUE(item) << name;
        scene->click(item);
        QCoreApplication::processEvents();
    }
    // Types text into the focused field.
    void type(const char* text)
    {
        // The keys go to the window and reach whichever item has the focus, so give a field the
        // focus before calling this. Each char is sent as one key, which suits plain ASCII only.
        for (const char* c = text; *c; ++c)
            QTest::keyClick(scene->root.get(), *c);
        QCoreApplication::processEvents();
    }
    // What the screen emitted, in order ("closed", "dateSelected 2026-03-10", ...).
    QStringList signalsSeen() const { return scene->root->property("signals").toStringList(); }

    // Members are destroyed in reverse order: the scene goes first, while the store and the
    // language that its items use still exist.
    KitTestEnvironment kit;
    HabitSheetsWorld world;
    std::unique_ptr<KitScene> scene;
};

// Before every day used in these tests, so the habits are already tracked on each of them.
const QDateTime added(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc());

// Tracks five habits, so each completion is worth one fifth in the rings and on the home card.
void trackPrayers(HabitSheetsWorld& world)
{
    for (const char* id : {"fajr_prayer", "dhuhr_prayer", "asr_prayer", "maghrib_prayer", "ishaa_prayer"})
        world.store->saveSelectedHabit({QString::fromLatin1(id), QStringLiteral("prayers"), true, added});
}

} // namespace

TEST(HabitSheetsScreens, DatePickerMarksADayAndHandsItBack)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScene s(look, R"(
        Item {
            HabitTrackerViewModel { id: tracker; selectedDay: "2026-03-10" }
            HabitDatePickerDialog {
                objectName: "picker"
                anchors.fill: parent
                viewModel: tracker
                onDateSelected: (day) => Window.window.signals = Window.window.signals.concat(["dateSelected " + day])
                onClosed: Window.window.signals = Window.window.signals.concat(["closed"])
            }
        })", QSize(400, 450), [](HabitSheetsWorld& world) {
            trackPrayers(world);
            // Completes (day % 5) + 1 prayers, which spreads the progress: the 5th and 10th get 1,
            // the 2nd and 12th get 3, the 3rd gets 4 and the 9th all 5. The result is never above
            // 5, so the index stays inside the list.
            for (int day : {2, 3, 5, 9, 10, 12})
                for (int i = 0; i < (day % 5) + 1; ++i)
                    world.store->setCompletion(QStringList{"fajr_prayer", "dhuhr_prayer", "asr_prayer", "maghrib_prayer",
                                                           "ishaa_prayer"}.at(i), QDate(2026, 3, day), true);
        });
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        saveScreen(s.scene->root.get(), QStringLiteral("habit-date-picker-%1").arg(look));
        // Titles are compared in English only; the other looks check the same behaviour without
        // the wording.
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("datePickerTitle"), QStringLiteral("March 2026"));
        }
        // The marked day shows its fill in place of a ring, although one of its five prayers is
        // done. The 9th has progress and so a ring; the 11th has none.
        EXPECT_TRUE(s.shown("datePickerDay10Fill"));
        EXPECT_FALSE(s.shown("datePickerDay10Ring"));
        EXPECT_TRUE(s.shown("datePickerDay9Ring"));
        EXPECT_FALSE(s.shown("datePickerDay11Ring"));
        ASSERT_TRUE(s.find("datePickerDay19") && s.find("datePickerDay18"));
        // Days after today are dimmed. Today is the 18th, so the 19th is the first of them.
        EXPECT_DOUBLE_EQ(s.find("datePickerDay19")->opacity(), 0.6);
        EXPECT_DOUBLE_EQ(s.find("datePickerDay18")->opacity(), 1.0);

        // A day after today ignores the click; today can be marked.
        s.click("datePickerDay19Button");
        // Compared by colour, since the colour of the fill is what tells a marked day from the
        // others.
        EXPECT_FALSE(s.find("datePickerDay19Fill")->property("color").value<QColor>() == QColor("#34C759"));
        s.click("datePickerDay18Button");
        EXPECT_EQ(s.find("datePickerDay18Fill")->property("color").value<QColor>(), QColor("#34C759"));

        // Another month and back keeps the mark; "Select" hands it back, then closes.
        s.click("datePickerNext");
        if (QByteArray(look) == "en") {
            EXPECT_EQ(s.text("datePickerTitle"), QStringLiteral("April 2026"));
        }
        s.click("datePickerPrevious");
        s.click("datePickerSelect");
        // The day must arrive before the close, because a host that drops the picker on "closed"
        // would otherwise miss it. The 18th is still the mark after the visit to April.
        EXPECT_EQ(s.signalsSeen(), (QStringList{"dateSelected 2026-03-18", "closed"}));
        // One step forward and one back; marking days added no such event.
        EXPECT_EQ(s.world.events(QStringLiteral("habit_date_picker_month_changed")).size(), 2);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, PrayerSubHabitsTickAndExplain)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // The sheet is created only once the tracker names a prayer. The day is set before
        // openPrayerSubHabits, so the sheet finds both in place when it loads.
        SheetScene s(look, R"(
        Item {
            HabitTrackerViewModel {
                id: tracker
                Component.onCompleted: { selectedDay = "2026-03-17"; openPrayerSubHabits("fajr_prayer") }
            }
            Loader {
                anchors.fill: parent
                active: tracker.prayerSubHabitHabitId !== ""
                sourceComponent: PrayerSubHabitsSheet {
                    objectName: "subHabits"
                    viewModel: tracker
                    onClosed: Window.window.signals = Window.window.signals.concat(["closed"])
                }
            }
        })", QSize(720, 560), [](HabitSheetsWorld& world) {
            trackPrayers(world);
            // Written straight to the store, so this tick is shown by the sheet but leaves no
            // event behind.
            world.store->setSubHabitCompletion(QStringLiteral("fajr_prayer"), QDate(2026, 3, 17),
                                               QStringLiteral("recited_ayatul_kursi"), true);
        });
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        ASSERT_TRUE(s.find("subHabits"));
        // Dividers stand between the three rows, so there is none after the last.
        EXPECT_TRUE(s.shown("subHabitDivider0"));
        EXPECT_TRUE(s.shown("subHabitDivider1"));
        EXPECT_FALSE(s.shown("subHabitDivider2"));
        EXPECT_TRUE(s.find("subHabitRow_recited_ayatul_kursi")->property("ticked").toBool());

        // A click on the row ticks it; the information button only opens the explanation.
        s.click("subHabitRow_prayed_in_masjid");
        EXPECT_TRUE(s.find("subHabitRow_prayed_in_masjid")->property("ticked").toBool());
        saveScreen(s.scene->root.get(), QStringLiteral("habit-prayer-sub-habits-%1").arg(look));
        // The button sits inside a row that itself reacts to clicks; the row must stay unticked,
        // which shows that the click went no further.
        s.click("subHabitInfo_prayed_adhkar");
        // Gives the explanation time to open over the sheet; the wait after "Done" does the same
        // for its closing.
        QTest::qWait(250);
        EXPECT_FALSE(s.find("subHabitRow_prayed_adhkar")->property("ticked").toBool());
        ASSERT_TRUE(s.find("subHabitInfoSheet"));
        saveScreen(s.scene->root.get(), QStringLiteral("habit-prayer-sub-habits-info-over-%1").arg(look));
        s.click("subHabitInfoDone");
        QTest::qWait(250);
        // Checked with find(), so the closed sheet must be gone from the window and not merely
        // hidden.
        EXPECT_FALSE(s.find("subHabitInfoSheet"));
        EXPECT_EQ(s.world.events(QStringLiteral("habit_prayer_info_opened")).size(), 1);
        EXPECT_EQ(s.world.events(QStringLiteral("habit_prayer_info_closed")).size(), 1);

        const auto stored = s.world.store->subHabitCompletionsOf(QStringLiteral("fajr_prayer"), QDate(2026, 3, 17));
        // The tick stored beforehand and the one made by the click.
        EXPECT_EQ(stored.size(), 2);
        EXPECT_EQ(s.world.events(QStringLiteral("habit_prayer_sub_sheet_opened")).size(), 1);
        // One, although two ticks are stored: only the click went through the sheet.
        EXPECT_EQ(s.world.events(QStringLiteral("habit_prayer_sub_completed")).size(), 1);
        s.click("subHabitsDone");
        // Closing the explanation must not have closed the sheet beneath it; the single "closed"
        // comes from the sheet's own button.
        EXPECT_EQ(s.signalsSeen(), QStringList{"closed"});
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, PrayerSubHabitInfoForEachDeed)
{
    QmlWarningGuard guard;
    const struct {
        const char* type;
        // The number of cards must be exact; the search below looks past it to catch extra ones.
        int cards;
        bool note;
    } deeds[] = {{"prayed_in_masjid", 3, false}, {"prayed_adhkar", 6, true}, {"recited_ayatul_kursi", 3, false}};
    for (const char* look : looks) {
        for (const auto& deed : deeds) {
            SCOPED_TRACE(std::string(look) + " " + deed.type);
            // Wrapped in a QByteArray so that the deed's type can be joined in between the two
            // halves of the QML text.
            SheetScene s(look, QByteArray(R"(
            PrayerSubHabitInfoSheet {
                anchors.fill: parent
                subHabitType: ")") + deed.type + R"("
            })", QSize(640, 700));
            ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
            saveScreen(s.scene->root.get(), QStringLiteral("habit-prayer-info-%1-%2").arg(QLatin1String(deed.type), look));
            int cards = 0;
            // A card's name joins its position and its kind, so each position is tried with every
            // kind. Ten positions exceed the largest expected count of six.
            for (int i = 0; i < 10; ++i) {
                for (const char* kind : {"hadith", "dhikr", "verse", "translation"}) {
                    // The temporary byte array lives until the end of the whole condition, so the
                    // pointer stays valid during the call.
                    if (s.find(QStringLiteral("subHabitInfoCard%1_%2").arg(i).arg(QLatin1String(kind)).toLatin1().constData()))
                        ++cards;
                }
            }
            EXPECT_EQ(cards, deed.cards);
            EXPECT_EQ(s.shown("subHabitInfoNote"), deed.note);
            // Showing the sheet is enough to record the opening, once and with its type.
            EXPECT_EQ(s.world.events(QStringLiteral("habit_prayer_info_opened")),
                      (QList<QVariantMap>{{{"subHabitType", QString::fromLatin1(deed.type)}}}));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, AddingHabitsAndCreatingOne)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScene s(look, R"(
        HabitAddingView { objectName: "adding"; anchors.fill: parent }
        )", QSize(720, 820), [](HabitSheetsWorld& world) {
            // With all five prayers tracked, their category has nothing left to offer and must
            // disappear.
            trackPrayers(world);
            world.store->saveCustomHabit({QStringLiteral("custom_1"), QStringLiteral("evening walk"), QStringLiteral("purple"), added});
            // A harder case for drawing: an emoji, markup characters in the name and "nope" as the
            // colour. It has to load without a QML warning.
            world.store->saveCustomHabit({QStringLiteral("custom_2"), QStringLiteral("🏃 Run <b>5k</b>"), QStringLiteral("nope"), added});
        });
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        saveScreen(s.scene->root.get(), QStringLiteral("habit-adding-%1").arg(look));
        EXPECT_TRUE(s.shown("habitAddingMyHabits"));
        EXPECT_FALSE(s.shown("habitAddingAllAdded"));
        EXPECT_FALSE(s.find("addCategory_prayers"));
        const QList<HabitCategoryDefinition> catalogue = builtInHabitCatalogue();
        // Protects the at(1) below, which takes the habit from the second category.
        ASSERT_GE(catalogue.size(), 2);
        const QString firstHabit = catalogue.at(1).habits.first().id;
        const QByteArray cardName = ("addHabit_" + firstHabit).toLatin1();
        ASSERT_TRUE(s.find(cardName.constData()));

        s.click(cardName.constData());
        // An added habit leaves the screen at once, and the store shows that it is now tracked.
        EXPECT_FALSE(s.find(cardName.constData()));
        EXPECT_TRUE(s.world.store->selectedHabit(firstHabit).has_value());
        s.click("addCustom_custom_1");
        EXPECT_FALSE(s.find("addCustom_custom_1"));
        // One for the catalogue habit and one for the custom habit; both ways of adding record the
        // same event.
        EXPECT_EQ(s.world.events(QStringLiteral("habit_added")).size(), 2);

        // The custom habit sheet over the screen: a name of spaces cannot be created; a name can.
        s.click("habitAddingCreate");
        QTest::qWait(250);
        ASSERT_TRUE(s.find("customHabitSheet"));
        EXPECT_EQ(s.world.events(QStringLiteral("habit_create_custom_sheet_opened")).size(), 1);
        QQuickItem* field = s.find("customHabitName");
        ASSERT_TRUE(field);
        // Without the focus, the typed keys would not reach the name field.
        field->forceActiveFocus();
        s.type("   ");
        EXPECT_FALSE(s.find("customHabitCreate")->property("isEnabled").toBool());
        // Return must not get round the disabled button: with only spaces typed, the sheet stays
        // open.
        QTest::keyClick(s.scene->root.get(), Qt::Key_Return);
        EXPECT_TRUE(s.find("customHabitSheet"));
        // The field now holds three spaces, "Quran" and one more space. The stored name is checked
        // below without them, so both ends are trimmed.
        s.type("Quran ");
        saveScreen(s.scene->root.get(), QStringLiteral("habit-custom-over-adding-%1").arg(look));
        EXPECT_TRUE(s.find("customHabitCreate")->property("isEnabled").toBool());
        // The click is aimed at the visible pill inside the button, looked up below that button
        // and not in the whole window.
        QQuickItem* create = KitScene::findItem(s.find("customHabitCreate"), QStringLiteral("mainCTAButtonPill"));
        ASSERT_TRUE(create);
        s.scene->click(create);
        QTest::qWait(250);
        EXPECT_FALSE(s.find("customHabitSheet"));
        const QList<CustomHabit> custom = s.world.store->customHabits();
        // The two from the setup and the new one. The checks that follow rely on the store listing
        // the newest last.
        ASSERT_EQ(custom.size(), 3);
        EXPECT_EQ(custom.last().name, QStringLiteral("Quran"));
        // It waits under "My Habits", untracked.
        EXPECT_TRUE(s.find(("addCustom_" + custom.last().habitId).toLatin1().constData()));
        EXPECT_FALSE(s.world.store->selectedHabit(custom.last().habitId));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, EverythingTrackedShowsTheAllAddedBlock)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // Tracks every catalogue habit and creates no custom one, so neither the categories nor
        // "My Habits" has anything to show. The flag is true for prayers only, as in trackPrayers.
        SheetScene s(look, "HabitAddingView { anchors.fill: parent }", QSize(720, 600), [](HabitSheetsWorld& world) {
            for (const auto& category : builtInHabitCatalogue())
                for (const auto& habit : category.habits)
                    world.store->saveSelectedHabit({habit.id, category.id, category.id == "prayers", added});
        });
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        saveScreen(s.scene->root.get(), QStringLiteral("habit-adding-all-added-%1").arg(look));
        EXPECT_TRUE(s.shown("habitAddingAllAdded"));
        EXPECT_FALSE(s.shown("habitAddingMyHabits"));
        // Recorded merely by showing the screen in this state, without a click.
        EXPECT_EQ(s.world.events(QStringLiteral("habit_all_habits_added")).size(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, CustomHabitSheetReportsARefusedSaveAndStaysOpen)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        SheetScene s(look, R"(
        CustomHabitSheet {
            objectName: "custom"
            anchors.fill: parent
            onClosed: Window.window.signals = Window.window.signals.concat(["closed"])
        })", QSize(380, 240));
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        saveScreen(s.scene->root.get(), QStringLiteral("habit-custom-sheet-%1").arg(look));
        EXPECT_FALSE(s.shown("customHabitError"));
        // Refused only after the sheet is open, so that the failure meets the save and not the
        // loading.
        ASSERT_TRUE(s.world.refuseWrites());
        s.find("customHabitName")->forceActiveFocus();
        s.type("Read");
        // Return in the field saves, just as the button would; here the store turns it down.
        QTest::keyClick(s.scene->root.get(), Qt::Key_Return);
        EXPECT_TRUE(s.shown("customHabitError"));
        saveScreen(s.scene->root.get(), QStringLiteral("habit-custom-sheet-refused-%1").arg(look));
        // No "closed" signal and no event: a failed save must not look like a finished one, and
        // the typed name is not lost.
        EXPECT_TRUE(s.signalsSeen().isEmpty());
        EXPECT_TRUE(s.world.events().isEmpty());
        // The close button and Escape close without storing.
        s.click("customHabitClose");
        QTest::keyClick(s.scene->root.get(), Qt::Key_Escape);
        // Two entries from one sheet, because this window only notes the signal and doesn't remove
        // the sheet. Each way of closing therefore shows up separately.
        EXPECT_EQ(s.signalsSeen(), (QStringList{"closed", "closed"}));
        EXPECT_TRUE(s.world.store->customHabits().isEmpty());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, HomeCardShowsTodaysCountsAndTaps)
{
    QmlWarningGuard guard;
    const struct {
        const char* name;
        // How many of the five prayers are done today.
        int done;
    } states[] = {{"none", 0}, {"some", 2}, {"all", 5}};
    for (const char* look : looks) {
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(look) + " " + state.name);
            SheetScene s(look, R"(
            Item {
                HomeHabitProgressCard {
                    objectName: "card"
                    x: 20; y: 20; width: 340; height: 200
                    onTapped: Window.window.signals = Window.window.signals.concat(["tapped"])
                }
            })", QSize(380, 240), [&](HabitSheetsWorld& world) {
                // The card reads today's counts when it loads, so the completions are written for
                // the 18th beforehand.
                trackPrayers(world);
                const QStringList ids{"fajr_prayer", "dhuhr_prayer", "asr_prayer", "maghrib_prayer", "ishaa_prayer"};
                for (int i = 0; i < state.done; ++i)
                    world.store->setCompletion(ids.at(i), QDate(2026, 3, 18), true);
            });
            ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
            QQuickItem* card = s.find("card");
            ASSERT_TRUE(card);
            // The real animation is timed in one look only, and only with something done: from 0
            // to 0 there is no value in between to observe.
            if (QByteArray(look) == "en" && state.done > 0) {
                // The ring counts up over 1.2 seconds from nothing.
                QTest::qWait(400);
                const double midway = card->property("animatedProgress").toDouble();
                EXPECT_GT(midway, 0.0);
                // With 2 of 5 done, the value after 400 ms must lie between 0 and 0.4. The further
                // 900 ms bring the total to 1300 ms, past the end of the animation.
                EXPECT_LT(midway, state.done / 5.0);
                QTest::qWait(900);
            } else {
                QObject* animation = s.scene->root->findChild<QObject*>(QStringLiteral("homeHabitRingAnimation"));
                ASSERT_TRUE(animation);
                // Jumps to the final value, which spares the other cases the wait and makes the
                // saved picture show a finished ring.
                QMetaObject::invokeMethod(animation, "complete");
            }
            saveScreen(s.scene->root.get(), QStringLiteral("habit-home-card-%1-%2").arg(QLatin1String(state.name), look));
            EXPECT_EQ(s.find("card")->property("completed").toInt(), state.done);
            EXPECT_EQ(s.find("card")->property("total").toInt(), 5);
            // Compared with a small tolerance, since the value comes out of an animation.
            EXPECT_NEAR(s.find("card")->property("animatedProgress").toDouble(), state.done / 5.0, 1e-6);
            // The arrow invites a first tap, so it goes as soon as one habit is done.
            EXPECT_EQ(s.shown("homeHabitArrow"), state.done == 0);
            if (QByteArray(look) == "en") {
                EXPECT_EQ(s.text("homeHabitCount"), QStringLiteral("%1 / 5").arg(state.done));
                // Each of the five habits is worth 20 percent: 2 done reads "2 / 5" and "40%".
                EXPECT_EQ(s.text("homeHabitPercent"), QStringLiteral("%1%").arg(state.done * 20));
            }
            s.click("card");
            EXPECT_EQ(s.signalsSeen(), QStringList{"tapped"});
            // The home screen records the tap; the card records nothing.
            EXPECT_TRUE(s.world.events().isEmpty());
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitSheetsScreens, EveryTextHasItsEnglishAndArabicEntry)
{
    // Each key has to match the text used in the screens and models character for character. A
    // text that is not listed is not checked here, so add new ones when a screen gains them.
    const char* const keys[] = {
        "Previous month", "Next month", "Select", "Close", "Done", "Mark what you completed with this prayer.",
        "More information", "Couldn't save this tick. Try again.", "Translation", "My Habits", "Create Custom Habit",
        "All habits added!", "You've added all available habits to your tracker.", "Couldn't add the habit. Try again.",
        "Habit name", "Create", "Couldn't save your habit. Try again.", "Daily Goals", "Ready to start your day?",
        "Tap to begin", "MashaAllah! All done!", "Perfect day! ⭐", "Almost there!", "Just a little more! 🏆",
        "You're doing great today!", "Keep it up! 🔥", "Making progress!", "You're building momentum! 🌟",
        "Good start!", "Keep going! 💪"};
    QStringList list;
    // Some keys hold emoji, so they are read as UTF-8 like the texts they are compared with.
    for (const char* key : keys)
        list << QString::fromUtf8(key);
    EXPECT_EQ(missingEnglishOrArabic(list), QStringList());
}
