/*
 * Drives the habit tracker's QML screens in a real window and checks what they draw, what they
 * report, and what reaches the view model and the store. Each test builds a HabitScreen, which
 * sets the look, publishes a shared environment and only then loads the QML. The test acts through
 * clicks, property writes or direct calls, lets the animation clock run with settle(), and reads
 * items back by objectName. Some windows hold a single component fed with fixed data, while
 * trackerWindow holds the whole tracker over the fixture's store and recorded analytics. The last
 * check of each test is that the guard caught no QML warnings.
 */
#include "HabitsTestHelpers.h"
#include "ui-kit/KitLooks.h"

#include "backend/AnalyticsManager.h"
#include "habits/HabitEnvironment.h"
#include "habits/HabitStore.h"
#include "habits/HabitTrackerViewModel.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include "support/QmlWarningGuard.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QJSValue>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace {

// Gives the zero-padded text in which the view model reports its selected day, so 5 December 2026
// becomes 2026-12-05 and days can be compared as strings.
QString dayText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The kit in one of the three looks, the habit environment over a store in a private folder (a few
// habits and completions when the store can be opened), and a window built from `body`.
struct HabitScreen {
    // `keptForNewerVersion`: no store, as when the one in the folder belongs to a newer version.
    HabitScreen(const char* look, const QByteArray& body, bool withHabits = true, bool keptForNewerVersion = false)
        : clock(QDateTime(today, QTime(10, 0), QTimeZone("Europe/Berlin")), QTimeZone("Europe/Berlin"))
        , analytics(recording)
    {
        // Language and appearance are set before the scene exists, so the QML is built in its look
        // from the start and no switch happens during a test. A look other than "ar" or "dark",
        // such as "en", keeps the kit's defaults.
        if (QByteArray(look) == "ar")
            kit.language->setSelectedLanguage(QStringLiteral("ar"));
        if (QByteArray(look) == "dark")
            AppAppearance::save(AppAppearance::dark);
        // The store pointer can stay null for two reasons: it is not opened at all for the
        // newer-version case, or open() gives nothing. The check before fill() covers both.
        if (!keptForNewerVersion)
            store = HabitStore::open(folder.path());
        if (store && withHabits)
            fill();
        // The environment borrows raw pointers into this fixture, and store may be null here. It
        // is published before the scene is created, so the screens find it in place while they
        // load.
        environment.store = store.get();
        environment.storeKeptForNewerVersion = keptForNewerVersion;
        environment.clock = &clock;
        environment.analytics = &analytics;
        HabitEnvironment::setShared(&environment);
        // The import line is put in front here, so that each window body can start with its root
        // element.
        scene = std::make_unique<KitScene>("import VeskRuzav.Habits\n" + body);
    }

    ~HabitScreen()
    {
        // The scene goes first, while the environment, the store and the clock it may still use
        // are alive.
        scene.reset();
        // The shared pointer aims at a member of this object, so it is cleared before the members
        // are destroyed and would otherwise dangle into the next test.
        HabitEnvironment::setShared(nullptr);
    }

    // The five prayers (Fajr and Dhuhr done today, Fajr with two of its deeds) and two habits of the
    // user's own, one of them done on the three days before today.
    void fill()
    {
        // All habits share this one time of adding, given in UTC although the fixture's clock runs
        // in Berlin time.
        const QDateTime added(QDate(2026, 11, 20), QTime(9, 0), QTimeZone::utc());
        for (const QString& id : HabitIds::prayerHabitIds())
            store->saveSelectedHabit({id, QString::fromLatin1(HabitIds::prayerCategory), true, added});
        // A habit of the user's own takes two writes under the same id: its definition with name
        // and colour, and its selection. The deletion test later looks up the selection.
        store->saveCustomHabit({QStringLiteral("custom_read"), QStringLiteral("read before bed"), QStringLiteral("blue"), added});
        store->saveSelectedHabit({QStringLiteral("custom_read"), QString::fromLatin1(HabitIds::customCategory), false, added});
        store->saveCustomHabit({QStringLiteral("custom_walk"), QStringLiteral("Walk"), QStringLiteral("pink"), added});
        store->saveSelectedHabit({QStringLiteral("custom_walk"), QString::fromLatin1(HabitIds::customCategory), false, added});
        // Asr gets no completion here. Later tests depend on that, since they store it as done and
        // expect a change.
        store->setCompletion(QStringLiteral("fajr_prayer"), today, true);
        store->setCompletion(QStringLiteral("dhuhr_prayer"), today, true);
        store->setSubHabitCompletion(QStringLiteral("fajr_prayer"), today, QStringLiteral("recited_ayatul_kursi"), true);
        store->setSubHabitCompletion(QStringLiteral("fajr_prayer"), today, QStringLiteral("prayed_in_masjid"), true);
        // The loop takes 1, 2 and 3 days back, so today itself stays open for this habit.
        for (int back = 1; back <= 3; ++back)
            store->setCompletion(QStringLiteral("custom_walk"), today.addDays(-back), true);
        // Together with today's completion this leaves a gap: Fajr is done today and two days ago,
        // but not yesterday.
        store->setCompletion(QStringLiteral("fajr_prayer"), today.addDays(-2), true);
    }

    // Lets the screens' animations run for `ms` on the test's animation clock.
    void settle(int ms = 50)
    {
        // Pending events are handled first, so an animation they start is already running when the
        // clock moves. In the other order it would miss this advance.
        QCoreApplication::processEvents();
        animations.advance(std::chrono::milliseconds(ms));
    }

    // Keeps the order of recording and any repeats, so a test can compare a whole sequence.
    // Clearing the recording just before an action limits the list to what that action caused.
    QList<QString> eventNames() const
    {
        QList<QString> names;
        for (const auto& event : recording.events())
            names << event.name;
        return names;
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the kit is there before the scene and outlives it.
    KitTestEnvironment kit;
    AnimationClock animations;
    // Stands at 10:00 Berlin time on the test's day, far enough from midnight that the date is the
    // same in Berlin and in UTC. No test moves it.
    platform::ManualClock clock;
    // Has to be declared before analytics, which is constructed from it.
    platform::RecordingAnalytics recording;
    AnalyticsManager analytics;
    // Declared before the store, so the store is closed before the folder and its contents are
    // removed.
    QTemporaryDir folder;
    std::unique_ptr<HabitStore> store;
    HabitEnvironment environment;
    std::unique_ptr<KitScene> scene;
};

// The tracker as the shell shows it, on a stack that records what is pushed.
const QByteArray trackerWindow = R"(
Window {
    width: 800; height: 900; visible: true
    QtObject {
        id: stack
        objectName: "stack"
        property int depth: 0
        property var pushed: []
        signal routeChanged()
        function push(caseName, payload) { pushed = pushed.concat([caseName]); depth += 1; routeChanged(); return true }
        function popToRoot() { depth = 0; routeChanged() }
    }
    AppLanguageModifier {
        anchors.fill: parent
        HabitTrackerView { objectName: "tracker"; navigationController: stack }
    }
    MacModalHost { anchors.fill: parent }
})";

// Builds one habit as the plain map a category carries, so cards can be shown without a view model
// or a store. The single streak argument fills both the current and the best run, and iconColorHex
// is 0 for each item.
QVariantMap habitItem(const QString& id, const QString& name, const QString& symbol, QColor color, bool completed,
                      bool prayer, int streak, const QString& initial = {}, const QStringList& subHabits = {})
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("sfSymbol"), symbol},
            {QStringLiteral("backgroundColor"), color},
            {QStringLiteral("iconColorHex"), 0},
            {QStringLiteral("isCompleted"), completed},
            {QStringLiteral("isPrayer"), prayer},
            {QStringLiteral("currentStreak"), streak},
            {QStringLiteral("bestStreak"), streak},
            {QStringLiteral("customInitial"), initial},
            {QStringLiteral("completedSubHabits"), subHabits}};
}

// Only the expanded flag varies, so a closed section still holds the same three habits. The third
// one's name contains markup characters, which a label that interprets rich text would swallow,
// and it is the only one with an initial.
QVariantMap sampleCategory(bool expanded)
{
    return {{QStringLiteral("id"), QStringLiteral("prayers")},
            {QStringLiteral("name"), QStringLiteral("Prayers")},
            {QStringLiteral("sfSymbol"), QStringLiteral("moon.stars")},
            {QStringLiteral("isExpanded"), expanded},
            {QStringLiteral("habits"),
             QVariantList{
                 // Completed, with two deeds given out of their listing order and one unknown value.
                 habitItem(QStringLiteral("fajr_prayer"), QStringLiteral("Fajr"), QStringLiteral("sunrise"),
                           QColor(0x62B7D5), true, true, 4, {},
                           {QStringLiteral("recited_ayatul_kursi"), QStringLiteral("prayed_in_masjid"),
                            QStringLiteral("prayed_somewhere")}),
                 // Not completed: its deeds never show.
                 habitItem(QStringLiteral("dhuhr_prayer"), QStringLiteral("Dhuhr"), QStringLiteral("sun.max"),
                           QColor(0xF5A623), false, true, 0, {}, {QStringLiteral("prayed_adhkar")}),
                 habitItem(QStringLiteral("custom_read"), QStringLiteral("read before bed <b>now</b>"),
                           QStringLiteral("star.fill"), QColor(Qt::blue), false, false, 1, QStringLiteral("R")),
             }}};
}

// The card and the section, alone, with what they report counted.
const QByteArray sectionWindow = R"(
Window {
    width: 800; height: 560; visible: true
    property var toggled: []
    property var removed: []
    property var subTaps: []
    property int expandToggles: 0
    Rectangle { anchors.fill: parent; color: Theme.palette(parent).appBackground }
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            HabitCategorySection {
                objectName: "section"
                x: 20; y: 20; width: 480
                onToggleExpand: expandToggles += 1
                onToggleCompletion: id => toggled = toggled.concat([id])
                onDeleteHabit: id => removed = removed.concat([id])
                onSubHabitTap: id => subTaps = subTaps.concat([id])
            }
        }
    }
    MacModalHost { anchors.fill: parent }
})";

// A list property of a QML object (a `var` holding an array) as texts.
QStringList listProperty(QObject* object, const char* name)
{
    // An array held in a QML var can arrive as a QJSValue, which toStringList() cannot read, so it
    // is first turned into an ordinary variant. A property that does not exist gives an empty
    // list.
    QVariant value = object->property(name);
    if (value.canConvert<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toStringList();
}

} // namespace

TEST(HabitTrackerScreens, TheSectionListsItsCardsWithTheirMarksInEveryLook)
{
    // The guard is created before the fixtures and read after the loop, so warnings raised while a
    // look loads, runs or closes all count.
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // The store gets no habits in this test, because the section is fed directly through its
        // category property.
        HabitScreen s(look, sectionWindow, false);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        QQuickItem* section = s.scene->find("section");
        ASSERT_TRUE(section);
        // The section is loaded without a category and filled only now, so the guard also covers
        // its state before data arrives.
        section->setProperty("category", sampleCategory(true));
        s.settle(400);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-section-open-%1").arg(look));

        // Three cards, two dividers; the deeds of the completed prayer only, in their listing order.
        ASSERT_TRUE(s.scene->find("habitCard_fajr_prayer"));
        ASSERT_TRUE(s.scene->find("habitCard_custom_read"));
        EXPECT_TRUE(s.scene->find("habitDivider_fajr_prayer")->isVisible());
        EXPECT_TRUE(s.scene->find("habitDivider_dhuhr_prayer")->isVisible());
        // Dividers stand between cards only. The last card's divider exists but is hidden, which
        // is why visibility is checked and not a missing item.
        EXPECT_FALSE(s.scene->find("habitDivider_custom_read")->isVisible());
        QQuickItem* badges = s.scene->find("habitSubHabits_fajr_prayer");
        ASSERT_TRUE(badges);
        EXPECT_TRUE(badges->isVisible());
        const QVariantList shown = s.scene->find("habitCard_fajr_prayer")->property("subHabitBadges").toList();
        // Fajr was given three deeds: recited_ayatul_kursi, prayed_in_masjid and prayed_somewhere.
        // The unknown last one is dropped and the other two change places, which leaves two. Each
        // badge is itself a list with the deed's id as its first element.
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0].toList()[0].toString(), QStringLiteral("prayed_in_masjid"));
        EXPECT_EQ(shown[1].toList()[0].toString(), QStringLiteral("recited_ayatul_kursi"));
        EXPECT_FALSE(s.scene->find("habitSubHabits_dhuhr_prayer")->isVisible());
        // Runs: none at 0, the number from 1; the custom habit's initial instead of its symbol; its name as
        // plain text.
        EXPECT_FALSE(s.scene->find("habitStreak_dhuhr_prayer")->isVisible());
        EXPECT_TRUE(s.scene->find("habitStreak_custom_read")->isVisible());
        EXPECT_TRUE(s.scene->find("habitInitial_custom_read")->isVisible());
        EXPECT_FALSE(s.scene->find("habitSymbol_custom_read")->isVisible());
        EXPECT_FALSE(s.scene->find("habitInitial_fajr_prayer")->isVisible());
        // The name contains markup, and a QML Text left to detect its format could render it in
        // bold instead of showing what the user typed.
        EXPECT_EQ(s.scene->find("habitName_custom_read")->property("textFormat").toInt(), int(Qt::PlainText));

        // Closed: the header alone, the chevron pointing down.
        section->setProperty("category", sampleCategory(false));
        s.settle(400);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-section-closed-%1").arg(look));
        EXPECT_FALSE(s.scene->find("habitCategoryList_prayers")->isVisible());
        // The angle is compared exactly, so any turning of the chevron must have ended within the
        // 400 ms above.
        EXPECT_EQ(s.scene->find("habitCategoryChevron_prayers")->rotation(), -180);
        s.scene->click(s.scene->find("habitCategoryHeader_prayers"));
        // The window only counts the request and leaves the category as it is, so one click gives
        // exactly 1. The count starts from zero in each look because the window is new.
        EXPECT_EQ(s.scene->root->property("expandToggles").toInt(), 1);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, TheCardReportsTicksSubHabitTapsAndConfirmedDeletions)
{
    QmlWarningGuard guard;
    // Runs in English only, because the wording of the deletion question is compared below.
    HabitScreen s("en", sectionWindow, false);
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    // Escape is sent later on, and keyboard focus in Qt Quick takes effect in an active window.
    ASSERT_TRUE(s.scene->activate());
    QQuickItem* section = s.scene->find("section");
    section->setProperty("category", sampleCategory(true));
    s.settle();
    // The handlers in sectionWindow gather the reported ids in properties of the root window, so
    // the results are read from there and not from the section.
    QObject* window = s.scene->root.get();

    // Ticking a habit that is not done bursts once; unticking a done one does not.
    QQuickItem* dhuhrConfetti = s.scene->find("habitConfetti_dhuhr_prayer");
    QQuickItem* fajrConfetti = s.scene->find("habitConfetti_fajr_prayer");
    // Nothing acts on these reports, so the category stays as given: Dhuhr is still not done and
    // Fajr still done when their rows are clicked further down.
    s.scene->click(s.scene->find("habitCheck_dhuhr_prayer"));
    s.scene->click(s.scene->find("habitCheck_fajr_prayer"));
    EXPECT_EQ(listProperty(window, "toggled"), (QStringList{QStringLiteral("dhuhr_prayer"), QStringLiteral("fajr_prayer")}));
    // Read before any settle(), so the burst has to be counted within the click itself and not at
    // the end of its animation.
    EXPECT_EQ(dhuhrConfetti->property("burstCount").toInt(), 1);
    EXPECT_EQ(fajrConfetti->property("burstCount").toInt(), 0);
    s.settle(300);
    saveScreen(s.scene->root.get(), QStringLiteral("habit-card-confetti"), 0);

    // The row of a completed prayer opens its deeds; one not done, or a habit of one's own, does not.
    s.scene->click(s.scene->find("habitName_fajr_prayer"));
    s.scene->click(s.scene->find("habitName_dhuhr_prayer"));
    s.scene->click(s.scene->find("habitName_custom_read"));
    EXPECT_EQ(listProperty(window, "subTaps"), QStringList{QStringLiteral("fajr_prayer")});
    EXPECT_TRUE(listProperty(window, "removed").isEmpty());

    // A prayer's menu only says it is mandatory.
    const auto rightClick = [&](const char* name) {
        QQuickItem* item = s.scene->find(name);
        // QTest wants window coordinates, so the item's centre is mapped to the scene first. The
        // button is pressed without keyboard modifiers.
        QTest::mouseClick(s.scene->root.get(), Qt::RightButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        s.settle();
    };
    rightClick("habitName_fajr_prayer");
    EXPECT_TRUE(s.scene->find("habitMandatoryNote_fajr_prayer")->isVisible());
    EXPECT_FALSE(s.scene->find("habitMenuDelete_fajr_prayer")->isVisible());
    saveScreen(s.scene->root.get(), QStringLiteral("habit-card-prayer-menu"));
    // Closes the prayer's menu, so that the next right click meets the card and not a menu still
    // open.
    QTest::keyClick(s.scene->root.get(), Qt::Key_Escape);
    s.settle();

    // Another habit's "Delete" asks first: "Cancel" removes nothing, "Delete" removes it.
    for (const char* answer : {"habitDeleteCancel", "habitDeleteConfirm"}) {
        SCOPED_TRACE(answer);
        // Each round opens the menu anew, because the answer of the round before has closed both
        // the menu and the question.
        rightClick("habitName_custom_read");
        QQuickItem* entry = s.scene->find("habitMenuDelete_custom_read");
        ASSERT_TRUE(entry && entry->isVisible());
        s.scene->click(entry);
        s.settle(250);
        QQuickItem* message = s.scene->find("habitDeleteMessage");
        ASSERT_TRUE(message);
        // The habit's name appears in the question exactly as typed, markup characters included.
        EXPECT_EQ(message->property("text").toString(),
                  QStringLiteral("Are you sure you want to remove \"read before bed <b>now</b>\"? All progress will be lost."));
        if (QByteArray(answer) == "habitDeleteCancel")
            saveScreen(s.scene->root.get(), QStringLiteral("habit-card-delete-alert"));
        s.scene->click(s.scene->find(answer));
        s.settle(250);
        // The card is still there even after confirming, because no model removes the habit in
        // this window. What has to change is the flag that shows the question.
        EXPECT_FALSE(s.scene->find("habitCard_custom_read")->property("showDeleteAlert").toBool());
    }
    // One entry after two rounds shows that cancelling reported nothing and confirming reported
    // once.
    EXPECT_EQ(listProperty(window, "removed"), QStringList{QStringLiteral("custom_read")});
    // Still the two ticks from the beginning: the row clicks, the menus and the question added
    // none.
    EXPECT_EQ(listProperty(window, "toggled").size(), 2);
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, TheProgressCardShowsTheShareItsLevelAndWhatIsLeft)
{
    // One input pair with the texts expected in English and the background for each appearance.
    // The light colour also applies to the Arabic look.
    struct Case {
        int completed, total;
        const char* percent;
        const char* line;
        const char* light;
        const char* dark;
    };
    // The share is cut, not rounded: 2 of 3 is 66.67 percent and shows 66%. Shares of 0 and 25
    // percent have the low colour, 50 and 66 the middle one, 75 and above the high one. A total of
    // 0 gives 0% instead of a division by zero, and 6 of 5 shows 120% with 0 left, not minus 1.
    const Case cases[] = {
        {0, 0, "0%", "0 Done / 0 Left", "#ffc73f", "#d99a2e"},
        {5, 5, "100%", "5 Done / 0 Left", "#29b373", "#1a804d"},
        {2, 4, "50%", "2 Done / 2 Left", "#338cf2", "#2659b3"},
        {3, 4, "75%", "3 Done / 1 Left", "#29b373", "#1a804d"},
        {2, 3, "66%", "2 Done / 1 Left", "#338cf2", "#2659b3"},
        {1, 4, "25%", "1 Done / 3 Left", "#ffc73f", "#d99a2e"},
        {6, 5, "120%", "6 Done / 0 Left", "#29b373", "#1a804d"},
    };
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        HabitScreen s(look, R"(
Window {
    width: 420; height: 140; visible: true
    Rectangle { anchors.fill: parent; color: Theme.palette(parent).appBackground }
    AppLanguageModifier {
        anchors.fill: parent
        Item {
            HabitProgressCard { objectName: "card"; x: 20; y: 20; width: 380; label: "Today's Progress" }
        }
    }
})", false);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        QQuickItem* card = s.scene->find("card");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.percent);
            // One card goes through all cases, so each starts from the state of the last. Between
            // the two writes it briefly holds a mixed pair, such as 5 of 0 on the way from the
            // first case to the second, and must take that without a warning.
            card->setProperty("completed", c.completed);
            card->setProperty("total", c.total);
            const QByteArray l(look);
            // Picks two of the cases for pictures, 3 of 4 and 1 of 4. The total is needed for the
            // second only, as no other case has 3 completed.
            const bool pictured = c.completed == 3 || (c.completed == 1 && c.total == 4);
            // The ring's animation ends before the percentage is read (in English) or pictured.
            s.settle(l == "en" || pictured ? 750 : 20);
            // Texts are compared in English only. The other looks wait just 20 ms for cases
            // without a picture, when the percentage may still be on its way.
            if (l == "en") {
                EXPECT_EQ(s.scene->find("habitProgressPercent")->property("text").toString(), QString::fromLatin1(c.percent));
                EXPECT_EQ(s.scene->find("habitProgressDoneLeft")->property("text").toString(), QString::fromLatin1(c.line));
            }
            // Checked in all looks and even after the short wait, so the property must already
            // hold the new level's colour by then.
            EXPECT_EQ(card->property("backgroundColor").value<QColor>().name(),
                      QString::fromLatin1(l == "dark" ? c.dark : c.light));
            // Black text only on the light low level.
            const QColor text = card->property("textColor").value<QColor>();
            // The literal is wrapped in std::string so that the characters are compared and not
            // two pointers.
            const bool lowLight = l != "dark" && std::string(c.light) == "#ffc73f";
            // QColor::black() is the black share in CMYK, from 0 for white to 255 for pure black.
            // Above 200 means that red, green and blue are all below 55, so this accepts only a
            // nearly black and nearly opaque colour.
            EXPECT_EQ(text.black() > 200 && text.alphaF() > 0.9, lowLight);
            if (pictured)
                saveScreen(s.scene->root.get(), QStringLiteral("habit-progress-%1-of-%2-%3").arg(c.completed).arg(c.total).arg(look));
        }
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, TheStripShowsTheMonthRingsAndTakesPastDaysOnly)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // The strip gets its days as fixed text, independent of the fixture's clock. The listed
        // shares give one or more days to each ring tier and a full share to the selected 10th,
        // and a day not listed counts as 0. The sink joins an event's name and date into one
        // string, so order and content can be compared together.
        HabitScreen s(look, R"(
Window {
    width: 700; height: 140; visible: true
    property var picked: []
    property var recorded: []
    QtObject {
        id: sink
        function recordEvent(name, properties) { recorded = recorded.concat([name + " " + properties.date]) }
    }
    Rectangle { anchors.fill: parent; color: Theme.palette(parent).appBackground }
    AppLanguageModifier {
        anchors.fill: parent
        HabitCalendarStrip {
            objectName: "strip"
            y: 12; width: parent.width
            selectedDay: "2026-12-10"
            today: "2026-12-17"
            recorder: sink
            readonly property var shares: ({ "2026-12-01": 1.0, "2026-12-02": 0.75, "2026-12-03": 0.5,
                                             "2026-12-04": 0.25, "2026-12-05": 0.1, "2026-12-10": 1.0 })
            progressForDate: day => shares[day] !== undefined ? shares[day] : 0
            onDateSelected: day => picked = picked.concat([day])
        }
    }
})", false);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.settle(500);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-strip-%1").arg(look));
        // The selected 10th is scrolled to the leading edge; the rings of the first days show at the start.
        QQuickItem* days = s.scene->find("habitCalendarDays");
        // The tolerance of 1 pixel allows for rounding in the scroll position.
        EXPECT_NEAR(days->property("contentX").toDouble(), s.scene->find("habitDay_2026-12-10")->x() + 16, 1);
        // Scrolls back to the start of the month, because the days with rings lie before the
        // selected one and would be missing from the picture.
        days->setProperty("contentX", 0);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-strip-rings-%1").arg(look));
        QQuickItem* strip = s.scene->find("strip");
        // December 2026 starts on a Tuesday: one placeholder, then 31 days.
        const QStringList cells = strip->property("cells").toStringList();
        // Weeks start on Monday here, so a month that begins on a Tuesday needs one empty cell: 1
        // + 31 = 32. It also makes a day's index equal to its number, with cells[1] as the 1st and
        // cells[31] as the 31st.
        ASSERT_EQ(cells.size(), 32);
        EXPECT_EQ(cells[0], QString());
        EXPECT_EQ(cells[1], QStringLiteral("2026-12-01"));
        // The other looks use the English texts, so only Arabic is left out.
        if (QByteArray(look) != "ar") {
            EXPECT_EQ(s.scene->find("habitCalendarDaysCount")->property("text").toString(), QStringLiteral("31 days"));
            EXPECT_EQ(s.scene->find("habitCalendarMonthTitle")->property("text").toString(), QStringLiteral("December 2026"));
            EXPECT_EQ(s.scene->find("habitDayWeekday_2026-12-14")->property("text").toString(), QStringLiteral("MON"));
            EXPECT_EQ(s.scene->find("habitDayWeekday_2026-12-20")->property("text").toString(), QStringLiteral("SUN"));
        }
        // The rings' four tiers; none for no progress, none on the selected day.
        const bool dark = QByteArray(look) == "dark";
        // Shares of 1.0 and 0.75 fall in the top tier, 0.5 in the second, 0.25 in the third and
        // 0.1 in the last. The upper three tiers have the same colours as the levels of the
        // progress card.
        const struct {
            const char* day;
            const char* light;
            const char* dark;
        } rings[] = {{"2026-12-01", "#29b373", "#1a804d"}, {"2026-12-02", "#29b373", "#1a804d"},
                     {"2026-12-03", "#338cf2", "#2659b3"}, {"2026-12-04", "#ffc73f", "#d99a2e"},
                     {"2026-12-05", "#ff5252", "#bf2e2e"}};
        for (const auto& ring : rings) {
            SCOPED_TRACE(ring.day);
            // The joined name is a temporary that lives until the end of this statement, which is
            // long enough for the lookup to use its characters.
            QQuickItem* item = s.scene->find(("habitDayRing_" + QByteArray(ring.day)).constData());
            ASSERT_TRUE(item);
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->property("color").value<QColor>().name(), QString::fromLatin1(dark ? ring.dark : ring.light));
        }
        EXPECT_FALSE(s.scene->find("habitDayRing_2026-12-06")->isVisible());
        // The 10th has a full share, so it is the selection that hides its ring. The 6th above has
        // none because its share is 0.
        EXPECT_FALSE(s.scene->find("habitDayRing_2026-12-10")->isVisible());
        // Later days are dimmed and ignore clicks; today and earlier days are taken, the selected one too.
        EXPECT_DOUBLE_EQ(s.scene->find("habitDay_2026-12-18")->opacity(), 0.6);
        EXPECT_DOUBLE_EQ(s.scene->find("habitDay_2026-12-17")->opacity(), 1.0);
        // Days run left to right in every language.
        EXPECT_LT(s.scene->find("habitDay_2026-12-10")->mapToScene({0, 0}).x(),
                  s.scene->find("habitDay_2026-12-11")->mapToScene({0, 0}).x());
        // The function is called directly, so the day need not be scrolled into view. A QML
        // function with untyped parameters takes them as QVariant, so the argument has to be
        // passed as that type for the call to find it.
        QMetaObject::invokeMethod(strip, "tap", Q_ARG(QVariant, QStringLiteral("2026-12-18")));
        QMetaObject::invokeMethod(strip, "tap", Q_ARG(QVariant, QStringLiteral("2026-12-17")));
        // Nothing writes the picked day back to selectedDay, so the 10th is still the selected day
        // at this tap.
        QMetaObject::invokeMethod(strip, "tap", Q_ARG(QVariant, QStringLiteral("2026-12-10")));
        EXPECT_EQ(listProperty(s.scene->root.get(), "picked"),
                  (QStringList{QStringLiteral("2026-12-17"), QStringLiteral("2026-12-10")}));
        // The same two days in the same order: the refused 18th leaves neither a pick nor an
        // event.
        EXPECT_EQ(listProperty(s.scene->root.get(), "recorded"),
                  (QStringList{QStringLiteral("habit_calendar_day_tapped 2026-12-17"),
                               QStringLiteral("habit_calendar_day_tapped 2026-12-10")}));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, TheTrackerOpensOnTodayInEveryLook)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        HabitScreen s(look, trackerWindow);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        QQuickItem* tracker = s.scene->find("tracker");
        ASSERT_TRUE(tracker);
        // The wait has to outlast the loading state and the recording of the opening event, since
        // both are checked below.
        s.settle(1400);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-tracker-%1").arg(look));
        auto* viewModel = tracker->property("viewModel").value<HabitTrackerViewModel*>();
        ASSERT_TRUE(viewModel);
        EXPECT_FALSE(s.scene->find("habitTrackerLoading")->isVisible());
        EXPECT_FALSE(s.scene->find("habitNewerStoreNotice")->isVisible());
        // The day has to come from the fixture's clock and not from the date of the machine
        // running the test.
        EXPECT_EQ(viewModel->selectedDayText(), dayText(today));
        // The opening event comes after the reminders, with the selected day's counts.
        const auto events = s.recording.events();
        ASSERT_FALSE(events.isEmpty());
        // Searched by name and not by position, because other events may have been recorded before
        // it.
        const auto opened = std::find_if(events.begin(), events.end(), [](const auto& e) {
            return e.name == QStringLiteral("habit_tracker_view_opened");
        });
        ASSERT_NE(opened, events.end());
        // Compared with the view model and not with fixed numbers, so the check also holds when no
        // store could be opened and there are no habits.
        EXPECT_EQ(opened->properties.value(QStringLiteral("totalHabits")).toInt(), viewModel->selectedTotal());
        EXPECT_EQ(opened->properties.value(QStringLiteral("completedToday")).toInt(), viewModel->selectedCompleted());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, AStoreKeptForANewerVersionIsToldInEveryLook)
{
    QmlWarningGuard guard;
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        // The last argument leaves the store null and sets the environment's flag, which is how
        // the tracker can tell this case from a store that merely failed to open.
        HabitScreen s(look, trackerWindow, false, true);
        ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
        s.settle(1400);
        saveScreen(s.scene->root.get(), QStringLiteral("habit-tracker-newer-store-%1").arg(look));
        QQuickItem* notice = s.scene->find("habitNewerStoreNotice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        // The wording differs by language, so the test only requires that there is some text.
        EXPECT_FALSE(notice->property("text").toString().isEmpty());
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, TheButtonsPushOpenAndRecordAndAnEmptyStackReloads)
{
    QmlWarningGuard guard;
    HabitScreen s("en", trackerWindow);
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    ASSERT_TRUE(s.scene->activate());
    s.settle();
    // The stack is a plain QtObject and not a visual item, so it is looked up as a QObject child
    // and not through the scene's find().
    QObject* stack = s.scene->root->findChild<QObject*>(QStringLiteral("stack"));
    ASSERT_TRUE(stack);
    auto* viewModel = s.scene->find("tracker")->property("viewModel").value<HabitTrackerViewModel*>();
    ASSERT_TRUE(viewModel);
    // Drops what opening the tracker has recorded so far, so the lists below hold the buttons'
    // events.
    s.recording.clear();

    // The window's stack only notes the name and raises its depth. No screen covers the tracker,
    // so the second button is still there to be clicked.
    s.scene->click(s.scene->find("habitAddButton"));
    s.scene->click(s.scene->find("habitReportButton"));
    EXPECT_EQ(listProperty(stack, "pushed"), (QStringList{QStringLiteral("habitAdding"), QStringLiteral("habitReport")}));
    // Only the add button has an event; the report screen sends its own.
    EXPECT_EQ(s.eventNames(), QList<QString>{QStringLiteral("habit_add_screen_opened")});

    // The calendar button records, then asks the model for the picker, which shows as a card.
    s.recording.clear();
    s.scene->click(s.scene->find("habitCalendarButton"));
    s.settle(250);
    EXPECT_EQ(s.eventNames(), QList<QString>{QStringLiteral("habit_date_picker_opened")});
    EXPECT_TRUE(viewModel->showDatePicker());
    // The presenter counts the cards open over the window, and the picker is the only one.
    EXPECT_EQ(s.kit.presenter.count(), 1);
    saveScreen(s.scene->root.get(), QStringLiteral("habit-tracker-date-picker"));
    QTest::keyClick(s.scene->root.get(), Qt::Key_Escape);
    s.settle(250);
    // The model's flag and the presenter are checked separately, because a card closed from the
    // keyboard has to be written back to the model as well.
    EXPECT_FALSE(viewModel->showDatePicker());
    EXPECT_EQ(s.kit.presenter.count(), 0);

    // A change the store refused is shown until acknowledged.
    emit viewModel->saveFailed(QStringLiteral("Couldn't save your change. Try again."));
    // The signal is raised by hand, so the message is tested without having to make the store
    // fail.
    s.settle(250);
    QQuickItem* failure = s.scene->find("habitSaveFailedMessage");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->property("text").toString(), QStringLiteral("Couldn't save your change. Try again."));
    saveScreen(s.scene->root.get(), QStringLiteral("habit-tracker-save-failed"));
    s.scene->click(s.scene->find("habitSaveFailedOk"));
    s.settle(250);
    EXPECT_EQ(s.kit.presenter.count(), 0);

    // Back to an empty stack the categories are read again; a stack that stays non-empty does nothing.
    int reloads = 0;
    // Both signals feed one counter, so the check does not depend on which of them a new read
    // raises.
    QObject::connect(viewModel, &HabitTrackerViewModel::habitCategoriesChanged, [&] { ++reloads; });
    QObject::connect(viewModel, &HabitTrackerViewModel::dailyProgressChanged, [&] { ++reloads; });
    // Changes the store without going through the model, so that reading again finds something
    // new. With unchanged data there might be no signal to count.
    if (s.store)
        s.store->setCompletion(QStringLiteral("asr_prayer"), today, true);
    // The two buttons have already brought the depth to 2, so this makes it 3. The count is taken
    // after the push, so that only signals from the return to 0 can satisfy the check.
    QMetaObject::invokeMethod(stack, "push", Q_ARG(QVariant, QStringLiteral("habitReport")), Q_ARG(QVariant, QVariantMap()));
    const int beforeReturn = reloads;
    QMetaObject::invokeMethod(stack, "popToRoot");
    // Without a store there is nothing new to read, so the count is checked only when one was
    // opened.
    if (s.store) {
        EXPECT_GT(reloads, beforeReturn);
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

TEST(HabitTrackerScreens, TicksDeletionsAndDayTapsReachTheModelAndTheStore)
{
    QmlWarningGuard guard;
    HabitScreen s("en", trackerWindow);
    // The checks below read the store directly, so the test cannot run without one.
    if (!s.store)
        GTEST_SKIP() << "no habit store can be opened here";
    ASSERT_TRUE(s.scene->root) << s.scene->errors.join('\n').toStdString();
    ASSERT_TRUE(s.scene->activate());
    s.settle(300);
    auto* viewModel = s.scene->find("tracker")->property("viewModel").value<HabitTrackerViewModel*>();
    ASSERT_TRUE(viewModel);

    // Asr is not done today; its check button stores it done.
    QQuickItem* check = s.scene->find("habitCheck_asr_prayer");
    ASSERT_TRUE(check) << "the prayers' section is open";
    s.scene->click(check);
    s.settle(300);
    // Read from the store and not from the view model, so the tick must really have been written.
    // An undone habit may have no record, hence the check before it is used.
    const auto stored = s.store->completion(QStringLiteral("asr_prayer"), today);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isCompleted);
    EXPECT_TRUE(s.scene->find("habitCard_asr_prayer")->property("isCompleted").toBool());
    // Exactly one burst, although the model has meanwhile turned the card to completed as well.
    EXPECT_EQ(s.scene->find("habitConfetti_asr_prayer")->property("burstCount").toInt(), 1);
    // A prayer just done opens its deeds as a card over the window; it goes with Escape.
    EXPECT_TRUE(viewModel->showPrayerSubHabitsSheet());
    EXPECT_EQ(viewModel->prayerSubHabitHabitId(), QStringLiteral("asr_prayer"));
    EXPECT_EQ(s.kit.presenter.count(), 1);
    saveScreen(s.scene->root.get(), QStringLiteral("habit-tracker-ticked"), 0);
    // While the deeds are open their sheet tells its own refusals; the tracker adds no second message.
    emit viewModel->saveFailed(QStringLiteral("Couldn't save your change. Try again."));
    s.settle(250);
    // The message must not exist at all, which is stricter than being hidden. The presenter's
    // count staying at 1 confirms that the deeds are still the only card.
    EXPECT_EQ(s.scene->find("habitSaveFailedMessage"), nullptr);
    EXPECT_EQ(s.kit.presenter.count(), 1);
    QTest::keyClick(s.scene->root.get(), Qt::Key_Escape);
    s.settle(250);
    // As with the date picker, closing from the keyboard has to reset the model's flag too.
    EXPECT_FALSE(viewModel->showPrayerSubHabitsSheet());
    EXPECT_EQ(s.kit.presenter.count(), 0);

    // A past day of the strip becomes the selected day, with its events; a later day does not.
    s.recording.clear();
    QQuickItem* day = s.scene->find("habitDay_2026-12-15");
    ASSERT_TRUE(day);
    // The click goes to a place in the window, so the day is first scrolled into view near the
    // leading edge.
    s.scene->find("habitCalendarDays")->setProperty("contentX", day->x());
    s.settle();
    s.scene->click(day);
    s.settle(400);
    EXPECT_EQ(viewModel->selectedDayText(), QStringLiteral("2026-12-15"));
    // The strip's own event comes first and the one for the changed date follows, so the order is
    // part of the check.
    EXPECT_EQ(s.eventNames(), (QList<QString>{QStringLiteral("habit_calendar_day_tapped"), QStringLiteral("habit_date_changed")}));
    EXPECT_EQ(s.recording.events().first().properties.value(QStringLiteral("date")).toString(), QStringLiteral("2026-12-15"));
    saveScreen(s.scene->root.get(), QStringLiteral("habit-tracker-past-day"));
    // The selected day tapped again is picked again; a later day is not.
    s.recording.clear();
    QQuickItem* strip = s.scene->find("habitTrackerStrip");
    QMetaObject::invokeMethod(strip, "tap", Q_ARG(QVariant, QStringLiteral("2026-12-15")));
    // Both events come again although the day stays the same, so a repeated tap must not be
    // filtered out as no change.
    EXPECT_EQ(s.eventNames(), (QList<QString>{QStringLiteral("habit_calendar_day_tapped"), QStringLiteral("habit_date_changed")}));
    s.recording.clear();
    QMetaObject::invokeMethod(strip, "tap", Q_ARG(QVariant, QStringLiteral("2026-12-20")));
    // The 20th is later than today, so the tap changes neither the selected day nor the list of
    // events.
    EXPECT_EQ(viewModel->selectedDayText(), QStringLiteral("2026-12-15"));
    EXPECT_TRUE(s.eventNames().isEmpty());

    // A habit of one's own deleted through its menu and the confirmation leaves the store and the list.
    QQuickItem* walk = s.scene->find("habitName_custom_walk");
    ASSERT_TRUE(walk);
    // The 15th is still the selected day at this point, so the habit is deleted while a past day
    // is shown.
    QTest::mouseClick(s.scene->root.get(), Qt::RightButton, {},
                      walk->mapToScene(QPointF(walk->width() / 2, walk->height() / 2)).toPoint());
    s.settle();
    s.scene->click(s.scene->find("habitMenuDelete_custom_walk"));
    s.settle(250);
    s.scene->click(s.scene->find("habitDeleteConfirm"));
    s.settle(250);
    // The selection record is gone from the store itself, not just from the list on screen.
    EXPECT_FALSE(s.store->selectedHabit(QStringLiteral("custom_walk")));
    // Here a model acts on the confirmed deletion, so the card itself disappears, unlike in the
    // window that holds the section alone.
    EXPECT_FALSE(s.scene->find("habitCard_custom_walk"));
    // The user's other habit must stay, which shows that the deletion went by id and did not clear
    // the whole category.
    EXPECT_TRUE(s.scene->find("habitCard_custom_read"));
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
