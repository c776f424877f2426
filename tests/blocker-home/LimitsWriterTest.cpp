/*
 * Checks how a limit is written and edited, without a QML scene. The writer tests hand limits to
 * LimitWriter and read the result back from storage, the sheet tests drive TimeLimitSetupModel
 * with a callback standing in for the writer, and the screen tests join the two through
 * TimeLimitsModel. Usage, a test clock and recorded analytics events come from one world per test
 * or case, so the expected numbers can be worked out by hand. What a limit has used is its
 * targets' recorded seconds today less its baseline, and much of the arithmetic here follows from
 * that.
 */
#include "blocker-home/LimitWriter.h"
#include "blocker-home/TimeLimitSetupModel.h"
#include "blocker-home/TimeLimitsModel.h"

#include "BlockerHomeWorld.h"

#include "backend/AnalyticsManager.h"
#include "lock/PinCodeManager.h"
#include "lock/PinGate.h"

#include "support/ScratchIconTheme.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The limit writer over the blocker world: today's usage is the world's (Video 40 minutes, Chat 10).
struct LimitsWorld : BlockerHomeWorld {
    explicit LimitsWorld(DeviceRole role = DeviceRole::personal)
        : BlockerHomeWorld(role)
    {
        // Usage is in seconds, keyed by application id or by "web:" and a host. The m.example.com
        // entry counts towards a limit on example.com, so a limit on Video and that site sees 2400
        // + 300 = 2700 s.
        usage.seconds.insert(QStringLiteral("com.example.video"), 2400);
        usage.seconds.insert(QStringLiteral("com.example.chat"), 600);
        usage.seconds.insert(QStringLiteral("web:m.example.com"), 300);
    }
    // Reads through the same store the tests pass to the writer. The result is empty once the
    // limit is removed, so a test must know the limit exists before it uses the arrow.
    std::optional<AppLimit> stored(const QString& id) { return store.limitWithID(id); }
    // Names come in the order the events were recorded, which lets tests look at last() for the
    // newest one.
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& e : t->analytics().events())
            names << e.name;
        return names;
    }

    // Members are built from top to bottom, and the later ones take references or pointers to the
    // earlier ones, so this order matters. The writer's lambda captures this and reads usage when
    // called, which is why the constructor body can still fill usage after the writer exists.
    AnalyticsManager analytics{t->analytics()};
    PinCodeManager pins{t->keychain(), t.clock()};
    PinGate gate{&pins};
    SessionEditPolicy policy{roles, &pins};
    LimitWriter writer{{policy, gate, t->defaultCenter(), analytics, [this] { return usage; }}};
    AppLimitStore store{t->standardDefaults(), t.clock(), services.childBlocker};
};

} // namespace

// The limit has used 2600 s today (video 2400 and the site 300, less a baseline of 100). An edit keeps
// that used time: adding a target never gives the day's allowance back; a target taken away takes with
// it no more than what the remaining targets recorded today.
TEST(LimitsWriter, AnEditKeepsTheTimeAlreadyUsedToday)
{
    // The day key comes from a throwaway world, so the cases rely on a new world starting on the
    // same day. A baseline with another day's key would not be subtracted.
    const QString today = UsageTracker::dayKey(BlockerHomeWorld().now(), QTimeZone::utc());
    // The expected baseline is the new targets' total less the time used before the edit, but not
    // below zero. With Chat added the total is 2400 + 600 + 300 = 3300, and 3300 - 2600 = 700.
    // With Video swapped for Chat the total is 900, less than 2600, so the baseline is 0 and the
    // whole 900 counts as used. The "site case only" row has the same target in another spelling,
    // so nothing moves.
    const struct {
        const char* what;
        std::function<void(AppLimit&)> edit;
        std::optional<UsageBaseline> baseline; // none: the stored one is kept
        double used;
    } cases[] = {
        {"rename", [](AppLimit& l) { l.name = "Renamed"; }, std::nullopt, 2600},
        {"allowance", [](AppLimit& l) { l.allowedMinutes = 90; }, std::nullopt, 2600},
        {"site case only", [](AppLimit& l) { l.sites = QStringList{"WWW.Example.com"}; }, std::nullopt, 2600},
        {"app added", [](AppLimit& l) { l.apps.insert("com.example.chat"); }, UsageBaseline{today, 700}, 2600},
        {"site added", [](AppLimit& l) { l.sites = QStringList{"example.com", "other.org"}; },
         UsageBaseline{today, 100}, 2600},
        {"app swapped", [](AppLimit& l) { l.apps = {"com.example.chat"}; }, UsageBaseline{today, 0}, 900},
        {"app removed", [](AppLimit& l) { l.apps.clear(); }, UsageBaseline{today, 0}, 300},
    };
    for (const auto& c : cases) {
        // A new world for each case keeps one edit from changing the starting point of the next.
        LimitsWorld w;
        AppLimit original = limit("L", 30);
        original.sites = QStringList{"example.com"};
        original.startedCounting = UsageBaseline{today, 100};
        ASSERT_EQ(original.usedSeconds(w.usage), 2600);
        w.storeLimits({original});
        AppLimit edited = original;
        // With the field empty, the writer can get the used time from nowhere but the stored
        // limit.
        edited.startedCounting.reset(); // the sheet hands none
        c.edit(edited);
        ASSERT_TRUE(w.writer.save(edited, w.store).allowed()) << c.what;
        // The edited copy carries no baseline, so a missing one in storage would show that the
        // writer had saved the sheet's limit as it came.
        EXPECT_EQ(w.stored("L")->startedCounting, c.baseline.value_or(*original.startedCounting)) << c.what;
        EXPECT_EQ(w.stored("L")->usedSeconds(w.usage), c.used) << c.what;
        EXPECT_FALSE(w.eventNames().contains("app_limit_created")) << c.what;
    }
}

// Yesterday's baseline does not count today: an app added today keeps today's full use of the others.
TEST(LimitsWriter, AnEditOnANewDayKeepsTodaysUse)
{
    LimitsWorld w;
    AppLimit original = limit("L", 30);
    // Had these 2000 s been subtracted, the limit would seem to have used 400 s instead of Video's
    // full 2400.
    original.startedCounting = UsageBaseline{QStringLiteral("2000-01-01"), 2000};
    w.storeLimits({original});
    AppLimit edited = original;
    edited.apps.insert("com.example.chat");
    ASSERT_TRUE(w.writer.save(edited, w.store).allowed());
    // Video and Chat now total 3000 s, so keeping 2400 as used takes a new baseline of 600 for
    // today.
    EXPECT_EQ(w.stored("L")->usedSeconds(w.usage), 2400);
}

// An edit is matched by id and replaces the limit where it stands. Removing and appending it
// instead would give A, B, Renamed, C.
TEST(LimitsWriter, AnEditKeepsTheLimitsPlaceInTheList)
{
    LimitsWorld w;
    w.storeLimits({limit("A", 10), limit("L", 30), limit("B", 20)});
    AppLimit edited = *w.stored("L");
    edited.name = "Renamed";
    edited.apps.insert("com.example.chat");
    ASSERT_TRUE(w.writer.save(edited, w.store).allowed());
    ASSERT_TRUE(w.writer.save(limit("C", 5), w.store).allowed()); // a new one goes last
    QStringList order;
    // A second store over the same defaults shows that the order was written out, not just kept in
    // the memory of w.store.
    const AppLimitStore reader(w.t->standardDefaults(), w.t.clock(), w.services.childBlocker);
    for (const AppLimit& l : reader.limits())
        order << l.name;
    EXPECT_EQ(order, (QStringList{"A", "Renamed", "B", "C"}));
}

// The baseline of a new limit is the time its targets have already used, here Video's 2400 s, so
// it starts with nothing used. Saving the same id again is an edit: the baseline stays and no
// second creation is recorded, though the policy notification is still posted. Two saves and one
// removal therefore make three posts.
TEST(LimitsWriter, ANewLimitCountsFromNowAndIsRecordedOnce)
{
    LimitsWorld w;
    int posted = 0;
    auto token = w.t->defaultCenter().addObserver("veskBlockingPolicyChanged", [&](const auto&) { ++posted; });
    AppLimit fresh = limit("NEW", 20);
    ASSERT_TRUE(w.writer.save(fresh, w.store).allowed());
    EXPECT_EQ(w.stored("NEW")->startedCounting, (UsageBaseline{w.usage.day, 2400}));
    // This copy still has no baseline of its own. Nothing was used before the edit, so the writer
    // arrives at 2400 - 0 = 2400 again.
    fresh.name = "Again";
    ASSERT_TRUE(w.writer.save(fresh, w.store).allowed());
    EXPECT_EQ(w.stored("NEW")->startedCounting, (UsageBaseline{w.usage.day, 2400}));
    EXPECT_EQ(w.eventNames(), QStringList{"app_limit_created"});
    EXPECT_EQ(w.t->analytics().events().first().properties.value("minutes"), 20);
    EXPECT_EQ(posted, 2);

    ASSERT_TRUE(w.writer.remove("NEW", w.store).allowed());
    EXPECT_FALSE(w.stored("NEW"));
    EXPECT_EQ(w.eventNames().last(), "app_limit_deleted");
    EXPECT_EQ(posted, 3);
}

TEST(LimitsWriter, TheWritePathRefusesWhatThePolicyRefuses)
{
    // A limit made strict in storage after the screen read it.
    {
        LimitsWorld w;
        w.storeLimits({limit("S", 30)});
        // This copy is taken while the limit is not yet strict, and stays that way after storage
        // changes. The writer has to judge by the stored limit, otherwise an outdated screen could
        // raise the allowance from 30 to 600.
        AppLimit shown = *w.stored("S");
        AppLimit strict = shown;
        strict.isStrict = true;
        w.storeLimits({strict});
        shown.allowedMinutes = 600;
        EXPECT_EQ(w.writer.save(shown, w.store).refusal, SessionEditPolicy::Refusal::strict);
        EXPECT_EQ(w.writer.remove("S", w.store).refusal, SessionEditPolicy::Refusal::strict);
        EXPECT_EQ(w.stored("S")->allowedMinutes, 30);
    }
    // A child's Mac without a parent unlock is refused; an organisation's Mac keeps its user's own limits.
    {
        LimitsWorld w(DeviceRole::familyChild);
        w.storeLimits({limit("L", 30)});
        EXPECT_FALSE(w.writer.save(limit("NEW", 30), w.store).allowed());
        EXPECT_FALSE(w.writer.remove("L", w.store).allowed());
        // A refusal has to leave storage untouched: the old limit stays and the new one does not
        // appear.
        EXPECT_TRUE(w.stored("L"));
        EXPECT_FALSE(w.stored("NEW"));
    }
    {
        LimitsWorld w(DeviceRole::fleet);
        w.storeLimits({limit("L", 30)});
        EXPECT_TRUE(w.writer.save(limit("NEW", 30), w.store).allowed());
        EXPECT_TRUE(w.writer.remove("L", w.store).allowed());
        EXPECT_FALSE(w.stored("L"));
        EXPECT_TRUE(w.stored("NEW"));
    }
    // With a PIN set, edits and removals need it; creating does not.
    {
        LimitsWorld w;
        ASSERT_TRUE(w.pins.setPin("1234"));
        w.storeLimits({limit("L", 30)});
        EXPECT_TRUE(w.writer.save(limit("NEW", 30), w.store).allowed());
        // A direct removal is refused without opening the PIN gate. The caller has to go through
        // request, as below.
        EXPECT_EQ(w.writer.remove("L", w.store).refusal, SessionEditPolicy::Refusal::pinRequired);
        bool removed = false;
        // The action is held back until the PIN is accepted, and then runs inside submit, so the
        // result can be read right after it. The removal itself goes through the writer again and
        // passes the policy this time, because the PIN has been given.
        w.writer.request(SessionEditPolicy::Operation::remove, "L", w.store,
                         [&] { removed = w.writer.remove("L", w.store).allowed(); });
        EXPECT_FALSE(removed);
        ASSERT_TRUE(w.gate.submit("1234"));
        EXPECT_TRUE(removed);
        EXPECT_FALSE(w.stored("L"));
    }
}

namespace {

// The result points into the world, so the world must outlive the sheet that uses it.
TimeLimitSetupEnvironment setupEnvironment(LimitsWorld& w)
{
    TimeLimitSetupEnvironment env;
    env.analytics = &w.analytics;
    env.appInfo = &BlockerHomeWorld::appInfo;
    return env;
}

} // namespace

// The first appeared() copies the stored limit into the sheet. Later ones record the opening event
// again but leave the fields alone, otherwise closing a picker would throw away what the user had
// typed.
TEST(LimitsSetupSheet, IsSeededOnceSoUnsavedEditsSurviveAnotherAppearance)
{
    LimitsWorld w;
    AppLimit stored = limit("L", 45, {"com.example.chat", "com.example.game"});
    stored.blockUntil = BlockUntil::duration(5);
    stored.selectedDays = QSet<Day>{Day::monday, Day::friday};
    stored.blockedUntilDate = w.at(30);
    // Stored as switched off, to show further down that saving from the sheet turns a limit on
    // again.
    stored.isEnabled = false;
    std::optional<AppLimit> handed;
    TimeLimitSetupModel sheet(setupEnvironment(w), stored, [&](const AppLimit& l) {
        handed = l;
        return true;
    });
    QSignalSpy dismissed(&sheet, &TimeLimitSetupModel::dismissRequested);
    sheet.appeared();
    EXPECT_EQ(sheet.name(), "L");
    EXPECT_EQ(sheet.blockedMinutes(), 5);
    // One step adds a quarter of an hour: 5 becomes 20.
    sheet.stepUp();
    EXPECT_EQ(sheet.blockedMinutes(), 20);
    sheet.setName("Unsaved");
    sheet.setApps({"com.example.video"});
    sheet.appeared(); // a picker card closed over the sheet
    EXPECT_EQ(sheet.name(), "Unsaved");
    EXPECT_EQ(sheet.apps(), QStringList{"com.example.video"});
    EXPECT_EQ(sheet.blockedMinutes(), 20);
    EXPECT_EQ(w.eventNames(), (QStringList{"time_limit_setup_opened", "time_limit_setup_opened"}));

    // Zero is raised to the smallest allowance, 5 minutes. Both the limit handed over and the
    // analytics event must carry the raised value, not the 0 that was set.
    sheet.setAllowedMinutes(0);
    ASSERT_TRUE(sheet.save());
    EXPECT_EQ(dismissed.count(), 1);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->id, "L");
    EXPECT_EQ(handed->allowedMinutes, 5);
    EXPECT_EQ(handed->blockUntil, BlockUntil::duration(20));
    EXPECT_EQ(handed->selectedDays, (QSet<Day>{Day::monday, Day::friday}));
    EXPECT_EQ(handed->sites, std::nullopt);
    // The sheet has to hand a block already running back unchanged, or saving an edit would end it
    // early.
    EXPECT_EQ(handed->blockedUntilDate, stored.blockedUntilDate);
    EXPECT_TRUE(handed->isEnabled);
    // The sheet leaves the baseline out; working it out is the writer's part.
    EXPECT_EQ(handed->startedCounting, std::nullopt);
    EXPECT_EQ(w.t->analytics().events().last().properties.value("allowed_minutes"), 5);
}

TEST(LimitsSetupSheet, ANewSheetAndItsTexts)
{
    LimitsWorld w;
    bool refuse = true;
    // No limit is passed, so the sheet starts from its defaults. The callback's return value
    // decides whether a save counts, and it reads refuse by reference, so the test can change the
    // answer later.
    TimeLimitSetupModel sheet(setupEnvironment(w), std::nullopt, [&](const AppLimit&) { return !refuse; });
    QSignalSpy dismissed(&sheet, &TimeLimitSetupModel::dismissRequested);
    sheet.appeared();
    EXPECT_EQ(sheet.name(), "Daily Limit");
    EXPECT_EQ(sheet.headline(), "What to limit");
    EXPECT_EQ(sheet.scheduleLine(), "Every day · then blocked until tomorrow");
    EXPECT_FALSE(sheet.canSave());
    EXPECT_FALSE(sheet.appsSummary().isValid());

    sheet.setApps({"com.example.video", "com.example.chat", "com.example.game", "org.gone.app", "com.example.zz"});
    // The count covers all five applications, but names appear just for those that have one,
    // sorted by name and not in the order given. The website summary keeps the given order and
    // cuts after three.
    EXPECT_EQ(sheet.appsSummary().toString(), "5 apps \u2022 Chat, Game, Video");
    sheet.setSites({"a.com", "b.com", "c.com", "d.com"});
    EXPECT_EQ(sheet.sitesSummary().toString(), "4 websites \u2022 a.com, b.com, c.com\u2026");
    EXPECT_EQ(sheet.headline(), "Limits 5 apps · 4 websites to 30m a day");
    sheet.setUntilTomorrow(false);
    EXPECT_EQ(sheet.scheduleLine(), "Every day · then blocked for 1h");
    // A blank name does not block saving, while an empty set of days does.
    sheet.setName(" ");
    EXPECT_TRUE(sheet.canSave());
    sheet.setDays({});
    EXPECT_FALSE(sheet.canSave());
    sheet.setDays({2, 3, 4, 5, 6, 7});
    // A refused save keeps the sheet open.
    EXPECT_FALSE(sheet.save());
    EXPECT_EQ(dismissed.count(), 0);
    refuse = false;
    EXPECT_TRUE(sheet.save());
    // Nothing handed an id in, so the sheet has to make one itself.
    EXPECT_EQ(sheet.draftLimit().id.size(), 36);
    EXPECT_EQ(sheet.draftLimit().selectedDays->size(), 6);
}

TEST(LimitsScreen, ThePrimerIsOwnedByTheScreenAndStopsWithIt)
{
    LimitsWorld w;
    TimeLimitsEnvironment env;
    env.makeStore = [&] { return std::make_unique<AppLimitStore>(w.t->standardDefaults(), w.t.clock(), w.services.childBlocker); };
    env.writer = &w.writer;
    env.analytics = &w.analytics;
    env.defaultCenter = &w.t->defaultCenter();
    env.clock = &w.t.clock();
    env.hasPermission = [] { return false; };
    {
        auto screen = std::make_unique<TimeLimitsModel>(env);
        screen->appeared();
        // The primer is due 500 ms after the screen appears. Destroying the model must cancel that
        // wait, or the callback would run on a dead object when the clock moves past it.
        screen.reset(); // gone before half a second
        w.t.clock().advance(std::chrono::seconds(1));
        EXPECT_FALSE(w.eventNames().contains("app_blocker_permission_primer_shown"));
    }
    TimeLimitsModel screen(env);
    screen.appeared();
    // Stopping at 499 ms and then adding one pins the delay to exactly half a second.
    w.t.clock().advance(std::chrono::milliseconds(499));
    EXPECT_FALSE(screen.showPrimer());
    w.t.clock().advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(screen.showPrimer());
    EXPECT_EQ(w.eventNames().last(), "app_blocker_permission_primer_shown");
    // Without the permission the card opens nothing.
    screen.cardTapped();
    EXPECT_EQ(screen.setup(), nullptr);
}

TEST(LimitsScreen, StrictRowsShowTheLockAndOrganisationLimitsAreReadOnly)
{
    LimitsWorld w;
    AppLimit strict = limit("S", 30);
    strict.isStrict = true;
    w.storeLimits({limit("L", 150), strict});
    TimeLimitsEnvironment env;
    env.makeStore = [&] { return std::make_unique<AppLimitStore>(w.t->standardDefaults(), w.t.clock(), w.services.childBlocker); };
    env.writer = &w.writer;
    env.clock = &w.t.clock();
    env.hasPermission = [] { return true; };
    env.appInfo = &BlockerHomeWorld::appInfo;
    env.orgUsageLimits = [] { return QMap<QString, qint64>{{"com.example.video", 40}, {"org.gone.app", 10}, {"com.example.chat", 60}}; };
    env.usage = [&] { return w.usage; };
    TimeLimitsModel screen(env);
    screen.appeared();
    ASSERT_EQ(screen.limits().size(), 2);
    EXPECT_EQ(screen.limits().first().toMap().value("allowance"), "2h 30m");
    screen.rowTapped("S");
    EXPECT_TRUE(screen.showStrictAlert());
    EXPECT_EQ(screen.setup(), nullptr);
    // The flag is cleared first, otherwise the check after the delete tap would pass on what the
    // row tap left behind.
    screen.setShowStrictAlert(false);
    screen.rowDeleteTapped("S");
    EXPECT_TRUE(screen.showStrictAlert());
    EXPECT_FALSE(screen.showDeleteAlert());

    const QVariantList org = screen.orgLimits();
    ASSERT_EQ(org.size(), 2); // the app that is not installed is left out
    EXPECT_EQ(org[0].toMap().value("id"), "com.example.chat");
    EXPECT_EQ(org[0].toMap().value("limitText"), "1h 0m");
    EXPECT_EQ(org[0].toMap().value("blocked"), false);
    // Reaching the limit is enough to be blocked: 2400 s is exactly 40 minutes. Chat has used 600
    // s of its 3600 and stays open.
    EXPECT_EQ(org[1].toMap().value("blocked"), true); // 40 minutes used of 40

    screen.rowTapped("L");
    ASSERT_NE(screen.setup(), nullptr);
    // There is no view here to report that the sheet appeared, so the test does it; this fills the
    // fields from the stored limit before the name is changed.
    screen.setup()->appeared();
    screen.setup()->setName("Renamed");
    EXPECT_TRUE(screen.setup()->save());
    // The screen works on a store from makeStore, while this reads through the world's own one, so
    // the new name must have reached the shared defaults.
    EXPECT_EQ(w.stored("L")->name, "Renamed");
}

// An organisation limit's application whose desktop entry names a theme icon shows it; one the theme
// lacks shows the generic icon.
TEST(TimeLimitsScreen, ThemeIconsReachTheRows)
{
    // The theme is set up before the screen exists, so the icon can be found when the rows are
    // built.
    ScratchIconTheme theme;
    theme.addThemeIcon("org.example.Chat");
    LimitsWorld w;
    TimeLimitsEnvironment env;
    env.makeStore = [&] { return std::make_unique<AppLimitStore>(w.t->standardDefaults(), w.t.clock(), w.services.childBlocker); };
    env.writer = &w.writer;
    env.clock = &w.t.clock();
    env.hasPermission = [] { return true; };
    env.appInfo = [](const QString& id) -> std::optional<InstalledApps::Info> {
        return InstalledApps::Info{id, id == "com.example.chat" ? "org.example.Chat" : "org.example.Unknown"};
    };
    env.orgUsageLimits = [] { return QMap<QString, qint64>{{"com.example.chat", 60}, {"com.example.video", 40}}; };
    env.usage = [&] { return w.usage; };
    TimeLimitsModel screen(env);
    screen.appeared();
    const QVariantList org = screen.orgLimits();
    ASSERT_EQ(org.size(), 2);
    // The icon travels inside the row as a PNG data URL, so QML needs neither a file path nor an
    // image provider to show it.
    EXPECT_TRUE(org[0].toMap().value("icon").toString().startsWith("data:image/png;base64,"));
    EXPECT_EQ(org[1].toMap().value("icon"), "");
}
