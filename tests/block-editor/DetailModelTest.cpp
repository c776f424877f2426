/*
 * Drives the model behind the detail screen of a block through a test world that supplies the
 * clock, schedule store, locale, roles, PIN gate and analytics. A test adds schedules, gives the
 * model an id and reads its texts and phase; shown models are updated by one tick of the shared
 * context, hidden ones when they are refreshed or given another id. The actions are checked as a
 * chain: edit and stop first pass the strict, role and PIN checks, and confirmStop repeats the
 * refusals before anything is removed. The world has to be declared before the models, which hold
 * a pointer to its context.
 */
#include "block-editor/BlockEditorWorld.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

// Keeps one entry for a day, with "-" where the state does not match, so the position tells which
// day is meant; the letter T alone could be Tuesday or Thursday.
QStringList letters(const QVariantList& days, bool selected)
{
    QStringList out;
    for (const QVariant& day : days)
        out << (day.toMap().value("selected").toBool() == selected ? day.toMap().value("letter").toString() : "-");
    return out;
}

} // namespace

TEST(DetailModel, PhasesAndTextsMoveWithTheSharedTick)
{
    DetailWorld w;
    // Offsets are minutes from the world's start, 9:00: this session began at 8:50 and ends at
    // 9:20.
    w.add(w.instant("run", -10, 20));
    ActiveSessionDetailModel model(&w.context);
    model.setScheduleId("run");
    // A shown model takes part in the shared tick; that is why the texts below move with the clock
    // and no refresh is called.
    model.setShown(true);

    EXPECT_EQ(model.kind(), "instant");
    EXPECT_EQ(model.headerSymbol(), "bolt.fill");
    EXPECT_EQ(model.name(), "Deep work");
    EXPECT_EQ(model.phase(), "running");
    EXPECT_EQ(model.statusText(), "20m left");
    // 10 of 30 minutes have passed. The value is a division, so it is compared with a tolerance.
    EXPECT_NEAR(model.progress(), 1.0 / 3, 1e-9);
    EXPECT_FALSE(model.isDimmed());
    // The locale's time format may put a narrow no-break space before AM; it is swapped for a
    // plain one so that the expected text can be typed normally.
    EXPECT_EQ(model.startText().replace(QChar(0x202f), ' '), "8:50 AM");
    EXPECT_EQ(model.endText().replace(QChar(0x202f), ' '), "9:20 AM");
    // A one-off session repeats on no day, so there is no row of letters to show.
    EXPECT_TRUE(model.dayLetters().isEmpty());
    EXPECT_EQ(model.stopTitle(), "Stop Session");
    EXPECT_EQ(model.stopSymbol(), "stop.fill");
    // Only installed applications show and count; by bundle identifier.
    EXPECT_TRUE(model.showsTargets());
    EXPECT_EQ(model.targetsSummary(), "2 apps");
    ASSERT_EQ(model.targetIcons().size(), 2);
    EXPECT_EQ(model.targetIcons()[0].toMap().value("name"), "Chat");

    w.t.clock().advance(1s);
    EXPECT_EQ(model.statusText(), "19m 59s left");
    // Together with the second above this is one second past the end, at 9:20:01. The progress
    // stays at exactly 1 and does not run beyond it.
    w.t.clock().advance(20min);
    EXPECT_EQ(model.phase(), "ended");
    EXPECT_EQ(model.statusText(), "Session ended");
    EXPECT_EQ(model.progress(), 1);
    // An ended session keeps its full colours; the upcoming one in the next test is dimmed.
    EXPECT_FALSE(model.isDimmed());
}

// The model is not shown here, so no tick reaches it. A change of the world's locale therefore
// needs a refresh before the texts are read.
TEST(DetailModel, UpcomingOnALaterDayAlwaysAndDailyInTheLocalesClock)
{
    DetailWorld w;
    w.add(w.instant("later", 25 * 60, 26 * 60)); // Tuesday 10:00 to 11:00
    w.add(w.always("always"));
    w.add(w.daily("daily"));
    ActiveSessionDetailModel model(&w.context);

    model.setScheduleId("later");
    EXPECT_EQ(model.phase(), "upcoming");
    EXPECT_TRUE(model.isDimmed());
    EXPECT_EQ(model.progress(), 0);
    EXPECT_EQ(model.statusText().replace(QChar(0x202f), ' '), "Starts Tue 10:00 AM");
    // A 24-hour locale shows a 24-hour clock; Arabic its own digits.
    w.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    model.refresh();
    EXPECT_EQ(model.startText(), "Tue 10:00");
    w.locale = QLocale(QLocale::Arabic, QLocale::Egypt);
    model.refresh();
    // Looks for the time inside the text, because a day name stands beside it.
    EXPECT_TRUE(model.startText().contains(QString::fromUtf8("١٠:٠٠"))) << model.startText().toStdString();
    // A session starting today shows no day; one further than a week shows its date.
    w.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(sessionDetailTimeText(w.at(60), w.at(0).date(), QTimeZone::utc(), w.locale, true), "10:00");
    // Nine days ahead a weekday name could mean an earlier week, so the full date takes its place.
    EXPECT_EQ(sessionDetailTimeText(w.at(9 * 24 * 60), w.at(0).date(), QTimeZone::utc(), w.locale, true),
              "14/01/2026 09:00");

    // The same model is pointed at another schedule, and the texts and phase of the previous one
    // must not linger.
    model.setScheduleId("always");
    EXPECT_EQ(model.headerSymbol(), "nosign");
    EXPECT_EQ(model.name(), "Always Block");
    EXPECT_EQ(model.phase(), "always");
    EXPECT_EQ(model.statusText(), "Always on");
    // A block without an end has nothing to count down, so its bar is full and no times are shown.
    EXPECT_EQ(model.progress(), 1);
    EXPECT_FALSE(model.showsTimes());
    EXPECT_EQ(model.stopTitle(), "Delete Block");
    EXPECT_EQ(model.confirmationMessage(), "Are you sure you want to delete the always block schedule?");

    model.setScheduleId("daily");
    w.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    model.refresh();
    EXPECT_EQ(model.headerSymbol(), "calendar");
    // The clock stands at 9:00 and the daily block began at 8:00, so it is running although it was
    // never started by hand.
    EXPECT_EQ(model.phase(), "running");
    EXPECT_TRUE(model.showsTimes());
    EXPECT_EQ(model.startText().replace(QChar(0x202f), ' '), "8:00 AM"); // no day for a daily schedule
    // The row begins with Sunday; Monday to Friday are selected and the two ends are not.
    EXPECT_EQ(letters(model.dayLetters(), true), QStringList({"-", "M", "T", "W", "T", "F", "-"}));
    EXPECT_EQ(model.stopTitle(), "Delete Schedule");
    EXPECT_EQ(model.stopSymbol(), "trash.fill");
}

// Two models share one context. The timer has to run while at least one of them is shown and to
// stop with the last.
TEST(DetailModel, OneTimerForEveryOpenScreenAndLeavingWhenTheSessionGoes)
{
    DetailWorld w;
    w.add(w.instant("a", -10, 20));
    ActiveSessionDetailModel first(&w.context);
    ActiveSessionDetailModel second(&w.context);
    first.setScheduleId("a");
    second.setScheduleId("a");
    // Watches the first model, and is connected before it is shown so that no early signal is
    // missed.
    QSignalSpy leaving(&first, &ActiveSessionDetailModel::dismissRequested);
    first.setShown(true);
    second.setShown(true);
    EXPECT_EQ(w.t.clock().activeTimerCount(), 1);

    // Deleted elsewhere: the next tick leaves.
    w.control.stopSession("a", w.store);
    // Removing the session from outside sends nothing to the model by itself; it finds the session
    // gone when it next looks, on the tick.
    EXPECT_EQ(leaving.count(), 0);
    w.t.clock().advance(1s);
    EXPECT_EQ(leaving.count(), 1);
    EXPECT_FALSE(first.exists());

    first.setShown(false);
    // Hiding one screen must not stop the clock for the other, even when the session of both is
    // gone.
    EXPECT_TRUE(w.context.isTicking());
    second.setShown(false);
    EXPECT_FALSE(w.context.isTicking());
    EXPECT_EQ(w.t.clock().activeTimerCount(), 0);
}

TEST(DetailModel, StrictSessionsAreRefusedInTheWritePathAndTheRefusalRecorded)
{
    DetailWorld w;
    w.add(w.instant("strict", -10, 20, true));
    // Drops whatever was recorded while the session was set up, so that the counts below start
    // from nothing.
    w.t->analytics().clear();
    ActiveSessionDetailModel model(&w.context);
    model.setScheduleId("strict");
    EXPECT_TRUE(model.isStrict());

    EXPECT_FALSE(model.edit());
    EXPECT_FALSE(model.showEdit());
    EXPECT_TRUE(model.showStrictLockedAlert());
    // The alert stays up until it is dismissed, so it is lowered here before the next action is
    // tried.
    model.setShowStrictLockedAlert(false);
    EXPECT_FALSE(model.stop());
    EXPECT_FALSE(model.showStopConfirmation());
    // Even a confirmation reached some other way does not stop it, and the screen stays.
    QSignalSpy leaving(&model, &ActiveSessionDetailModel::dismissRequested);
    EXPECT_FALSE(model.confirmStop());
    EXPECT_EQ(leaving.count(), 0);
    EXPECT_TRUE(w.stored("strict"));
    // The refused edit, stop and confirmation leave no event behind; the record is made by the
    // press on the locked control below.
    EXPECT_TRUE(w.t->analytics().events().isEmpty());

    // Lowered again, so that the next check shows that pressLocked itself raises the alert.
    model.setShowStrictLockedAlert(false);
    model.pressLocked();
    EXPECT_TRUE(model.showStrictLockedAlert());
    // Must hold before the first event is read by index.
    ASSERT_EQ(w.t->analytics().events().size(), 1);
    EXPECT_EQ(w.t->analytics().events()[0].name, "strict_mode_stop_blocked");
    EXPECT_EQ(w.t->analytics().events()[0].properties,
              (QVariantMap{{"block_type", "instant"}, {"schedule_id", "strict"}}));
    EXPECT_EQ(model.strictAlertTitle(), "Session Locked");
}

// One session goes through several roles in turn, so what an earlier part leaves open, such as the
// editor, is closed before the next begins.
TEST(DetailModel, RolesAndThePinGateTheActions)
{
    DetailWorld w;
    w.add(w.instant("plain", -10, 20));
    ActiveSessionDetailModel model(&w.context);
    model.setScheduleId("plain");

    // A child's Mac without a parent unlock asks for the parent and opens nothing.
    w.become(DeviceRole::familyChild);
    EXPECT_TRUE(model.parentLocked());
    EXPECT_FALSE(model.edit());
    EXPECT_FALSE(model.stop());
    // The confirmation checks the lock too and does not rely on stop having refused before it.
    EXPECT_FALSE(model.confirmStop());
    EXPECT_TRUE(model.askingParent());
    EXPECT_FALSE(model.showEdit() || model.showStopConfirmation());
    EXPECT_TRUE(w.stored("plain"));
    // The parent's unlock both lifts the lock and ends the question; the refused actions are not
    // carried out afterwards and have to be asked for again.
    w.unlock.adopt(QStringLiteral("parent-token"), 900);
    EXPECT_FALSE(model.parentLocked());
    EXPECT_FALSE(model.askingParent());

    // An organisation's Mac: disabled and refused.
    w.become(DeviceRole::fleet);
    EXPECT_TRUE(model.actionsDisabled());
    EXPECT_FALSE(model.stop());
    w.become(DeviceRole::personal);
    EXPECT_FALSE(model.actionsDisabled());

    // Without a PIN the editor opens at once; with one it waits for the right PIN.
    EXPECT_TRUE(model.edit());
    EXPECT_TRUE(model.showEdit());
    // Closes the editor, so that the PIN part begins with nothing open.
    model.setShowEdit(false);
    ASSERT_TRUE(w.pins.setPin(QStringLiteral("12345")));
    // True means that the request was taken up, not that the confirmation is open: the gate is
    // asking, and the confirmation waits for it.
    EXPECT_TRUE(model.stop());
    EXPECT_TRUE(w.gate.isAsking());
    EXPECT_FALSE(model.showStopConfirmation());
    // A wrong PIN keeps the waiting stop, so the right one can follow without pressing stop again.
    EXPECT_FALSE(w.gate.submit(QStringLiteral("11111")));
    EXPECT_FALSE(model.showStopConfirmation());
    EXPECT_TRUE(w.gate.submit(QStringLiteral("12345")));
    EXPECT_TRUE(model.showStopConfirmation());

    QSignalSpy leaving(&model, &ActiveSessionDetailModel::dismissRequested);
    EXPECT_TRUE(model.confirmStop());
    EXPECT_FALSE(model.showStopConfirmation());
    // Stopping from this screen leaves it at once, without waiting for a tick as a deletion
    // elsewhere does.
    EXPECT_EQ(leaving.count(), 1);
    EXPECT_FALSE(w.stored("plain"));
    EXPECT_EQ(w.t->analytics().events().last().name, "block_stopped");
}
