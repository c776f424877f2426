/*
 * Loads one QML window that holds the editor's controls and drives it with real clicks and key
 * presses. The window stands in for the owner of the data: a control shows a window property,
 * reports an edit through a signal, and the handler writes the property back, so the tests mostly
 * read the window to see whether an edit made the whole round trip. The fixture fixes the time
 * zone and fails a test that leaves QML warnings behind. A kit environment has to exist before the
 * scene is loaded, because it selects the language that the scene starts in.
 */
#include "block-editor/EditorControls.h"

#include "BlockEditorTestHelpers.h"

#include "support/QmlWarningGuard.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQmlProperty>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Every control of the editor in one window, each bound to a value of the window that its edits write
// back, as a sheet binds them to its model.
const char* const gallery = R"(
import QtQuick.Layouts
import VeskRuzav.BlockEditor
Window {
    id: win
    width: 700; height: 980; visible: true
    color: Theme.palette(win.contentItem).appBackground
    property string colorScheme: "light"
    property string name: "Evening focus"
    property int minutes: 150
    property date start: new Date(Date.UTC(2024, 5, 3, 7, 30)) // 09:30 in Berlin
    property var days: [2, 3, 4, 5, 6]
    property bool strict: false
    property bool saveEnabled: false
    property var summary: undefined
    property int saves: 0
    property int closes: 0
    property int picks: 0
    property int steps: 0
    AppLanguageModifier {
        anchors.fill: parent
        ColumnLayout {
            anchors.fill: parent
            spacing: 12
            SheetHeader {
                objectName: "header"
                Layout.fillWidth: true
                name: win.name
                prompt: qsTrId("Name this block")
                onNameEdited: (n) => win.name = n
                onClose: win.closes++
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32; Layout.rightMargin: 32
                spacing: 12
                PickerRow {
                    objectName: "pickerRow"
                    Layout.fillWidth: true
                    icon: "app"; title: "Apps"; summary: win.summary
                    onAction: win.picks++
                    StepButton { objectName: "step"; icon: "plus"; label: "More"; small: true; onAction: win.steps++ }
                }
                MinutesCard {
                    objectName: "minutesCard"
                    Layout.fillWidth: true
                    minutes: win.minutes
                    chips: [15, 30, 60, 120]
                    caption: "Ends when the time is up"
                    onMinutesEdited: (m) => win.minutes = m
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    TimeTile {
                        objectName: "startTile"
                        Layout.fillWidth: true
                        title: "Starts"; date: win.start
                        onDateEdited: (d) => win.start = d
                    }
                    TimeTile { Layout.fillWidth: true; title: "Ends"; date: new Date(Date.UTC(2024, 5, 3, 15, 5)) }
                }
                DaysPicker {
                    objectName: "daysPicker"
                    Layout.fillWidth: true
                    days: win.days
                    onDaysEdited: (d) => win.days = d
                }
                StrictRow {
                    objectName: "strictRow"
                    Layout.fillWidth: true
                    isOn: win.strict
                    detail: "Can't be stopped until it ends"
                    onIsOnEdited: (on) => win.strict = on
                }
                Item {
                    objectName: "selectedCard"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 40
                    SelectableCardBackground { objectName: "selectedBackground"; anchors.fill: parent; isSelected: true }
                }
                SelectionOutline { objectName: "plainOutline"; isSelected: false; width: 10; height: 10 }
            }
            Item { Layout.fillHeight: true }
            SheetFooter {
                objectName: "footer"
                Layout.fillWidth: true
                head: "Evening focus · 2h 30m"
                detail: "3 apps · Weekdays"
                SaveButton {
                    objectName: "save"; label: "Save"; isEnabled: win.saveEnabled
                    onAction: win.saves++
                }
            }
        }
    }
}
)";

// The picture lands beside the test binary and its path is printed, so that it can be looked at by
// hand. A failed ASSERT here returns from this helper alone; the calling test is marked as failed
// but goes on with its next look.
void saveGalleryPng(QQuickWindow* window, const QString& name)
{
    // Runs the event loop for a moment, so that pending layout and painting can finish before the
    // window is grabbed.
    QTest::qWait(50);
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(window->grabWindow().save(path));
    std::cout << "Editor controls: " << path.toStdString() << std::endl;
}

// The text of the first text field under `item`.
QQuickItem* input(QQuickItem* item)
{
    // A null item gives null back, which lets a lookup be passed straight in without a check of
    // its own.
    return item ? KitScene::findItem(item, QStringLiteral("unitFieldInput")) : nullptr;
}

// Sends the keys to the window rather than to an item, so they reach whatever holds the focus at
// that moment. Plain chars limit it to simple characters; keys such as End are sent separately.
void typeKeys(KitScene& scene, const char* keys)
{
    for (const char* key = keys; *key; ++key)
        QTest::keyClick(scene.root.get(), *key);
}

// Clicking a unit field and typing replaces what it showed: the tests below type 5 into an hours
// field showing 2 and expect 5 hours. If the click stopped selecting the old digits, the results
// would change.
void typeInto(KitScene& scene, QQuickItem* field, const char* keys)
{
    scene.click(field);
    // Lets work that the click has queued run before the first key arrives; a key sent too early
    // could miss the field or be added to the old text.
    QCoreApplication::processEvents();
    typeKeys(scene, keys);
}

// Shared by the tests that load the gallery. The scene and the kit are locals of the test body, so
// they are already destroyed when TearDown looks at the warnings, and messages printed while the
// scene closes count as well.
class ControlsGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a fixed zone the window's start of 07:30 UTC reads as 09:30 on any machine; with
        // the machine's own zone the hour checks would depend on where the test runs.
        EditorControlsQml::setEnvironment({{}, [] { return QTimeZone("Europe/Berlin"); }});
    }
    void TearDown() override
    {
        // Puts an empty environment back, so that the Berlin zone does not leak into other tests
        // of the same process. This happens before the check below, which may fail.
        EditorControlsQml::setEnvironment({});
        EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
    }

    // As a member it exists before SetUp runs and is still there in TearDown, so it spans the
    // whole test.
    QmlWarningGuard guard;
};

} // namespace

// One pass for a look: the same checks with expectations chosen by language, then a picture. The
// dark look is English too, so it shares the English expectations.
TEST_F(ControlsGallery, RendersInEnglishArabicAndDark)
{
    for (const char* look : {"en", "ar", "dark"}) {
        // Declared before the scene and therefore destroyed after it, so that the language stays
        // in place for as long as the scene lives.
        KitTestEnvironment kit(QByteArray(look) == "ar" ? QStringLiteral("ar") : QStringLiteral("en"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        KitScene scene(gallery);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        // The gallery window has its own colorScheme, which starts as "light", so the saved
        // appearance alone would not change it.
        if (QByteArray(look) == "dark")
            scene.root->setProperty("colorScheme", "dark");
        // The English picture shows the save button disabled, the Arabic and dark ones show it
        // enabled, so both states can be seen without a fourth look.
        scene.root->setProperty("saveEnabled", QByteArray(look) != "en");
        QCoreApplication::processEvents();

        // An absent summary reads "None selected"; the time tile follows the locale's clock (English
        // and Arabic here are 12-hour: 09:30 shows 9 with AM picked).
        EXPECT_EQ(prop(scene.find("pickerRowSummary"), "text").toString(),
                  QByteArray(look) == "ar" ? QString::fromUtf8("لم يتم تحديد شيء") : QStringLiteral("None selected"));
        EXPECT_TRUE(scene.find("timeTileHalfDay")->isVisible()) << look;
        // Both time tiles contain items with these names. The expected values belong to the first
        // tile, at 09:30; the second one ends at 17:05 in Berlin and would have PM picked.
        EXPECT_TRUE(prop(scene.find("timeTileAM"), "selected").toBool());
        EXPECT_EQ(prop(input(scene.find("timeTileHour")), "text").toString(),
                  QByteArray(look) == "ar" ? QString::fromUtf8("٩") : QStringLiteral("9"));
        EXPECT_EQ(prop(input(scene.find("timeTileMinute")), "text").toString(),
                  QByteArray(look) == "ar" ? QString::fromUtf8("٣٠") : QStringLiteral("30"));

        // Day buttons from the locale's first weekday: Sunday in American English, Saturday in Arabic;
        // right to left the first one sits at the right.
        QList<QQuickItem*> buttons;
        // Day numbers run from 1 for Sunday to 7 for Saturday whatever the locale, so the buttons
        // are collected by number here and put into screen order afterwards.
        for (int day = 1; day <= 7; ++day)
            buttons << scene.find(QStringLiteral("dayButton%1").arg(day).toLatin1().constData());
        // Orders the buttons by where they really are in the window, in reading direction: by
        // rising x for English, by falling x for Arabic. The front element is then the day a
        // reader meets first, which checks the mirroring together with the week order.
        std::sort(buttons.begin(), buttons.end(), [&](QQuickItem* a, QQuickItem* b) {
            const bool rtl = QByteArray(look) == "ar";
            return rtl ? a->mapToScene({}).x() > b->mapToScene({}).x() : a->mapToScene({}).x() < b->mapToScene({}).x();
        });
        EXPECT_EQ(prop(buttons.front(), "day").toInt(), QByteArray(look) == "ar" ? 7 : 1) << look;
        // The window starts with days 2 to 6, Monday to Friday, which is exactly the preset, also
        // where the week begins on Saturday.
        EXPECT_TRUE(prop(scene.find("daysPillWeekdays"), "selected").toBool());

        saveGalleryPng(scene.root.get(), QStringLiteral("editor-controls-%1").arg(QLatin1String(look)));
    }
}

// Goes through the controls in one scene, so a section starts from the state that the earlier ones
// left. Moving or removing a step can change the numbers expected further down.
TEST_F(ControlsGallery, ControlsReportEditsToTheirOwner)
{
    KitTestEnvironment kit;
    KitScene scene(gallery);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    // Typed keys need an active window to reach a focused field. The test stops here if activation
    // fails, since the typing checks would then fail for an unrelated reason.
    ASSERT_TRUE(scene.activate());
    QObject* win = scene.root.get();

    // Header: typing edits the name; the close button reports; not editable keeps the name.
    QQuickItem* nameField = scene.find("sheetHeaderName");
    scene.click(nameField);
    // The click leaves the cursor somewhere inside the text; End moves it behind the last letter,
    // so that "!" is appended.
    QTest::keyClick(scene.root.get(), Qt::Key_End);
    typeKeys(scene, "!");
    EXPECT_EQ(prop(win, "name").toString(), "Evening focus!");
    scene.click(scene.find("sheetHeaderClose"));
    EXPECT_EQ(prop(win, "closes").toInt(), 1);
    // Two attempts follow: "x" without a new click, in case the field still holds the focus from
    // before, and "y" after clicking it again. Neither may reach the name, while the close button
    // goes on working.
    scene.find("header")->setProperty("editable", false);
    typeKeys(scene, "x");
    scene.click(nameField);
    typeKeys(scene, "y");
    EXPECT_EQ(prop(win, "name").toString(), "Evening focus!");
    scene.click(scene.find("sheetHeaderClose"));
    EXPECT_EQ(prop(win, "closes").toInt(), 2);

    // Picker row: the whole card presses; the trailing step button is its own; an empty summary
    // is an empty line, not "None selected".
    scene.click(scene.find("pickerRowTitle"));
    scene.click(scene.find("step"));
    // Two clicks were made, but picks is 1: the one on the step button did not also count as a
    // press of the card around it.
    EXPECT_EQ(prop(win, "picks").toInt(), 1);
    EXPECT_EQ(prop(win, "steps").toInt(), 1);
    // An empty string is a value, unlike the undefined that the window starts with, so the row has
    // to tell the two apart instead of testing for "nothing to show".
    win->setProperty("summary", QString());
    EXPECT_EQ(prop(scene.find("pickerRowSummary"), "text").toString(), QString());

    // Save: disabled ignores presses at half opacity; enabled reports.
    QQuickItem* save = scene.find("save");
    QQuickItem* capsule = scene.find("saveButtonCapsule");
    EXPECT_EQ(capsule->opacity(), 0.5);
    scene.click(save);
    EXPECT_EQ(prop(win, "saves").toInt(), 0);
    win->setProperty("saveEnabled", true);
    // Read right after the property is set, with no events processed in between, so the opacity
    // has to follow at once; a fade would fail here.
    EXPECT_EQ(capsule->opacity(), 1);
    scene.click(save);
    EXPECT_EQ(prop(win, "saves").toInt(), 1);

    // Selection outline: a border only while selected, no item at all otherwise.
    EXPECT_EQ(prop(scene.find<QObject>("plainOutline"), "outline").value<QQuickItem*>(), nullptr);
    // Searches below the selected background, so that it cannot be satisfied by a border elsewhere
    // in the window.
    EXPECT_NE(KitScene::findItem(scene.find("selectedBackground"), "selectionOutlineBorder"), nullptr);

    // Minutes: 150 shows 2 and 30; typing 5 into the hours gives 330, 0 into the minutes 300; a chip
    // sets its value and is the one selected; typing bounds the hours at 23.
    QQuickItem* hours = input(scene.find("minutesCardHours"));
    QQuickItem* minutes = input(scene.find("minutesCardMinutes"));
    EXPECT_EQ(prop(hours, "text").toString(), "2");
    EXPECT_EQ(prop(minutes, "text").toString(), "30");
    typeInto(scene, hours, "5");
    // 5 * 60 + 30 = 330: an edit of one field keeps the part shown in the other.
    EXPECT_EQ(prop(win, "minutes").toInt(), 330);
    typeInto(scene, minutes, "0");
    EXPECT_EQ(prop(win, "minutes").toInt(), 300);
    typeInto(scene, minutes, "78");
    // The 7 is accepted first, giving 5 h 07; the 8 makes 78, which is cut to 59, so the total is
    // 5 * 60 + 59 = 359. The field itself must show 59 as well, not the digits typed.
    EXPECT_EQ(prop(win, "minutes").toInt(), 359);
    EXPECT_EQ(prop(minutes, "text").toString(), "59");
    typeInto(scene, hours, "99");
    // The minutes are still 59 from the step before, so hours cut to 23 give the largest total
    // that can be typed, 1439.
    EXPECT_EQ(prop(win, "minutes").toInt(), 23 * 60 + 59);
    scene.click(scene.find("minutesChip60"));
    EXPECT_EQ(prop(win, "minutes").toInt(), 60);
    EXPECT_TRUE(prop(scene.find("minutesChip60"), "selected").toBool());
    EXPECT_FALSE(prop(scene.find("minutesChip120"), "selected").toBool());
    // The hours field was the last one typed into, and it must still follow a value that comes
    // from a chip.
    EXPECT_EQ(prop(hours, "text").toString(), "1");
    // The limit of 23 applies to typing. A longer value set by the owner is shown as it is: 1500 /
    // 60 = 25 hours.
    win->setProperty("minutes", 1500);
    EXPECT_EQ(prop(hours, "text").toString(), "25");

    // Time tile on a 12-hour clock at 09:30: PM gives 21:30, typing 12 into the hour 12:30, AM 00:30
    // shown as 12; the day stays.
    const auto start = [&] { return prop(win, "start").toDateTime().toTimeZone(QTimeZone("Europe/Berlin")); };
    scene.click(scene.find("timeTilePM"));
    EXPECT_EQ(start().time(), QTime(21, 30));
    typeInto(scene, input(scene.find("timeTileHour")), "12");
    // 12 with PM picked is half past noon, not midnight, and the minutes stay at 30.
    EXPECT_EQ(start().time(), QTime(12, 30));
    scene.click(scene.find("timeTileAM"));
    EXPECT_EQ(start().time(), QTime(0, 30));
    // 00:30 in Berlin is still the evening of 2 June in UTC, so the date has to be read in Berlin
    // time to show that the day was kept.
    EXPECT_EQ(start().date(), QDate(2024, 6, 3));
    scene.click(scene.find("timeTileAM")); // already picked: nothing
    EXPECT_EQ(start().time(), QTime(0, 30));
    scene.click(scene.find("daysPicker")); // the focus leaves the hour field
    // The hour is 0 by now, and a 12-hour clock writes that as 12. The field is read after losing
    // the focus, when its text comes from the value and not from the keys.
    EXPECT_EQ(prop(input(scene.find("timeTileHour")), "text").toString(), "12");

    // Days: Monday to Friday selects "Weekdays" only; adding Saturday selects no pill; removing every
    // day shows the red line.
    EXPECT_TRUE(prop(scene.find("daysPillWeekdays"), "selected").toBool());
    scene.click(scene.find("dayButton7"));
    // The list comes back in rising day order, with the new day at its end.
    EXPECT_EQ(prop(win, "days").toList(), (QVariantList{2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(prop(scene.find("daysPillWeekdays"), "selected").toBool());
    EXPECT_FALSE(prop(scene.find("daysPillEveryDay"), "selected").toBool());
    EXPECT_FALSE(prop(scene.find("daysPillWeekends"), "selected").toBool());
    // A pill replaces the whole selection instead of adding to it: days 2 to 6 are gone and 1 and
    // 7 remain.
    scene.click(scene.find("daysPillWeekends"));
    EXPECT_EQ(prop(win, "days").toList(), (QVariantList{1, 7}));
    EXPECT_FALSE(scene.find("daysPickerEmpty")->isVisible());
    // With the weekend picked, these two presses take away the last days; an empty selection is
    // accepted and reported by the line below.
    scene.click(scene.find("dayButton1"));
    scene.click(scene.find("dayButton7"));
    EXPECT_TRUE(scene.find("daysPickerEmpty")->isVisible());
    EXPECT_EQ(prop(scene.find("daysPickerEmpty"), "text").toString(), "Select at least one day");

    // Strict row: the switch reports the other state and follows the owner.
    QQuickItem* toggle = scene.find("strictRowSwitch");
    scene.click(toggle);
    EXPECT_TRUE(prop(win, "strict").toBool());
    // The switch takes its state from win.strict, so this shows that the edit went out to the
    // owner and came back.
    EXPECT_TRUE(prop(toggle, "checked").toBool());
    scene.click(toggle);
    EXPECT_FALSE(prop(win, "strict").toBool());
    EXPECT_FALSE(prop(toggle, "checked").toBool());
}

// Uses the same window and the same 09:30 start as the 12-hour checks, so the differences come
// from the language alone.
TEST_F(ControlsGallery, TimeTileOnATwentyFourHourClock)
{
    // French writes a 24-hour clock: two-digit hours, no AM/PM switch.
    KitTestEnvironment kit(QStringLiteral("fr"));
    KitScene scene(gallery);
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    ASSERT_TRUE(scene.activate());
    EXPECT_FALSE(scene.find("timeTileHalfDay")->isVisible());
    EXPECT_EQ(prop(input(scene.find("timeTileHour")), "text").toString(), "09");
    // With no half of the day to keep, 21 is taken directly as the hour, and the minutes stay at
    // 30.
    typeInto(scene, input(scene.find("timeTileHour")), "21");
    EXPECT_EQ(prop(scene.root.get(), "start").toDateTime().toTimeZone(QTimeZone("Europe/Berlin")).time(),
              QTime(21, 30));
}
