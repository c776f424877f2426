/*
 * Exercises the sheet models with which a parent blocks an app at once, puts it on a schedule or
 * caps its daily use. The quick-block cases build a model through quickBlockSheet, drive it by its
 * setters, its pane and its draft, call confirm, and read from a Reported what the two callbacks
 * received. The schedule cases check how a draft turns into a BlockSchedule. The usage limit cases
 * check which minutes the add and edit sheets offer, which they turn down and what they hand on.
 */
#include "block-editor/AppSelectorSheet.h"
#include "block-editor/ScheduleDraft.h"
#include "block-editor/UsageLimitSheets.h"

#include "ui-kit/UiKitTestSupport.h"

#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The order matters, since the expected package lists below follow it. The chess app has no name,
// so its package must stand in, and the last name is the one that holds a space, which the search
// for a single space relies on.
const QList<InstalledApp> childApps{
    {"com.whatsapp", "WhatsApp", false},
    {"com.google.android.youtube", "YouTube", false},
    {"org.example.chess", "", false},
    {"com.example.notes", "Notes <b>", false},
};

// One result of the quick-block sheet, as its callbacks report it.
struct Reported {
    // Counted by both callbacks, so a value of 1 shows that one of them ran, once, and the other
    // did not run.
    int calls = 0;
    QString package;
    // Stays empty when the schedule callback ran, as that one carries no mode.
    std::optional<BlockingMode> mode;
    // Empty both for a schedule and for a block without an end, so read it together with mode.
    std::optional<int> minutes;
    std::optional<BlockSchedule> schedule;
};

// The callbacks keep a reference to reported, so it must outlive the sheet; the tests declare it
// first for that reason. The blocked set holds package names to leave out of the pane.
std::unique_ptr<AppSelectorSheetModel> quickBlockSheet(Reported& reported, QSet<QString> blocked = {})
{
    return std::make_unique<AppSelectorSheetModel>(
        QStringLiteral("Block Apps"), childApps, blocked,
        [&reported](const InstalledApp& app, BlockingMode mode, std::optional<int> minutes) {
            ++reported.calls;
            reported.package = app.packageName;
            reported.mode = mode;
            reported.minutes = minutes;
        },
        [&reported](const InstalledApp& app, const BlockSchedule& schedule) {
            ++reported.calls;
            reported.package = app.packageName;
            reported.schedule = schedule;
        });
}

// Keeps the order of the list, so comparing the result checks the order as well as the members.
QStringList packages(const QList<InstalledApp>& apps)
{
    QStringList names;
    for (const InstalledApp& app : apps)
        names << app.packageName;
    return names;
}

} // namespace

TEST(ParentSheetsSchedule, StoredTimesStayAsciiWhileShownTimesFollowTheUsersLanguage)
{
    KitTestEnvironment kit;
    kit.language->setSelectedLanguage(QStringLiteral("ar"));
    // Stops the test if the language did not take hold: with Latin digits in force, the checks on
    // shown times would fail for the wrong reason.
    ASSERT_EQ(QLocale().language(), QLocale::Arabic);

    // Covers a plain time, a minute below ten that needs its leading zero, and an end at midnight,
    // which is written 00:00 and not 24:00.
    const struct {
        QTime start, end;
        const char* startText;
        const char* endText;
    } cases[] = {
        {QTime(7, 30), QTime(21, 30), "07:30", "21:30"},
        {QTime(7, 5), QTime(0, 0), "07:05", "00:00"},
        {QTime(22, 0), QTime(6, 0), "22:00", "06:00"}, // overnight, passed on unchanged
    };
    for (const auto& c : cases) {
        ScheduleDraft draft;
        draft.start = c.start;
        draft.end = c.end;
        const BlockSchedule schedule = draft.toBlockSchedule();
        EXPECT_EQ(schedule.startTime, QString::fromLatin1(c.startText));
        EXPECT_EQ(schedule.endTime, QString::fromLatin1(c.endText));
        // The child's side reads the text back to the same time.
        EXPECT_EQ(QTime::fromString(*schedule.startTime, QStringLiteral("HH:mm")), c.start);
        // What the parent sees is written in Arabic digits.
        EXPECT_NE(scheduleShownTime(c.start), QString::fromLatin1(c.startText));
        // The Arabic-Indic digits follow each other from U+0660, so the last digit of the minute
        // is found by adding it: 07:05 gives 5 and U+0665, 07:30 gives 0 and U+0660.
        EXPECT_TRUE(scheduleShownTime(c.start).contains(QChar(0x0660 + c.start.minute() % 10)))
            << scheduleShownTime(c.start).toStdString();
    }

    ScheduleDraftModel model;
    EXPECT_EQ(model.startText(), scheduleShownTime(QTime(9, 0)));
    // A single-digit minute is padded to two, with the zero in Arabic digits too.
    EXPECT_EQ(model.minuteText(5), QString(QChar(0x0660)) + QChar(0x0665));
}

TEST(ParentSheetsSchedule, DraftDefaultsQuickSelectionsAndConversion)
{
    ScheduleDraftModel model;
    QSignalSpy changes(&model, &ScheduleDraftModel::draftChanged);
    EXPECT_EQ(model.draft().start, QTime(9, 0));
    EXPECT_EQ(model.draft().end, QTime(17, 0));
    // Monday to Friday, the indexes 1 to 5, are chosen from the start; index 0 is Sunday and 6 is
    // Saturday.
    EXPECT_TRUE(model.weekdays());
    EXPECT_FALSE(model.allDays());

    for (int day : {0, 6}) // Sunday and Saturday join the week
        model.toggleDay(day);
    EXPECT_TRUE(model.allDays());
    model.toggleDay(3);
    EXPECT_FALSE(model.allDays());
    // Goes back to the working days first, so that any of them left over after selectWeekends
    // would show in dayIndexes.
    model.selectWeekdays();
    model.selectWeekends(); // replaces, not adds
    EXPECT_TRUE(model.weekends());
    EXPECT_EQ(model.dayIndexes(), (QVariantList{0, 6}));

    // Chosen Saturday first, handed on Sunday first.
    model.selectWeekdays();
    // Monday to Friday are on when the loop begins, so toggling 1 to 5 clears them, and then 6 and
    // 0 are added in that order.
    for (int day : {1, 2, 3, 4, 5, 6, 0})
        model.toggleDay(day);
    EXPECT_EQ(model.draft().toBlockSchedule().daysOfWeek, (QList<DayOfWeek>{DayOfWeek::sunday, DayOfWeek::saturday}));
    model.toggleDay(0);
    model.toggleDay(6);
    EXPECT_FALSE(model.hasDays());
    // An empty choice converts to an empty day list; the conversion itself neither refuses it nor
    // fills in a default.
    EXPECT_TRUE(model.draft().toBlockSchedule().daysOfWeek.isEmpty());
    // A lower bound, not an exact count: twelve toggles and three selections have changed the days
    // by now.
    EXPECT_GE(changes.count(), 10);

    // Spaces and tabs alone count as blank and give the default name, but a line break alone does
    // not. Other names are kept as typed, so the space before Homework is not trimmed.
    const struct {
        const char* name;
        const char* stored;
    } names[] = {{"", "Schedule"},     {" ", "Schedule"},  {" \t ", "Schedule"},
                 {"\n", "\n"},       {" Homework", " Homework"}, {"Homework", "Homework"}};
    for (const auto& n : names) {
        ScheduleDraft draft;
        draft.name = QString::fromUtf8(n.name);
        const BlockSchedule schedule = draft.toBlockSchedule();
        EXPECT_EQ(schedule.name, QString::fromUtf8(n.stored));
        EXPECT_TRUE(schedule.isEnabled);
    }
}

TEST(ParentSheetsQuickBlock, ReportsEachModeThroughItsOneCallback)
{
    // The duration is set in every row but should come back in the quick ones alone: the always
    // row sets 60 and expects no minutes, and the schedule row expects neither mode nor minutes.
    const struct {
        BlockingModeSelection mode;
        int duration;
        std::optional<BlockingMode> reportedMode;
        std::optional<int> minutes;
        const char* title;
    } cases[] = {
        {BlockingModeSelection::quick, 60, BlockingMode::quick, 60, "Quick Block for 1 hour"},
        {BlockingModeSelection::quick, 10080, BlockingMode::quick, 10080, "Quick Block for 1 week"},
        {BlockingModeSelection::always, 60, BlockingMode::always, std::nullopt, "Always Block"},
        {BlockingModeSelection::schedule, 60, std::nullopt, std::nullopt, "Schedule Block"},
    };
    for (const auto& c : cases) {
        Reported reported;
        auto sheet = quickBlockSheet(reported);
        sheet->setBlockingMode(c.mode);
        sheet->setSelectedDurationMinutes(c.duration);
        EXPECT_EQ(sheet->confirmTitle(), QString::fromLatin1(c.title));
        EXPECT_FALSE(sheet->confirm()) << "no app chosen";
        // The draft is filled in for all modes, so the rows that are not schedules also show that
        // a finished draft is not reported by mistake.
        sheet->draft()->setName(QStringLiteral("Bedtime"));
        sheet->draft()->setStart(21, 30);
        sheet->draft()->setEnd(7, 0);
        sheet->pane()->toggle(QStringLiteral("com.whatsapp"));

        ASSERT_TRUE(sheet->confirm()) << c.title;
        // Also covers the confirm refused above: had it reached a callback, the count would be 2.
        EXPECT_EQ(reported.calls, 1);
        EXPECT_EQ(reported.package, QStringLiteral("com.whatsapp"));
        EXPECT_EQ(reported.mode, c.reportedMode);
        EXPECT_EQ(reported.minutes, c.minutes);
        if (c.mode == BlockingModeSelection::schedule) {
            // The days are the draft's default, as the test does not touch them. The end lies
            // before the start, which is accepted as a block running overnight.
            const BlockSchedule expected{QStringLiteral("Bedtime"), QStringLiteral("21:30"), QStringLiteral("07:00"),
                                         {DayOfWeek::monday, DayOfWeek::tuesday, DayOfWeek::wednesday,
                                          DayOfWeek::thursday, DayOfWeek::friday},
                                         true};
            EXPECT_EQ(reported.schedule, expected);
        } else {
            EXPECT_FALSE(reported.schedule);
        }
    }
}

TEST(ParentSheetsQuickBlock, RefusesASchedulesEqualTimesOrNoDay)
{
    // Each row breaks one rule: 8:15 to 8:15 with the days left alone, or a good span from 9:00 to
    // 17:00 with the days cleared.
    const struct {
        const char* why;
        const char* name;
        QTime start, end;
        bool noDays;
    } refused[] = {
        {"start equals end", "Study", QTime(8, 15), QTime(8, 15), false},
        {"no day", "Study", QTime(9, 0), QTime(17, 0), true},
    };
    for (const auto& r : refused) {
        Reported reported;
        auto sheet = quickBlockSheet(reported);
        sheet->setBlockingMode(BlockingModeSelection::schedule);
        sheet->pane()->toggle(QStringLiteral("com.whatsapp"));
        ScheduleDraft draft;
        draft.name = QString::fromUtf8(r.name);
        draft.start = r.start;
        draft.end = r.end;
        if (r.noDays)
            draft.days.clear();
        sheet->draft()->setDraft(draft);
        // Both are checked because confirm must hold the rule itself and not lean on a caller that
        // asked canConfirm first.
        EXPECT_FALSE(sheet->canConfirm()) << r.why;
        EXPECT_FALSE(sheet->confirm()) << r.why;
        EXPECT_EQ(reported.calls, 0) << r.why;

        // The same draft blocks at once in the other modes.
        sheet->setBlockingMode(BlockingModeSelection::always);
        // Only the mode has changed since the refusal, so the app is still chosen and the draft
        // still unusable; the time and day rules bind in schedule mode alone.
        EXPECT_TRUE(sheet->confirm()) << r.why;
    }
}

// A blank name is the block editor's rule too: not refused, handed on as the default name.
TEST(ParentSheetsQuickBlock, ConfirmsABlankNamedScheduleUnderTheDefaultName)
{
    for (const char* name : {"", " \t "}) {
        Reported reported;
        auto sheet = quickBlockSheet(reported);
        sheet->setBlockingMode(BlockingModeSelection::schedule);
        sheet->pane()->toggle(QStringLiteral("com.whatsapp"));
        // Times and days keep their defaults, so the name is the only unusual part of this draft.
        sheet->draft()->setName(QString::fromUtf8(name));
        EXPECT_TRUE(sheet->canConfirm()) << '"' << name << '"';
        ASSERT_TRUE(sheet->confirm()) << '"' << name << '"';
        ASSERT_TRUE(reported.schedule);
        EXPECT_EQ(reported.schedule->name, QStringLiteral("Schedule"));
    }
}

TEST(ParentSheetsQuickBlock, ModeAndDurationReadOnlyTheirExactValues)
{
    EXPECT_EQ(blockingModeSelectionFromRawValue("Schedule"), BlockingModeSelection::schedule);
    // The text must match to the letter; a near miss gives an empty result and not some fallback
    // mode.
    EXPECT_FALSE(blockingModeSelectionFromRawValue("quick"));
    for (int minutes : {45, 0, -15})
        EXPECT_FALSE(quickBlockDurationFromMinutes(minutes)) << minutes;
    // 10080 is 7 days of 24 hours of 60 minutes.
    EXPECT_EQ(quickBlockDurationFromMinutes(10080), QuickBlockDuration::oneWeek);
}

TEST(ParentSheetsPane, OffersUnblockedAppsAndSearchesNamesThenPackages)
{
    Reported reported;
    // The second entry differs from the installed package in case only, and the app is still
    // offered: blocked packages are compared case by case, unlike the search.
    auto sheet = quickBlockSheet(reported, {QStringLiteral("com.whatsapp"), QStringLiteral("COM.EXAMPLE.NOTES")});
    AppPickerPaneModel& pane = *sheet->pane();
    EXPECT_EQ(packages(pane.apps()),
              (QStringList{"com.google.android.youtube", "org.example.chess", "com.example.notes"}));

    const struct {
        const char* search;
        QStringList listed;
    } cases[] = {
        {"", {"com.google.android.youtube", "org.example.chess", "com.example.notes"}},
        {"TUBE", {"com.google.android.youtube"}},
        {"org.example", {"org.example.chess"}}, // a package prefix finds an app whose name does not hold it
        {"com.", {"com.google.android.youtube", "com.example.notes"}},
        {"whats", {}},                          // blocked, whatever the search
        {" ", {"com.example.notes"}},           // used as typed
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        pane.setSearchText(QString::fromUtf8(c.search));
        EXPECT_EQ(packages(pane.filteredApps()), c.listed) << c.search;
    }

    // The choice outlives the search; a second tap clears it; a nameless app shows its package.
    pane.setSearchText("chess");
    pane.toggle("org.example.chess");
    pane.setSearchText("zzz");
    EXPECT_EQ(pane.selectedName(), QStringLiteral("org.example.chess"));
    pane.setSearchText("");
    // With the search cleared all three offered apps are listed again, so index 1 is the chess
    // app.
    const QVariantMap chess = pane.rows()[1].toMap();
    EXPECT_TRUE(chess["selected"].toBool());
    // Taken from the package, as there is no name, and put in upper case.
    EXPECT_EQ(chess["initial"].toString(), QStringLiteral("O"));
    EXPECT_TRUE(pane.rows().last().toMap()["last"].toBool());
    EXPECT_FALSE(pane.rows().first().toMap()["last"].toBool());
    pane.toggle("org.example.chess");
    EXPECT_FALSE(pane.hasSelection());
}

TEST(ParentSheetsUsageLimit, ALimitOutsideTheTableIsOfferedAndKeptWhenUntouched)
{
    // The table holds 8 choices. A current limit outside it adds a ninth chip, while 0 adds none
    // and preselects 60. Hours are rounded to one decimal: 100 minutes is 1.67 hours and shows as
    // 1.7h, 125 is 2.08 and shows as 2.1h.
    const struct {
        int current;
        int preselected;
        const char* shortText;
        int chips;
    } cases[] = {
        {90, 90, "1.5h", 9}, {120, 120, "2h", 8}, {30, 30, "30m", 8}, {100, 100, "1.7h", 9},
        {125, 125, "2.1h", 9}, {45, 45, "45m", 9}, {600, 600, "10h", 9}, {0, 60, "0m", 8},
    };
    for (const auto& c : cases) {
        std::optional<int> updated;
        int removed = 0;
        EditUsageLimitSheetModel sheet(
            "YouTube", "com.google.android.youtube", c.current, [&](int minutes) { updated = minutes; },
            [&] { ++removed; });
        EXPECT_EQ(sheet.selectedMinutes(), c.preselected) << c.current;
        EXPECT_EQ(sheet.currentLimitText(), QString::fromLatin1(c.shortText));
        const QVariantList choices = sheet.choices();
        ASSERT_EQ(choices.size(), c.chips) << c.current;
        // Strictly rising minutes show that an added chip sits in its sorted place and repeats no
        // other.
        for (int i = 1; i < choices.size(); ++i)
            EXPECT_LT(choices[i - 1].toMap()["minutes"].toInt(), choices[i].toMap()["minutes"].toInt());

        sheet.update(); // untouched: nothing is lowered
        // For a current limit of 0 this means that an untouched sheet reports the preselected 60.
        EXPECT_EQ(updated, c.preselected) << c.current;
        EXPECT_EQ(removed, 0);
    }

    // A changed choice is reported; minutes that are no choice are not taken.
    std::optional<int> updated;
    EditUsageLimitSheetModel sheet("YouTube", "com.google.android.youtube", 90, [&](int m) { updated = m; }, {});
    // 100 is neither in the table nor the current limit, so the selection stays at 90; the table's
    // 480 is accepted next.
    sheet.setSelectedMinutes(100);
    EXPECT_EQ(sheet.selectedMinutes(), 90);
    sheet.setSelectedMinutes(480);
    sheet.update();
    EXPECT_EQ(updated, 480);
}

TEST(ParentSheetsUsageLimit, AddSheetOffersAppsWithoutALimitAndReportsTheChosenMinutes)
{
    std::optional<std::pair<QString, int>> set;
    // The set names the apps that already have a limit, and the pane leaves them out.
    UsageLimitSheetModel sheet(childApps, {"com.whatsapp"},
                               [&](const InstalledApp& app, int minutes) { set = {app.packageName, minutes}; });
    EXPECT_EQ(packages(sheet.pane()->apps()),
              (QStringList{"com.google.android.youtube", "org.example.chess", "com.example.notes"}));
    EXPECT_EQ(packages(UsageLimitSheetModel::offeredApps(childApps, {})), packages(childApps));
    EXPECT_EQ(sheet.buttonTitle(), QStringLiteral("Set 1 hour/day limit"));
    // Refused because no app is chosen yet, although the minutes are preset to 60.
    EXPECT_FALSE(sheet.setLimit());

    sheet.pane()->toggle("org.example.chess");
    // The edit sheet above offers 90 as its current limit; this sheet has no current limit, so it
    // keeps to the table.
    sheet.setSelectedMinutes(90); // not a choice
    sheet.setSelectedMinutes(480);
    EXPECT_EQ(sheet.buttonTitle(), QStringLiteral("Set 8 hours/day limit"));
    EXPECT_TRUE(sheet.setLimit());
    EXPECT_EQ(set, (std::pair<QString, int>{"org.example.chess", 480}));
}
