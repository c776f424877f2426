/*
 * Tests the menu-bar extra from the stored sessions up to the tray icon: the list of sessions in
 * force, the label that reduces it to one title, the menu rows, and the tray menu that mirrors
 * them. A test stores sessions, calls build() to create list, label and menu, then changes a
 * source and compares the texts. The list reads its sources again on a timer, on a posted policy
 * change and on refresh(), and label and menu follow it. The Safe Internet row is driven through
 * simulated DNS settings.
 */
#include "app/MacMenuBarLabel.h"
#include "app/MacMenuBarMenu.h"
#include "app/MenuBarExtra.h"
#include "app/MenuBarSessions.h"
#include "blocking/ChildBlockerLink.h"
#include "blocking/EmergencyPass.h"
#include "blocking/ScheduleStore.h"
#include "platform/DnsSettings.h"
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStatus.h"
#include "ui-kit/LanguageManager.h"

#include "support/TestPlatform.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

using namespace std::chrono_literals;
using Kind = MenuBarItem::Kind;
using Action = MenuBarItem::Action;
using State = SafeInternetStatus::State;

namespace {

// Handling one queued event can post another, so the loop is run several times. Five passes keep
// it bounded, and it does not wait for anything that needs real time.
void drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The stored sessions, the Safe Internet status and the language of one test, with the menu-bar list,
// label and menu over them.
class MenuBarTest : public ::testing::Test {
protected:
    // The language is built with "en", so texts are expected in English until a test selects
    // another language.
    MenuBarTest()
        : language(t->standardDefaults(), QStringLiteral("en"))
        , skips(t->standardDefaults(), t.clock())
        , resolvers(t->standardDefaults(), t.clock())
        , status(t.clock(), t->standardDefaults(), t->simulatedDnsSettingsManager(), t->defaultCenter())
    {
        // formatRemaining() takes no language argument, so it has to find the test's language
        // through the shared manager.
        LanguageManager::setShared(&language);
        resolvers.setServers(resolverPresets());
        // The status asks this callback, so a new value of `paused` shows once the status is
        // refreshed.
        status.setPauseSource([this] { return paused; });
    }

    // The shared pointer refers to a member of this fixture. A destructor's body runs before the
    // members are destroyed, so it is cleared while the language still exists.
    ~MenuBarTest() override { LanguageManager::setShared(nullptr); }

    QDateTime now() { return t.clock().now(); }

    // The session began ten minutes ago and ends `left` from now, so it is in force at once for
    // any positive `left`.
    PCSchedule instant(const QString& id, const QString& name, std::chrono::seconds left)
    {
        PCSchedule session;
        session.id = id;
        session.name = name;
        session.type = ScheduleType::instant;
        session.startTime = now().addSecs(-600);
        session.endTime = now().addSecs(left.count());
        return session;
    }

    // Its end equals the present moment, so what keeps it in the list is its type and not its
    // times.
    PCSchedule alwaysOn(const QString& id, const QString& name)
    {
        PCSchedule session = instant(id, name, 0s);
        session.type = ScheduleType::alltime;
        return session;
    }

    // Replaces the whole stored list through a short-lived store of its own. A test that calls
    // this after build() calls refresh() next, so that the list under test reads the new sessions.
    void store(QList<PCSchedule> sessions)
    {
        ScheduleStore writer(t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker);
        writer.setSchedules(std::move(sessions));
        ASSERT_TRUE(writer.save());
    }

    // Kept out of the constructor so that a test can store sessions and mark skips first and have
    // them in the list from its first read. The list has to come first, as label and menu are
    // built over it.
    void build()
    {
        sessions = std::make_unique<MenuBarSessions>(t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker,
                                                     skips);
        label = std::make_unique<MacMenuBarLabel>(*sessions, &language);
        menu = std::make_unique<MacMenuBarMenu>(*sessions, status, &language);
    }

    // Drives the status to `state` as the system and the monitor would.
    void setSafeInternet(State state)
    {
        std::optional<QUuid> protecting;
        for (const Resolver& resolver : resolverPresets()) {
            if (resolver.level == ProtectionLevel::strong)
                protecting = resolver.id;
        }
        // Each other state differs from `on` in one input: `off` has no resolver in use,
        // `pendingSetup` passes false as the last stored value, and `paused` sets the flag the
        // pause source returns.
        resolvers.setUsedID(state == State::off ? std::nullopt : protecting);
        t->simulatedDnsSettingsManager().setStored(platform::SimulatedDnsSettingsManager::Stored{
            platform::DnsOverHttpsSettings{{}, QUrl("https://strong.veskdns.quorle.com/dns-query")}, {},
            state != State::pendingSetup});
        paused = state == State::paused;
        // Called once all three inputs are set, so that the status is worked out from a consistent
        // set.
        status.refresh();
        drain();
        // Confirms that the inputs led to the wanted state; otherwise a failed set-up would look
        // like an error in the menu.
        ASSERT_EQ(status.state(), state);
    }

    // Collects the buttons that directly follow a section heading and stops at the first item of
    // another kind, here the separator. Each of them must be disabled and without an action, since
    // these rows inform and cannot be chosen. "No active sessions" is collected like a session.
    QStringList sessionRows() const
    {
        QStringList rows;
        const QList<MenuBarItem> items = menu->items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].kind == Kind::section) {
                for (qsizetype j = i + 1; j < items.size() && items[j].kind == Kind::button; ++j) {
                    EXPECT_FALSE(items[j].enabled) << items[j].title.toStdString();
                    EXPECT_EQ(items[j].action, Action::none);
                    rows << items[j].title;
                }
            }
        }
        return rows;
    }

    // Members are destroyed in reverse order, so menu and label go before the list they read, the
    // list goes before the stores, and the platform goes last.
    TestPlatform t;
    LanguageManager language;
    ChildBlockerLink childBlocker{nullptr};
    EmergencyPassSkips skips;
    ResolverStore resolvers;
    SafeInternetStatus status;
    bool paused = false;
    std::unique_ptr<MenuBarSessions> sessions;
    std::unique_ptr<MacMenuBarLabel> label;
    std::unique_ptr<MacMenuBarMenu> menu;
};

} // namespace

// Minutes are rounded down but not below one: 119 seconds give 1m, and so do 20, 0, -5 and NaN. A
// part that is zero is dropped, so 3600 gives "1h left". Hours are not turned into days: 2 × 86400
// + 60 seconds read 48h 1m.
TEST_F(MenuBarTest, FormatRemainingInTheSelectedLanguage)
{
    struct Case {
        const char* language;
        // A double, so that a case can pass NaN.
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {"en", 20, "1m left"},
        {"en", 0, "1m left"},
        {"en", -5, "1m left"},
        {"en", std::nan(""), "1m left"},
        {"en", 119, "1m left"},
        {"en", 2700, "45m left"},
        {"en", 3600, "1h left"},
        {"en", 3900, "1h 5m left"},
        {"en", 5400, "1h 30m left"},
        {"en", 2 * 86400 + 60, "48h 1m left"},
        {"fr", 3900, "1 h 5 min restant"},
        {"fr", 1500, "25 min restant"},
        {"ar", 3900, "متبقي ١ س ٥ د"},
        // A language without its own texts speaks English, with its own digits.
        {"de", 7200, "2h left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.seconds));
        language.setSelectedLanguage(QString::fromLatin1(c.language));
        EXPECT_EQ(formatRemaining(c.seconds), QString::fromUtf8(c.expected));
    }
}

// Timed sessions by nearest end, then always-on sessions by name; sessions not in force (a later one, one
// the emergency pass stopped today) are left out. The label names the session that ends first.
TEST_F(MenuBarTest, SessionsInDisplayOrder)
{
    PCSchedule later = instant("later", "Later", 2h);
    // With two hours left it would belong in the list by its end alone; the start an hour from now
    // has to keep it out.
    later.startTime = now().addSecs(3600);
    // Stored out of order so that the sorting has work to do: 20 seconds, 25 and 90 minutes come
    // first, then Alpha before Zeta although Zeta was stored earlier.
    store({instant("long", "Long Read", 90min), alwaysOn("zeta", "Zeta"), instant("focus", "Focus", 25min),
           alwaysOn("alpha", "Alpha"), later, instant("skipped", "Skipped", 10min), instant("short", "Almost done", 20s)});
    // Marked before build(), so the first read already leaves it out. With ten minutes left it
    // would otherwise stand second.
    skips.mark({QStringLiteral("skipped")}, now());
    build();

    QStringList ids;
    for (const MenuBarSessions::Session& session : sessions->sessions())
        ids << session.id;
    EXPECT_EQ(ids, QStringList({"short", "focus", "long", "alpha", "zeta"}));
    EXPECT_EQ(sessions->sessions().first().remaining, 20.0);
    // An always-on session has no remaining time at all, which is not the same as zero: zero would
    // be written as "1m left".
    EXPECT_EQ(sessions->sessions().last().remaining, std::nullopt);
    EXPECT_EQ(sessionRows(), QStringList({QStringLiteral("Almost done — 1m left"), QStringLiteral("Focus — 25m left"),
                                          QStringLiteral("Long Read — 1h 30m left"), QStringLiteral("Alpha — Always on"),
                                          QStringLiteral("Zeta — Always on")}));
    EXPECT_EQ(label->title(), QStringLiteral("Almost done · 1m left"));
}

// A running pass wins over the sessions, then comes the timed session that ends first. Otherwise
// the title is empty and the icon stands alone, also when always-on sessions are in force.
TEST_F(MenuBarTest, LabelPriority)
{
    struct Case {
        const char* name;
        QList<PCSchedule> stored;
        // 42 * 60 + 30 seconds read 42m, rounded down, and the last 5 seconds still read 1m. No
        // value means that no pass runs.
        std::optional<int> passSecondsLeft;
        QString title;
    };
    const Case cases[] = {
        {"nothing runs: the icon alone", {}, std::nullopt, {}},
        {"only always-on sessions: the icon alone", {alwaysOn("a", "Always"), alwaysOn("b", "Block")}, std::nullopt, {}},
        {"the session that ends first",
         {alwaysOn("a", "Always"), instant("x", "Deep Work", 90min), instant("y", "Email", 25min)},
         std::nullopt,
         QStringLiteral("Email · 25m left")},
        {"a pass runs: its countdown before any session",
         {instant("y", "Email", 25min)},
         42 * 60 + 30,
         QStringLiteral("Emergency pass · 42m left")},
        {"a pass in its last seconds", {}, 5, QStringLiteral("Emergency pass · 1m left")},
    };
    // Built once for all cases, so each case also shows that the title of the one before is
    // replaced.
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        sessions->refresh();
        label->setPassSecondsLeft(c.passSecondsLeft);
        EXPECT_EQ(label->title(), c.title);
    }

    // The pass ends: the session shows again.
    QSignalSpy titles(label.get(), &MacMenuBarLabel::titleChanged);
    store({instant("y", "Email", 25min)});
    sessions->refresh();
    label->setPassSecondsLeft(std::nullopt);
    EXPECT_EQ(label->title(), QStringLiteral("Email · 25m left"));
    // One signal although two sources changed: while the pass runs, the new session does not alter
    // the title, so the change comes with the end of the pass.
    EXPECT_EQ(titles.count(), 1);
}

// The list follows the clock every 30 seconds and a policy change at once, and stops with its owner.
TEST_F(MenuBarTest, RefreshesOnTheTimerAndOnPolicyChanges)
{
    store({instant("focus", "Focus", 25min)});
    build();
    QSignalSpy changes(sessions.get(), &MenuBarSessions::sessionsChanged);

    // One second short of the period: nothing is announced and the title stays. The next second
    // completes the 30.
    t.clock().advance(29s);
    drain();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(label->title(), QStringLiteral("Focus · 25m left"));
    t.clock().advance(1s);
    drain();
    EXPECT_EQ(changes.count(), 1);
    // 25 × 60 − 30 = 1470 seconds.
    EXPECT_EQ(sessions->sessions().first().remaining, 1470.0);
    // Two more ticks leave 1410 seconds, which is 23 and a half minutes and reads 23m.
    t.clock().advance(60s);
    drain();
    EXPECT_EQ(label->title(), QStringLiteral("Focus · 23m left"));

    // A session started elsewhere: shown as soon as the change is announced, not at the next tick.
    {
        ScheduleStore writer(t->standardDefaults(), t->defaultCenter(), t.clock(), childBlocker);
        writer.add(instant("email", "Email", 5min));
    }
    // The clock does not move between the write and the check, so it cannot be the timer that
    // brings in the new session.
    t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    drain();
    EXPECT_EQ(label->title(), QStringLiteral("Email · 5m left"));

    const int observers = t->defaultCenter().observerCount();
    const int timers = t.clock().activeTimerCount();
    // Label and menu go first because they are built over the list. The counts were taken before,
    // so two observers and one timer are all that the three objects give back.
    label.reset();
    menu.reset();
    sessions.reset();
    EXPECT_EQ(t->defaultCenter().observerCount(), observers - 2); // its own and its schedule store's
    EXPECT_EQ(t.clock().activeTimerCount(), timers - 1);
    // With the list gone, a further announcement must not reach a destroyed object.
    t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    drain();
}

// A session in force blocks nothing while no account is signed in on a personal Mac: the label and the
// menu show none, as the Blocker tab and the emergency pass do, until blocking is enforced again.
TEST_F(MenuBarTest, ShowsNoSessionWhileBlockingIsNotEnforced)
{
    store({instant("focus", "Focus", 25min)});
    build();
    bool enforced = false;
    // The flag is captured by reference so that the test can flip it later. Setting the callback
    // makes the list evaluate it at once, as the checks follow without a refresh().
    sessions->setIsBlockingActive([&enforced] { return enforced; });
    EXPECT_TRUE(sessions->sessions().isEmpty());
    EXPECT_EQ(sessionRows(), QStringList{QStringLiteral("No active sessions")});
    EXPECT_EQ(label->title(), QString()); // the icon alone

    enforced = true;
    // Flipping the flag announces nothing, so a policy change is posted to make the list ask
    // again.
    t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    drain();
    EXPECT_EQ(sessionRows(), QStringList{QStringLiteral("Focus — 25m left")});
    EXPECT_EQ(label->title(), QStringLiteral("Focus · 25m left"));
}

// Compares the complete list of rows, so an extra or misplaced row fails just as a wrong text
// does. The paused state alone adds a row, Retry, right below the status.
TEST_F(MenuBarTest, MenuRowsFollowTheSafeInternetState)
{
    build();
    struct Case {
        State state;
        const char* title;
        bool retry;
    };
    const Case cases[] = {
        {State::off, "Safe Internet — Off", false},
        {State::pendingSetup, "Safe Internet — Finish Setup", false},
        {State::on, "Safe Internet — On", false},
        {State::paused, "Safe Internet — Paused", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QSignalSpy changes(menu.get(), &MacMenuBarMenu::itemsChanged);
        setSafeInternet(c.state);
        QList<MenuBarItem> expected = {{Kind::button, QString::fromUtf8(c.title), true, Action::safeInternet}};
        if (c.retry)
            expected.append({Kind::button, QStringLiteral("Retry"), true, Action::retry});
        // The update row is expected disabled, because setCanCheck(true) has not been called in
        // this test.
        expected.append({
            {Kind::separator, {}, true, Action::none},
            {Kind::section, QStringLiteral("Active Sessions"), true, Action::none},
            {Kind::button, QStringLiteral("No active sessions"), false, Action::none},
            {Kind::separator, {}, true, Action::none},
            {Kind::button, QStringLiteral("Open Vesk Redav"), true, Action::openMainWindow},
            {Kind::button, QStringLiteral("Check for Updates…"), false, Action::checkForUpdates},
        });
        EXPECT_EQ(menu->items(), expected);
        // The first case, `off`, may leave the menu as build() made it, so a signal is required
        // from the other states alone.
        if (c.state != State::off) {
            EXPECT_GE(changes.count(), 1);
        }
    }
}

// The callbacks write into one list, so their order is checked too: Safe Internet first opens the
// window and then asks for the page.
TEST_F(MenuBarTest, ActionsReachTheirSeams)
{
    build();
    QStringList calls;
    menu->setOpenWindow([&] { calls << "open window"; });
    // The flag is true for a set-up still to be finished and false for `on` and `off`, which lead
    // to the choice of protection.
    menu->setOpenSafeInternet([&](bool activation) { calls << (activation ? "activation guide" : "protection choice"); });
    menu->setRetry([&] { calls << "retry"; });
    menu->setCheckForUpdates([&] { calls << "check"; });

    struct Case {
        State state;
        Action action;
        QStringList calls;
    };
    const Case cases[] = {
        {State::pendingSetup, Action::safeInternet, {"open window", "activation guide"}},
        {State::on, Action::safeInternet, {"open window", "protection choice"}},
        {State::off, Action::safeInternet, {"open window", "protection choice"}},
        {State::paused, Action::retry, {"retry"}},
        {State::on, Action::openMainWindow, {"open window"}},
        // The updater cannot check: nothing, also when asked directly.
        {State::on, Action::checkForUpdates, {}},
        {State::on, Action::none, {}},
    };
    for (const Case& c : cases) {
        setSafeInternet(c.state);
        // Cleared after the state change, so that the list holds just what the trigger caused.
        calls.clear();
        menu->trigger(c.action);
        EXPECT_EQ(calls, c.calls) << int(c.state) << " " << int(c.action);
    }

    QSignalSpy canCheck(menu.get(), &MacMenuBarMenu::canCheckChanged);
    // The action that did nothing above now gets through: one flag governs both the row's enabled
    // state and the effect of the action.
    menu->setCanCheck(true);
    EXPECT_EQ(canCheck.count(), 1);
    EXPECT_TRUE(menu->items().last().enabled);
    calls.clear();
    menu->trigger(Action::checkForUpdates);
    EXPECT_EQ(calls, QStringList({"check"}));
}

// A minimised main window is restored rather than a second one opened; a closed one opens anew.
TEST_F(MenuBarTest, OpenMainWindowRestoresOrOpens)
{
    build();
    int opened = 0;
    menu->setOpenWindow([&] { ++opened; });
    // This window stays visible throughout, so it is not enough for the menu to find some open
    // window: once the main one is closed, this one must not be taken for it.
    QWindow other;
    other.setObjectName("settings");
    other.show();
    QWindow main;
    main.setObjectName("main");
    main.showMinimized();
    // Makes sure the platform did minimise the window; otherwise the check for restoring it would
    // prove nothing.
    ASSERT_TRUE(main.windowStates() & Qt::WindowMinimized);

    menu->openMainWindow();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(main.windowStates() & Qt::WindowMinimized);
    EXPECT_TRUE(main.isVisible());

    // A closed QWindow is hidden but still exists as an object, so the menu cannot go by its
    // existence.
    main.close();
    menu->openMainWindow();
    EXPECT_EQ(opened, 1);
}

TEST_F(MenuBarTest, LanguageChangeRedrawsLabelAndMenu)
{
    store({instant("focus", "Instant Block", 25min), alwaysOn("always", "Homework")});
    build();
    QSignalSpy titles(label.get(), &MacMenuBarLabel::titleChanged);
    QSignalSpy rows(menu.get(), &MacMenuBarMenu::itemsChanged);

    language.setSelectedLanguage(QStringLiteral("fr"));
    EXPECT_EQ(titles.count(), 1);
    EXPECT_GE(rows.count(), 1);
    // The session's name is the user's own text and stays as it is, while the time is written in
    // French.
    EXPECT_EQ(label->title(), QStringLiteral("Instant Block · 25 min restant"));
    EXPECT_EQ(menu->items().first().title, QStringLiteral("Internet sécurisé — Désactivé"));
    EXPECT_TRUE(sessionRows().contains(QStringLiteral("Homework — Toujours actif")));

    language.setSelectedLanguage(QStringLiteral("ar"));
    EXPECT_EQ(menu->items().last().title, QStringLiteral("التحقق من وجود تحديثات…"));
    // 90 seconds are rounded down to one minute, written with an Arabic digit. The pass also takes
    // the session's place in the title.
    label->setPassSecondsLeft(90);
    EXPECT_EQ(label->title(), QStringLiteral("تصريح الطوارئ · متبقي ١ د"));
}

// The tray shows the rows as they are: texts (a name's "&" as written), enabled states and separators;
// choosing a row runs its action; the label's title is the icon's tool tip.
TEST_F(MenuBarTest, TrayMenuMirrorsTheRows)
{
    // The name holds a tag and an ampersand, which Qt could read as markup in a tool tip and as a
    // shortcut mark in a menu.
    store({instant("focus", "<b>Read</b> & Write", 25min), alwaysOn("always", "Homework")});
    build();
    setSafeInternet(State::paused);
    menu->setCanCheck(true);
    int retries = 0;
    menu->setRetry([&] { ++retries; });
    MenuBarExtra tray(*menu, *label);

    // Writes the menu as texts: "--" for a bare separator and brackets around a disabled entry. A
    // separator that has a text is a section heading and keeps it.
    const auto shown = [&] {
        QStringList texts;
        for (QAction* action : tray.menu()->actions()) {
            QString text = action->isSeparator() && action->text().isEmpty() ? QStringLiteral("--") : action->text();
            // A menu text writes a literal "&" as "&&"; undoing that gives the text as the user
            // sees it.
            text.replace(QStringLiteral("&&"), QStringLiteral("&"));
            texts << (action->isEnabled() ? text : QStringLiteral("(%1)").arg(text));
        }
        return texts;
    };
    EXPECT_EQ(shown(), QStringList({"Safe Internet — Paused", "Retry", "--", "Active Sessions",
                                    "(<b>Read</b> & Write — 25m left)", "(Homework — Always on)", "--", "Open Vesk Redav",
                                    "Check for Updates…"}));
    // Tool tips accept rich text, so the title must arrive escaped, with &lt;b&gt; in place of the
    // real tag that the next check looks for.
    EXPECT_EQ(tray.trayIcon()->toolTip(), Qt::convertFromPlainText(QStringLiteral("<b>Read</b> & Write · 25m left")));
    EXPECT_FALSE(tray.trayIcon()->toolTip().contains(QStringLiteral("<b>")));
    EXPECT_FALSE(tray.trayIcon()->icon().isNull());
    EXPECT_FALSE(MacMenuBarLabel::icon().isNull());

    // Index 1 is the Retry row, which is there because the status is paused.
    tray.menu()->actions().at(1)->trigger();
    EXPECT_EQ(retries, 1);

    setSafeInternet(State::on);
    store({});
    sessions->refresh();
    EXPECT_EQ(shown(), QStringList({"Safe Internet — On", "--", "Active Sessions", "(No active sessions)", "--",
                                    "Open Vesk Redav", "Check for Updates…"}));
    // Without a title the tool tip falls back to the app's name.
    EXPECT_EQ(tray.trayIcon()->toolTip(), QStringLiteral("Vesk Redav"));

    // For review: the menu as the desktop draws it, in English, in Arabic and in dark colours, where the
    // icon turns light.
    store({instant("focus", "Read & Write", 25min), alwaysOn("always", "Homework")});
    sessions->refresh();
    // Both palettes are kept for putting back later, because Qt can hold a separate one for a
    // widget class such as QMenu.
    const QPalette light = QApplication::palette();
    const QPalette lightMenu = QApplication::palette("QMenu");
    // Samples one point, halfway across and a fifth of the way down, which is (32, 12) in an image
    // of 64 by 64. The point has to lie on the drawn shape, so a new icon may need another one.
    const auto iconLightness = [&] {
        const QImage icon = tray.trayIcon()->icon().pixmap(64, 64).toImage();
        return icon.pixelColor(icon.width() / 2, icon.height() / 5).lightness();
    };
    EXPECT_LT(iconLightness(), 128);
    for (const char* look : {"en", "ar", "dark"}) {
        const bool dark = QByteArray(look) == "dark";
        language.setSelectedLanguage(dark ? QStringLiteral("en") : QString::fromLatin1(look));
        if (dark) {
            QPalette palette = light;
            palette.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
            palette.setColor(QPalette::Base, QColor(0x2B, 0x2B, 0x2B));
            palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
            palette.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
            palette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
            // setColor() without a group sets the colour for all groups, so disabled rows need
            // their grey set afterwards or they would look as bright as the others.
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
            // Some Qt styles draw a second, shifted copy of disabled text in the Light colour.
            // Giving it the background's colour hides that copy.
            palette.setColor(QPalette::Disabled, QPalette::Light, QColor(0x2B, 0x2B, 0x2B));
            QApplication::setPalette(palette);
            QApplication::setPalette(palette, "QMenu"); // the desktop's menu colours
            // Lets the palette change be delivered before the icon is sampled again.
            drain();
            EXPECT_GT(iconLightness(), 128);
        }
        EXPECT_EQ(tray.menu()->isRightToLeft(), language.isRightToLeft());
        // The menu is not popped up here, so it is brought to its proper size before grab() draws
        // it.
        tray.menu()->adjustSize();
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/menu-bar-%1.png").arg(look);
        const bool saved = tray.menu()->grab().save(path);
        // The palettes are put back before the ASSERT, because a failing ASSERT returns at once
        // and would leave the dark colours to the tests that follow in the same program.
        QApplication::setPalette(light);
        QApplication::setPalette(lightMenu, "QMenu");
        ASSERT_TRUE(saved);
        std::cout << "menu-bar menu: " << path.toStdString() << std::endl;
    }
}
