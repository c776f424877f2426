/*
 * Runs the mindful pause view models, and then the QML home view over them, on figures that a test
 * writes into memory. A test fills the lists of FakeCore, whose make wraps them into the callbacks
 * of a MindfulScreensContext; the view models read through that context when they reload or when a
 * target is set. The fixture also publishes the context as the shared one, which is how the QML
 * scenes reach the same figures without being handed them. Role, policy and the parent's unlock
 * are real objects over the test platform's stores, so a test changes rights by changing those.
 * Calls that would alter data are recorded in FakeCore, and the tests compare these records to
 * tell a refused action from one that went through.
 */
#include "MindfulPauseTestHelpers.h"

#include "account/DeviceRoleState.h"
#include "account/ParentUnlock.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "blocking/OrgPolicy.h"
#include <QRegularExpression>
#include "mindful-pause/GuardedItemsAccess.h"
#include "mindful-pause/MindfulPauseHomeViewModel.h"
#include "mindful-pause/MindfulPauseSetupModel.h"
#include "mindful-pause/MindfulPauseSummaryViewModel.h"
#include "mindful-pause/MindfulScreensContext.h"
#include "platform/DesktopEntries.h"
#include "platform/PropertyList.h"
#include "watchers/WebMindfulPause.h"

#include "support/QmlWarningGuard.h"
#include "support/ScratchIconTheme.h"
#include "support/TestPlatform.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <iostream>

using namespace std::chrono_literals;
using Totals = MindfulPauseStats::Totals;
using Kind = MindfulPauseStats::Event::Kind;

namespace {

// The statistics, guarded items and reset choices the screens read, kept in memory: lifetime totals per
// key and the recent events, counted as the statistics count them.
struct FakeCore {
    // Lifetime totals and events are independent here: nothing derives one from the other, so a
    // test that checks both all-time and recent figures has to fill both.
    QStringList tracked;
    QHash<QString, Totals> lifetime;
    QList<MindfulPauseStats::Event> events;
    // The keys passed to forget, removeGuarded and storeReset, in call order, so a test can prove
    // that a refused action reached none of them.
    QStringList forgotten;
    QStringList removed;
    QList<int> stored;

    // The callbacks keep this, apps, clock and defaults by reference, so all four must outlive the
    // context built from the result.
    MindfulScreensContext::Core make(platform::Defaults& defaults, InstalledApps& apps, const platform::Clock& clock)
    {
        MindfulScreensContext::Core core;
        core.trackedApps = [this] { return tracked; };
        // A missing key sums over every target, and a missing start switches the source: lifetime
        // totals without one, the event list with one.
        core.totals = [this](const std::optional<QString>& key, const std::optional<QDateTime>& since) {
            Totals sum;
            if (!since) {
                for (auto it = lifetime.cbegin(); it != lifetime.cend(); ++it) {
                    if (key && *key != it.key())
                        continue;
                    sum.triggers += it->triggers, sum.attempts += it->attempts;
                    sum.preventions += it->preventions, sum.minutes += it->minutes;
                }
                return sum;
            }
            // Events carry seconds as a double, so the start is converted from milliseconds. An
            // event exactly at the start passes the comparison below and is counted.
            const double start = since->toMSecsSinceEpoch() / 1000.0;
            for (const auto& event : events) {
                if ((key && *key != event.app) || event.at < start)
                    continue;
                // The comparisons add 0 or 1. A let-go and a continue both count as an attempt,
                // while prevention and minutes come from a let-go alone; a trigger adds to
                // triggers and nothing else.
                sum.triggers += event.kind == Kind::triggered;
                sum.attempts += event.kind != Kind::triggered;
                if (event.kind == Kind::letGo)
                    sum.preventions += 1, sum.minutes += event.minutes;
            }
            return sum;
        };
        core.totalsByApp = [this] { return lifetime; };
        core.today = [this, &clock] {
            // Today begins at midnight in the clock's own time zone, not 24 hours ago as the
            // last-day figures do.
            const double start = clock.localNow().date().startOfDay(clock.timeZone()).toMSecsSinceEpoch() / 1000.0;
            MindfulPauseRate::Today today;
            int continued = 0;
            for (const auto& event : events) {
                // The conditional picks the counter and the right side the amount: a trigger adds
                // 1 to triggered, a continue adds 1 to continued, and a let-go lands on continued
                // with 0, so it changes nothing.
                if (event.at >= start)
                    (event.kind == Kind::triggered ? today.triggered : continued) += event.kind != Kind::letGo;
            }
            // Let-gos are what remains of the triggers after the continues: 3 triggers and 1
            // continue give 2, so an unanswered pause counts as let go. A continue just after
            // midnight whose trigger came before it would give -1, which the lower bound turns
            // into 0.
            today.letGo = std::max(0, today.triggered - continued);
            return today;
        };
        // Drops the lifetime totals of the key but leaves its events and its place in tracked, so
        // a test that removes a target and wants it back has to restore the totals alone.
        core.forget = [this](const QString& key) { forgotten << key, lifetime.remove(key); };
        core.removeGuarded = [this](const QString& key) { removed << key; };
        // A website key needs a dot after its prefix, so web:nodot is refused and web:b.example
        // accepted; any other key must belong to an app that InstalledApps can find.
        core.isValidKey = [&apps](const QString& key) {
            return key.startsWith("web:") ? key.mid(4).contains('.') : apps.info(key).has_value();
        };
        // Two different credits, so that the detail page's text shows whether the right key was
        // asked about.
        core.creditMinutes = [](const QString& key) { return key == "com.apple.Safari" ? 4 : 3; };
        core.resetOptions = [] {
            return QList<QPair<int, QString>>{{20, "Immediately"}, {30, "30 seconds"}, {60, "1 minute"},
                                              {300, "5 minutes"}, {900, "15 minutes"}};
        };
        // The strict comparison keeps the earlier and smaller option on a tie: 25 is 5 away from
        // both 20 and 30 and gives 20, and 600 is 300 away from both 300 and 900 and gives 300. A
        // value beyond the last option, such as 5000, gives 900.
        core.nearestReset = [](double grace) {
            int best = 20;
            for (int option : {30, 60, 300, 900})
                best = std::abs(option - grace) < std::abs(best - grace) ? option : best;
            return best;
        };
        // Records the choice and also writes it to the defaults, as a double, so that a later
        // reload reads it back.
        core.storeReset = [this, &defaults](int seconds) {
            stored << seconds;
            defaults.set(MindfulPauseGrace::resetSecondsKey, double(seconds));
        };
        return core;
    }
};

// Writes the smallest bundle these tests need: a folder named after the app and an Info.plist with
// its identifier and name. A failed assertion leaves this helper alone, but googletest skips a
// test body after a fatal failure in the fixture's constructor.
void makeApp(const QString& folder, const QString& bundleID, const QString& name)
{
    const QString path = folder + "/" + name + ".app";
    ASSERT_TRUE(QDir().mkpath(path + "/Contents/MacOS"));
    QFile file(path + "/Contents/Info.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(*platform::plist::toXml(QVariantMap{{"CFBundleIdentifier", bundleID}, {"CFBundleName", name}}));
}

class Screens : public ::testing::Test {
protected:
    Screens()
    {
        // The member apps is already constructed at this point, so the bundles appear after it but
        // before the context that looks them up.
        makeApp(t->paths().fixed("/Applications"), "com.apple.Safari", "Safari");
        makeApp(t->paths().fixed("/Applications"), "com.hnc.Discord", "Discord");
        context = std::make_unique<MindfulScreensContext>(fake.make(defaults(), apps, t.clock()), defaults(),
                                                          t->defaultCenter(), t.clock(), org, apps, &roles);
        // The QML scenes name no context, so the home view's own model gets the fake figures
        // through this shared pointer.
        MindfulScreensContext::setShared(context.get());
    }
    // The destructor's body runs before the members are destroyed, so the shared pointer is
    // cleared while the context it points to still exists.
    ~Screens() override { MindfulScreensContext::setShared(nullptr); }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    // Seconds with a fraction, the unit in which Event::at is compared with a start time.
    double now() { return t.clock().now().toMSecsSinceEpoch() / 1000.0; }
    // Adds an event that lies ago seconds before the test clock's present. Lifetime totals stay as
    // they are.
    void event(const QString& app, double ago, Kind kind, qint64 minutes = 0)
    {
        fake.events << MindfulPauseStats::Event{app, now() - ago, kind, minutes};
    }
    // Stores the policy as JSON where OrgMindfulPause looks for it. It posts no notification, so a
    // view model that already exists needs a reload to show it.
    void setPolicy(const OrgMindfulPause::Policy& policy)
    {
        defaults().set(OrgPolicy::mindfulPauseKey, policy.toJson());
    }
    // Changes the role for the rest of the test; there is no way back to a personal Mac. With
    // unlocked false a test can still adopt the parent's token later and go on with the same view
    // model.
    void becomeChild(bool unlocked)
    {
        ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
        if (unlocked)
            unlock.adopt(QStringLiteral("parent-token"), 900);
    }

    // The order of these members matters: the platform comes first because the others are built on
    // its stores and clock, unlock comes before the roles that refer to it, and the context comes
    // last so that it is destroyed before everything its callbacks refer to.
    TestPlatform t;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(t->keychain()), t->standardDefaults(), t->defaultCenter(), unlock};
    InstalledApps apps{InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock()};
    OrgMindfulPause org{t->standardDefaults(), t.clock(), t->defaultCenter()};
    FakeCore fake;
    std::unique_ptr<MindfulScreensContext> context;
};

} // namespace

TEST(MindfulScreenTexts, PauseSecondsPercentAndMinutes)
{
    KitTestEnvironment kit;
    // A part that is zero is left out, so 60 gives 1m and not 1m 0s, except that zero seconds
    // still need a text and give 0s.
    const struct { qint64 seconds; const char* text; } seconds[] = {{9, "9s"}, {60, "1m"}, {90, "1m 30s"}, {900, "15m"}, {0, "0s"}};
    for (const auto& c : seconds)
        EXPECT_EQ(MindfulScreenTexts::pauseSecondsText(c.seconds), c.text) << c.seconds;
    // The percentage is cut, not rounded: 2 of 3 is 66.7 and shows 66%. Steady begins at exactly
    // 70 percent, so 7 of 10 is steady and 69 of 100 is not. With no trigger there is no ratio:
    // the text is empty and the day counts as steady.
    const struct { int letGo, triggered; const char* percent; bool steady; } rates[] = {
        {0, 0, "", true}, {2, 3, "66%", false}, {7, 10, "70%", true}, {69, 100, "69%", false}, {0, 4, "0%", false}};
    for (const auto& c : rates) {
        EXPECT_EQ(MindfulScreenTexts::percentText(c.letGo, c.triggered), c.percent) << c.letGo << "/" << c.triggered;
        EXPECT_EQ(MindfulScreenTexts::isSteady(c.letGo, c.triggered), c.steady) << c.letGo << "/" << c.triggered;
    }
    const struct { qint64 minutes; const char* text; } minutes[] = {{0, "0 min"}, {45, "45 min"}, {120, "2h"}, {135, "2h 15 min"}};
    for (const auto& c : minutes)
        EXPECT_EQ(MindfulScreenTexts::minutesText(c.minutes), c.text) << c.minutes;
    // The suffix is the multiplication sign U+00D7, not the letter x.
    EXPECT_EQ(MindfulScreenTexts::timesText(12), QString("12") + QChar(0x00D7));
}

// One view model goes from an empty state to a filled one, which shows that the posted policy
// change alone refreshes its figures: after the first reload the test calls no other.
TEST_F(Screens, HomeFiguresFollowTheStatisticsAndReloadOnPolicyChanges)
{
    KitTestEnvironment kit;
    MindfulPauseHomeViewModel home(context.get());
    home.reload();
    // Nothing guarded, nothing today.
    EXPECT_TRUE(home.apps().isEmpty());
    EXPECT_EQ(home.appsSubtitle(), "Add an app to guard. Vesk Redav will pause it before it opens.");
    EXPECT_EQ(home.percentText(), "");
    EXPECT_FALSE(home.rate().isValid());
    EXPECT_TRUE(home.isSteady());
    // Nothing is stored yet, so the default grace of 30 seconds shows.
    EXPECT_EQ(home.resetSeconds(), 30);

    // Three sorts of target: an installed app, a website, and a key without an installed app or
    // any totals, which must still get a row.
    fake.tracked = {"com.apple.Safari", "web:news.example", "com.gone.App"};
    // The values are triggers, attempts, preventions and minutes, followed by a time.
    fake.lifetime["com.apple.Safari"] = {5, 4, 3, 12, now()};
    fake.lifetime["web:news.example"] = {2, 2, 1, 123, now()};
    // 3 triggers today: one continued, one let go, one not answered yet (counts as let go).
    for (int i = 0; i < 3; ++i)
        event("com.apple.Safari", 60 * (i + 1), Kind::triggered);
    event("com.apple.Safari", 30, Kind::continued);
    // The policy change brings the reload.
    t->defaultCenter().post(MindfulPauseHomeViewModel::policyChangedNotification);
    EXPECT_EQ(home.appKeys(), fake.tracked);
    const QVariantMap safari = home.apps().first().toMap();
    EXPECT_EQ(safari["name"], "Safari");
    EXPECT_EQ(safari["minutesText"], "12 min");
    EXPECT_EQ(home.apps()[1].toMap()["name"], "news.example");
    EXPECT_EQ(home.apps()[1].toMap()["minutesText"], "2h 3 min");
    EXPECT_EQ(home.apps()[2].toMap()["minutesText"], "0 min") << "a target without figures";
    EXPECT_EQ(home.appsSubtitle(), "Time each app has given back to you.");
    // Today's figures come from the events, not from the totals. The events reach back three
    // minutes, so they count as today only if the test clock stands at least that far past
    // midnight.
    EXPECT_EQ(home.triggeredToday(), 3);
    EXPECT_EQ(home.letGoToday(), 2);
    EXPECT_EQ(home.percentText(), "66%");
    EXPECT_FALSE(home.isSteady());
    EXPECT_NEAR(home.rate().toDouble(), 2.0 / 3.0, 1e-9);
    // Sums over both targets: 3 and 1 preventions make 4, and 12 and 123 minutes make 135, which
    // is 2h 15 min.
    EXPECT_EQ(home.preventionsText(), QString("4") + QChar(0x00D7));
    EXPECT_EQ(home.timeSavedText(), "2h 15 min");
}

// Each case writes a policy, reloads and compares the managed rows as joined text, so that a wrong
// value, a missing row and a wrong order all show in one comparison.
TEST_F(Screens, ManagedTargetsShowPauseGraceAndOpens)
{
    KitTestEnvironment kit;
    MindfulPauseHomeViewModel home(context.get());
    // The number beside a key is its limit of opens, where 0 means no limit and leaves the opens
    // text empty. The two values after the list are pause length and grace: missing ones give 9s
    // and 30s, while 0 and 3 are raised to 1s and 5s. In the last case the policy has no grace, so
    // the stored 900 shows as 15m.
    const struct {
        const char* name;
        OrgMindfulPause::Policy policy;
        std::optional<double> storedReset;
        QStringList rows; // key: breathes | pauses again | opens
    } cases[] = {
        {"no pause length, no grace", {{{"com.apple.Safari", 0}}, {}, {}}, std::nullopt,
         {"com.apple.Safari|Breathes for 9s|Pauses again after 30s|"}},
        {"pause length 0, grace 3", {{{"com.apple.Safari", 5}}, 0, 3}, std::nullopt,
         {"com.apple.Safari|Breathes for 1s|Pauses again after 5s|Opens today: 2 of 5"}},
        {"stored reset 900, invalid keys left out, sorted", {{{"web:b.example", 0}, {"web:nodot", 0}, {"com.missing.App", 0}, {"com.apple.Safari", 0}}, 90, {}}, 900.0,
         {"com.apple.Safari|Breathes for 1m 30s|Pauses again after 15m|", "web:b.example|Breathes for 1m 30s|Pauses again after 15m|"}},
    };
    // Two opens are recorded once for all cases, but they appear only where the app has a limit,
    // as 2 of 5.
    org.recordOpen("com.apple.Safari", t.clock().now());
    org.recordOpen("com.apple.Safari", t.clock().now());
    for (const auto& c : cases) {
        setPolicy(c.policy);
        // A stored grace is written but not cleared again, so a case without one has to come
        // before the case that sets it.
        if (c.storedReset)
            defaults().set(MindfulPauseGrace::resetSecondsKey, *c.storedReset);
        home.reload();
        QStringList rows;
        for (const QVariant& row : home.orgApps()) {
            const QVariantMap map = row.toMap();
            rows << QStringList{map["key"].toString(), map["breathesText"].toString(), map["pausesAgainText"].toString(),
                                map["opensText"].toString()}
                        .join('|');
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    EXPECT_EQ(home.orgTitle(), "Set by your organisation");
    becomeChild(false);
    // There is no reload in between: the title follows the role directly.
    EXPECT_EQ(home.orgTitle(), "Family protected");
}

// Takes one view model through the rights in order: a personal Mac, a child's Mac, the same with
// the parent's unlock, and finally with a way to save for the parent. The later steps rely on the
// 300 stored in the first one, which shows that it neither leaks into the child's view nor is
// overwritten.
TEST_F(Screens, RightsGuardSetupResetAndManagedRemoval)
{
    KitTestEnvironment kit;
    setPolicy({{{"com.apple.Safari", 0}}, {}, 60});
    MindfulPauseHomeViewModel home(context.get());
    home.reload();

    // A personal Mac: the stored grace decides; a choice is stored at once.
    const struct { std::optional<double> stored; int shown; } nearest[] = {
        {std::nullopt, 30}, {25, 20}, {45, 30}, {600, 300}, {5000, 900}};
    // The first row writes nothing and tests the default, so it must stay first. The policy's
    // grace of 60 is ignored throughout the loop.
    for (const auto& c : nearest) {
        if (c.stored)
            defaults().set(MindfulPauseGrace::resetSecondsKey, *c.stored);
        home.reload();
        EXPECT_EQ(home.resetSeconds(), c.shown);
    }
    EXPECT_TRUE(home.applyReset(300));
    EXPECT_EQ(defaults().number(MindfulPauseGrace::resetSecondsKey), 300.0);
    EXPECT_EQ(home.resetLabel(), "5 minutes");
    EXPECT_FALSE(home.applyReset(45)) << "only the five options";
    EXPECT_FALSE(home.removeManaged("com.apple.Safari")) << "not a parent-unlocked child's Mac";
    EXPECT_TRUE(fake.removed.isEmpty());
    // "MindfulPauseOpenSetup" opens the setup card.
    t->defaultCenter().post(MindfulPauseHomeViewModel::openSetupNotification);
    EXPECT_TRUE(home.showSetup());
    // The card is closed again so that the check after the next openSetupNotification can tell a
    // refused opening from one left over.
    home.setShowSetup(false);

    // A child's Mac without the parent's unlock: the policy's grace shows; nothing can be changed.
    becomeChild(false);
    home.reload();
    // The policy's 60 shows although 300 is still in the defaults from the step before.
    EXPECT_EQ(home.resetSeconds(), 60);
    EXPECT_FALSE(home.canChangeSettings());
    EXPECT_FALSE(home.applyReset(20));
    EXPECT_FALSE(home.openSetup());
    t->defaultCenter().post(MindfulPauseHomeViewModel::openSetupNotification);
    EXPECT_FALSE(home.showSetup());
    EXPECT_EQ(fake.stored, QList<int>{300});

    // With the unlock but no way to the parent yet: refused with a message, nothing stored locally.
    unlock.adopt(QStringLiteral("parent-token"), 900);
    EXPECT_TRUE(home.removeManaged("com.apple.Safari"));
    EXPECT_FALSE(home.removeManaged("com.other.App")) << "only a listed managed target";
    EXPECT_EQ(fake.removed, QStringList{"com.apple.Safari"});
    // No writer has been set on the context yet, so the choice fails with a message and the shown
    // grace stays at 60.
    EXPECT_FALSE(home.applyReset(300));
    EXPECT_EQ(home.message(), "Couldn't reach Vesk ID. Try again.");
    EXPECT_EQ(home.resetSeconds(), 60);
    EXPECT_EQ(fake.stored, QList<int>{300});

    // The parent's restriction: the same grace sends nothing; a save blocks further choices until it
    // answers; a failure shows the grace in force again.
    QList<std::pair<int, std::function<void(bool)>>> saves;
    // The writer keeps each answer callback instead of calling it, which holds a save open until
    // the test answers it.
    context->setParentMindfulPauseWriter([&](bool enabled, int seconds, std::function<void(bool)> done) {
        EXPECT_TRUE(enabled);
        saves << std::pair{seconds, std::move(done)};
    });
    EXPECT_TRUE(home.applyReset(60));
    EXPECT_TRUE(saves.isEmpty());
    // The return value says that the choice was accepted, not that it was saved: 300 shows at once
    // while the save is still open, and the later failure takes it back to 60.
    EXPECT_TRUE(home.applyReset(300));
    EXPECT_TRUE(home.savingGrace());
    EXPECT_EQ(home.resetSeconds(), 300);
    EXPECT_FALSE(home.applyReset(900));
    // One save proves that neither the unchanged 60 nor the 900 chosen during the open save
    // reached the writer.
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].first, 300);
    saves[0].second(false);
    EXPECT_FALSE(home.savingGrace());
    EXPECT_EQ(home.resetSeconds(), 60);
    EXPECT_EQ(fake.stored, QList<int>{300}) << "the local key is never written for the parent";
}

// All-time figures come from the lifetime totals and last-day figures from the events. The two
// sets are given different numbers so that a mix-up would show.
TEST_F(Screens, SummaryAndDetailCountTheLastDayAndRemoveATarget)
{
    KitTestEnvironment kit;
    MindfulPauseSummaryViewModel summary(context.get());
    summary.reload();
    EXPECT_EQ(summary.allTimePreventionsText(), QString("0") + QChar(0x00D7));
    EXPECT_EQ(summary.allTimeMinutesText(), "0 min");
    EXPECT_TRUE(summary.allTimeDescription().contains("Nothing yet"));

    fake.lifetime["com.apple.Safari"] = {6, 5, 4, 16, now()};
    fake.lifetime["web:a.example"] = {1, 1, 1, 3, now()};
    // The boundary holds because the test clock stands still between this call and the reload; a
    // clock that moved on would push the event out of the day.
    event("com.apple.Safari", 86400, Kind::letGo, 4);  // exactly a day old: counted
    event("com.apple.Safari", 86401, Kind::letGo, 4);  // a second older: not
    event("com.apple.Safari", 25 * 3600, Kind::letGo, 4);
    event("web:a.example", 10, Kind::letGo, 3);
    event("web:a.example", 5, Kind::continued);
    event("web:a.example", 20, Kind::triggered);
    summary.reload();
    EXPECT_EQ(summary.allTime().preventions, 5);
    // Two let-gos fall within the day, one for each target, with 4 and 3 minutes, hence 7 min
    // below.
    EXPECT_EQ(summary.lastDay().preventions, 2);
    EXPECT_EQ(summary.lastDayMinutesText(), "7 min");
    EXPECT_TRUE(summary.allTimeDescription().contains("added up"));

    MindfulPauseAppDetailViewModel safari(context.get());
    safari.setApp("com.apple.Safari");
    EXPECT_EQ(safari.name(), "Safari");
    EXPECT_EQ(safari.allTimePreventions(), 4);
    EXPECT_EQ(safari.allTimeTriggers(), 6);
    EXPECT_EQ(safari.lastDayPreventions(), 1);
    EXPECT_EQ(safari.creditText(), "4 min");
    MindfulPauseAppDetailViewModel site(context.get());
    site.setApp("web:a.example");
    EXPECT_EQ(site.name(), "a.example");
    // The website has three events within the day, but a let-go and a continue are not triggers,
    // so 1 is left.
    EXPECT_EQ(site.lastDayTriggers(), 1);
    EXPECT_EQ(site.creditText(), "3 min");

    QSignalSpy removed(&safari, &MindfulPauseAppDetailViewModel::removed);
    // A removal forgets the figures and takes the target off the guarded items, and announces
    // itself once; both records below must hold the key.
    EXPECT_TRUE(safari.remove());
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(fake.forgotten, QStringList{"com.apple.Safari"});
    EXPECT_EQ(fake.removed, QStringList{"com.apple.Safari"});

    // A child's Mac without the parent's unlock keeps its targets.
    becomeChild(false);
    EXPECT_FALSE(site.remove());
    EXPECT_EQ(fake.removed, QStringList{"com.apple.Safari"});
}

namespace {

// The home view of the mindful pause in a window with its sheets' host.
constexpr const char* homeScene = R"(
import VeskRuzav.MindfulPause
Window {
    width: 720; height: 1500; visible: true
    AppLanguageModifier { anchors.fill: parent
        MindfulPauseHomeView { objectName: "home"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
})";

// Waits briefly so that the scene can draw, then writes the window's picture beside the test
// program and prints its path. A picture of the same name is overwritten, so callers put the look
// into the name. A failed save fails the test but does not stop the caller.
void save(KitScene& scene, const QString& name)
{
    QTest::qWait(50);
    const QImage image = scene.root->grabWindow();
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/%1.png").arg(name);
    ASSERT_TRUE(image.save(path));
    std::cout << "screen: " << path.toStdString() << std::endl;
}

} // namespace

// Walks through the home view, reset sheet, summary and detail page once per look. Each pass
// changes stored data, so it ends by putting back what the next one expects.
TEST_F(Screens, ScreensRenderInEveryLookWithoutWarnings)
{
    // Declared outside the loop, so it also catches warnings raised while a look's scene is torn
    // down.
    QmlWarningGuard guard;
    const QString hostile = "web:<b>bold</b>.example";
    fake.tracked = {"com.apple.Safari", hostile, "com.hnc.Discord"};
    fake.lifetime["com.apple.Safari"] = {5, 4, 3, 12, now()};
    fake.lifetime[hostile] = {2, 2, 1, 135, now()};
    for (int i = 0; i < 3; ++i)
        event("com.apple.Safari", 60 * (i + 1), Kind::triggered);
    event("com.apple.Safari", 30, Kind::continued);
    setPolicy({{{"com.hnc.Discord", 5}, {"web:video.example", 0}}, 15, 3});

    for (const char* look : looks) {
        // The removal at the end of each pass forgets these totals, so they are set again. The
        // tracked list needs no such step, because the fake's removal leaves it alone.
        fake.lifetime[hostile] = {2, 2, 1, 135, now()};
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(homeScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* home = scene.find("home");
        ASSERT_NE(home, nullptr);
        const bool arabic = QLatin1String(look) == QLatin1String("ar");
        // The Arabic text has Arabic digits and percent sign and ends with the invisible Arabic
        // letter mark U+061C, which a comparison must include.
        EXPECT_EQ(scene.find("todayPercent")->property("text").toString(),
                  arabic ? QStringLiteral("٦٦٪\u061C") : QStringLiteral("66%"));
        if (arabic) {
            // Every figure the page shows is in the language's digits.
            QStringList latin;
            // A std::function, because the walk calls itself. Hidden items are not reported, but
            // their children are still visited.
            std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
                const QString text = item->property("text").toString();
                // The pattern matches Latin digits and not Arabic ones, so any match is a figure
                // that was not translated.
                if (item->isVisible() && text.contains(QRegularExpression("[0-9]")))
                    latin << text;
                for (QQuickItem* child : item->childItems())
                    collect(child);
            };
            collect(scene.root->contentItem());
            EXPECT_TRUE(latin.isEmpty()) << latin.join(" | ").toStdString();
            EXPECT_EQ(scene.find("resetLabel")->property("text").toString(), QStringLiteral("٣٠ ثانية"));
        }
        EXPECT_FALSE(scene.find("calmDay")->isVisible());
        EXPECT_TRUE(scene.find("orgSection")->isVisible());
        QQuickItem* hostileName = nullptr;
        // The tiles share one object name, so the walk also compares the text to find the tile
        // whose name contains markup.
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (item->objectName() == "appTileName" && item->property("text").toString() == "<b>bold</b>.example")
                hostileName = item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(scene.root->contentItem());
        ASSERT_NE(hostileName, nullptr);
        EXPECT_EQ(hostileName->property("textFormat").toInt(), int(Qt::PlainText));
        save(scene, QStringLiteral("mindful-home-%1").arg(look));

        // The reset sheet.
        scene.find<QObject>("resetCover")->setProperty("isPresented", true);
        // The sheet's content appears some time after the property is set, so the option is
        // awaited before the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("resetOption300") != nullptr; }));
        scene.click(scene.find("resetOption300"));
        EXPECT_EQ(defaults().number(MindfulPauseGrace::resetSecondsKey), 300.0);
        save(scene, QStringLiteral("mindful-reset-%1").arg(look));
        scene.find<QObject>("resetCover")->setProperty("isPresented", false);
        // Back to the default, so that the next look starts at 30 seconds again, which the Arabic
        // label check needs.
        defaults().remove(MindfulPauseGrace::resetSecondsKey);

        // The summary page.
        QMetaObject::invokeMethod(home, "openSummary");
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("lastDayCard") != nullptr; }));
        // The card exists before the page has finished moving in; the pause lets the picture show
        // the page at rest.
        QTest::qWait(400);
        save(scene, QStringLiteral("mindful-summary-%1").arg(look));
        QMetaObject::invokeMethod(home, "closePage");

        // A target's page and its removal question.
        QMetaObject::invokeMethod(home, "openApp", Q_ARG(QVariant, hostile), Q_ARG(QVariant, "<b>bold</b>.example"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("removeButton") != nullptr; }));
        QTest::qWait(400);
        // The same 135 minutes have other digits and words in Arabic, so the English text is
        // compared in the other looks.
        if (QByteArray(look) != "ar")
            EXPECT_EQ(scene.find("detailTimeSaved")->property("text").toString(), "2h 15 min");
        scene.find("mindfulPauseAppDetailView")->setProperty("confirmRemove", true);
        EXPECT_EQ(scene.find("removeAlertTitle")->property("textFormat").toInt(), int(Qt::PlainText));
        save(scene, QStringLiteral("mindful-detail-%1").arg(look));
        // The page may still be sliding in on a busy machine: click once it stands still.
        QQuickItem* confirm = scene.find("removeConfirm");
        // Two polls in a row must find the button at the same place. The value starts at the
        // origin, so the first poll fails for a button anywhere else and a second is needed.
        QPointF settled;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QPointF at = confirm->mapToScene(QPointF(0, 0));
            const bool still = at == settled;
            settled = at;
            return still && confirm->isVisible();
        }));
        scene.click(confirm);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.removed.isEmpty(); }, 2000));
        EXPECT_EQ(fake.removed.last(), hostile);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("removeButton") == nullptr; }));
        // Without this the next look would find the old record and pass its wait for a removal
        // before its own had happened.
        fake.removed.clear();
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// A managed application's row draws the icon its desktop entry names in the icon theme; one the theme
// lacks draws the placeholder.
TEST_F(Screens, ManagedTargetsDrawThemeIcons)
{
    QmlWarningGuard guard;
    ScratchIconTheme theme;
    // One of the two apps gets an icon and the other is left out, so both outcomes appear in the
    // same scene.
    theme.addThemeIcon("org.example.Game", QColor(0xfb, 0x8c, 0x00));
    const auto entry = [](const QString& id, const QString& name) {
        platform::DesktopEntry e;
        e.id = id;
        e.path = "/usr/share/applications/" + id + ".desktop";
        // The entry's icon has the same name as its id, which ties each managed key to the name
        // looked up in the theme.
        e.name = name;
        e.icon = id;
        e.exec = id.toLower();
        return e;
    };
    apps.setDesktopApplications([&] {
        return QList<platform::DesktopEntry>{entry("org.example.Game", "Game"), entry("org.example.Chat", "Chat")};
    });
    setPolicy({{{"org.example.Game", 0}, {"org.example.Chat", 3}}, 15, 3});
    for (const char* look : looks) {
        KitTestEnvironment kit;
        applyLook(kit, look);
        KitScene scene(homeScene);
        ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
        QQuickItem* game = scene.find("orgIcon_org.example.Game");
        QQuickItem* chat = scene.find("orgIcon_org.example.Chat");
        ASSERT_TRUE(game && chat) << look;
        // An image from an address loads in the background; it shows once it has.
        EXPECT_TRUE(QTest::qWaitFor([&] { return game->property("status").toInt() == 1; /* Image.Ready */ })) << look;
        EXPECT_TRUE(game->isVisible()) << look;
        EXPECT_FALSE(chat->isVisible()) << look;
        save(scene, QStringLiteral("mindful-home-theme-icons-%1").arg(look));
    }
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// On a child's Mac without the parent's unlock the screen stays readable: its pages open, and a tap on
// anything that changes a setting asks for the parent's lock PIN in the card the embedder gives,
// instead of acting. Once the parent has unlocked, the same taps act and nothing asks.
TEST_F(Screens, AChildsGatedTapAsksForTheParentsPin)
{
    QmlWarningGuard guard;
    fake.tracked = {"com.apple.Safari"};
    fake.lifetime["com.apple.Safari"] = {5, 4, 3, 12, now()};
    becomeChild(false);
    KitTestEnvironment kit;
    KitScene scene(R"(
import QtQuick
import VeskRuzav.MindfulPause
Window {
    width: 720; height: 900; visible: true
    AppLanguageModifier { anchors.fill: parent
        MindfulPauseHomeView {
            objectName: "home"; anchors.fill: parent
            parentUnlockCard: Component { Rectangle { objectName: "parentPinCard"; color: "#336699" } }
        }
    }
    MacModalHost { anchors.fill: parent }
})");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    QQuickItem* home = scene.find("home");
    // This is the model the view itself uses, so the checks read the state that the clicks really
    // changed.
    auto* model = home->property("viewModel").value<MindfulPauseHomeViewModel*>();
    ASSERT_NE(model, nullptr);
    QTest::qWait(50);

    for (const char* gated : {"addTile", "addButton", "resetRow"}) {
        ASSERT_NE(scene.find(gated), nullptr) << gated;
        scene.click(scene.find(gated));
        // The model asks at once, while the card is created later, which is why the card is
        // awaited and this flag is not.
        EXPECT_TRUE(model->property("askingParent").toBool()) << gated;
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentPinCard") != nullptr; })) << gated;
        EXPECT_FALSE(model->showSetup()) << gated;
        EXPECT_FALSE(scene.find<QObject>("resetCover")->property("isPresented").toBool()) << gated;
        if (QByteArray(gated) == "resetRow")
            save(scene, QStringLiteral("mindful-home-child-asks"));
        model->setProperty("askingParent", false);
        // The card must be gone before the next control is tried; otherwise the old card would
        // satisfy the next wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("parentPinCard") == nullptr; })) << gated;
    }

    // Reading is not gated: a target's page opens.
    scene.click(scene.find("appTile"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.find("mindfulPauseAppDetailView") != nullptr; }));
    EXPECT_FALSE(model->property("askingParent").toBool());
    QMetaObject::invokeMethod(home, "closePage");

    // The parent's unlock: the add tile opens the setup card.
    unlock.adopt(QStringLiteral("parent-token"), 900);
    // The view model sees the unlock without a reload.
    EXPECT_TRUE(model->canChangeSettings());
    // Closing the detail page takes time, and a click during the transition could miss the tile,
    // so the test waits for the stack to settle and then for the tile to be visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.find<QObject>("mindfulPauseStack")->property("busy").toBool(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("addTile") && scene.find("addTile")->isVisible(); }));
    scene.click(scene.find("addTile"));
    EXPECT_TRUE(model->showSetup());
    EXPECT_FALSE(model->property("askingParent").toBool());
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}

// The screen's add button opens the setup card over a model the context makes; the card's own close
// takes it away, and without a maker a blank card stands in.
TEST_F(Screens, SetupOpensOverTheInstalledModelAndClosesItself)
{
    QmlWarningGuard guard;
    // Declared before the scene, so the store outlives the card and the view that work on a model
    // over it.
    GuardedItemsStore store(defaults(), t->defaultCenter(), apps, org);
    int made = 0;
    // The factory hands ownership of a new model to its caller and counts the calls; a single
    // opening must make exactly one.
    context->setSetupModelFactory([&] {
        ++made;
        return std::make_unique<MindfulPauseSetupModel>(GuardedItemsAccess::over(store, [] { return false; }), apps,
                                                        QSet<QString>{}, &roles, t->defaultCenter());
    });
    KitTestEnvironment kit;
    KitScene scene(R"(
import VeskRuzav.MindfulPause
Window {
    width: 720; height: 900; visible: true
    AppLanguageModifier { anchors.fill: parent
        MindfulPauseHomeView { objectName: "home"; anchors.fill: parent }
    }
    MacModalHost { anchors.fill: parent }
})");
    ASSERT_TRUE(scene.root) << scene.errors.join('\n').toStdString();
    auto* model = scene.find("home")->property("viewModel").value<MindfulPauseHomeViewModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->openSetup());
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("setupTitle") != nullptr; }));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(scene.find("setupStandIn"), nullptr);
    // Closing runs from the card back to the view model: the card disappears and showSetup turns
    // false, so a later opening starts from a closed state.
    scene.click(scene.find("setupClose"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.find("setupTitle") == nullptr; }));
    EXPECT_FALSE(model->showSetup());
    EXPECT_TRUE(guard.warnings().isEmpty()) << guard.warnings().join('\n').toStdString();
}
