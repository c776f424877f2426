/*
 * Drives a ManagedDeviceScreenModel on top of ManagedPhoneFixture and checks what the screen
 * shows, what it sends and when it asks for the PIN. A test shapes a device, the service's copy of
 * it or the local restrictions, then builds the screen on the fixture's context. Edits pass the
 * PIN gate if they weaken protection and end up in `service.puts`, which is how the tests tell a
 * sent edit from a refused or cancelled one. Time moves when a test advances the fixture's clock,
 * and `settle()` comes before the results of refreshes and edits are read.
 */
#include "ManagedDeviceScreenTestSupport.h"

#include "managed/ManagedDeviceScreen.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Tests that expect the pad to accept an entry store this value with `pins.setPin` first and hand
// the same value to `gate.submit`.
const QString pin = QStringLiteral("24680");
// Having this id in the policy's `blockedApps` is what "installs are blocked" means to the screen.
// It is therefore toggled by `setAppInstallsBlocked` and left out of the count of app rules.
const QString store = QStringLiteral("com.apple.AppStore");

RestrictedItem appItem(const QString& value, BlockingMode mode)
{
    RestrictedItem item;
    item.id = value;
    item.type = RestrictedItemType::app;
    item.value = value;
    item.blockingMode = mode;
    return item;
}

// The block ends by itself once `minutes` have passed since `start`: a start at 08:50:10 with 15
// minutes ends at 09:05:10.
RestrictedItem quickApp(const QString& value, const QDateTime& start, qint64 minutes)
{
    RestrictedItem item = appItem(value, BlockingMode::quick);
    // After `toUTC()` the ISO text ends in Z, so the start names the same instant whatever time
    // zone the machine running the test is in.
    item.startTimestamp = start.toUTC().toString(Qt::ISODate);
    item.duration = minutes;
    return item;
}

// `from` and `to` are "HH:mm" times of day, which the tests below weigh against a UTC clock.
RestrictedItem scheduledApp(const QString& value, const char* from, const char* to)
{
    RestrictedItem item = appItem(value, BlockingMode::schedule);
    BlockSchedule window;
    window.startTime = QString::fromLatin1(from);
    window.endTime = QString::fromLatin1(to);
    // With all weekdays listed, whether the window is in force depends on the time of day alone
    // and not on the date the test clock happens to show.
    const auto week = dayOfWeekAllCases();
    window.daysOfWeek = QList<DayOfWeek>(week.begin(), week.end());
    window.isEnabled = true;
    item.schedules = {window};
    return item;
}

// Puts all items under one enabled restriction. Tests assign it to `phone.restrictions` before
// they build the screen; a change made afterwards is picked up at once when
// `notifyRestrictionsChanged` is called.
Restriction appBlocker(QList<RestrictedItem> items)
{
    Restriction restriction;
    restriction.id = QStringLiteral("r-apps");
    restriction.featureId = QStringLiteral("custom_app_blocker");
    restriction.isEnable = true;
    restriction.restrictedItems = std::move(items);
    return restriction;
}

} // namespace

TEST(ManagedDeviceScreenModel, ARecordNotEnrolledWithAPolicyAndRevisionOpensNothing)
{
    // Each case breaks just one of the three conditions, so a check that skipped any of them would
    // let its case through. The untouched phone at the end shows that the same record opens when
    // all three hold.
    const struct {
        const char* name;
        std::function<void(ManagedDevice&)> change;
    } cases[] = {
        {"state pending", [](ManagedDevice& d) { d.state = QStringLiteral("pending"); }},
        {"no policy", [](ManagedDevice& d) { d.policy.reset(); }},
        {"no revision", [](ManagedDevice& d) { d.policyRev.reset(); }},
    };
    for (const auto& c : cases) {
        ManagedDevice device = enrolledPhone();
        c.change(device);
        ManagedPhoneFixture phone(device);
        ManagedDeviceScreenModel screen(phone.context.get());
        EXPECT_FALSE(screen.isEnrolled()) << c.name;
        // The calls are ignored rather than queued: no sheet name is kept and the page stays
        // "device".
        screen.openSheet(QStringLiteral("level"));
        screen.openBlocker(QStringLiteral("apps"));
        screen.openLocation();
        EXPECT_EQ(screen.sheet(), "") << c.name;
        EXPECT_EQ(screen.page(), "device") << c.name;
    }
    ManagedPhoneFixture enrolled;
    ManagedDeviceScreenModel screen(enrolled.context.get());
    EXPECT_TRUE(screen.isEnrolled());
}

TEST(ManagedDeviceScreenModel, CountsTheRulesInForceOnAThirtySecondBeatWithoutFetching)
{
    ManagedPhoneFixture phone;
    // The policy is changed on the service's side only, so it takes a refresh and a settle before
    // the model holds it.
    const QDateTime now = phone.t.clock().now();
    // Blocked at all times in the policy; the store's entry is the install block, not an app rule.
    phone.service.device.policy->blockedApps = {QStringLiteral("com.game"), store};
    phone.model->requestRefresh();
    phone.settle();
    phone.restrictions = {appBlocker({
        quickApp(QStringLiteral("com.chat"), now.addSecs(-10 * 60 + 10), 15), // until 09:05:10
        scheduledApp(QStringLiteral("com.video"), "03:00", "04:00"),      // not now (09:00 UTC)
    })};
    ManagedDeviceScreenModel screen(phone.context.get());
    // This wait also uses up the extra load, so that `fetchesBefore` is taken when no fetch is due
    // and the later comparison covers the beats alone.
    phone.t.clock().advance(std::chrono::seconds(10)); // the model's second load after a selection
    phone.settle();
    const int fetchesBefore = phone.service.fetches;
    EXPECT_TRUE(screen.hasAppRules());
    // One rule comes from the policy (com.game) and one from the quick block (com.chat). The store
    // entry and the schedule outside its window add nothing.
    EXPECT_EQ(screen.appRulesInForce(), 2);
    EXPECT_FALSE(screen.hasWebsiteRules());
    EXPECT_EQ(screen.websiteRulesInForce(), 0);

    // The quick block ends at 09:05:10: the next beat after it counts one rule less.
    QSignalSpy overview(&screen, &ManagedDeviceScreenModel::overviewChanged);
    // The clock goes from 09:00:10 to 09:05:10. Beats are counted from the screen's creation at
    // 09:00:00, so they fall at 09:00:30, 09:01:00 and so on up to 09:05:00, which makes the ten
    // signals expected next.
    phone.t.clock().advance(std::chrono::minutes(5));
    EXPECT_GE(overview.count(), 10);
    EXPECT_EQ(screen.appRulesInForce(), 2) << "judged at the last beat, 09:05:00";
    // Now it is 09:05:40 and the beat at 09:05:30 has seen the quick block expired, which leaves
    // com.game.
    phone.t.clock().advance(std::chrono::seconds(30));
    EXPECT_EQ(screen.appRulesInForce(), 1);
    EXPECT_EQ(phone.service.fetches, fetchesBefore);
    EXPECT_TRUE(phone.service.puts.isEmpty());

    // Rules that exist but are none of them in force: the tile shows 0 and the rules are still there.
    phone.service.device.policy->blockedApps = {store};
    phone.model->requestRefresh();
    phone.settle();
    phone.t.clock().advance(std::chrono::minutes(10));
    EXPECT_TRUE(screen.hasAppRules());
    EXPECT_EQ(screen.appRulesInForce(), 0);

    // The restrictions published anew are read at once.
    phone.restrictions.clear();
    phone.context->notifyRestrictionsChanged();
    EXPECT_FALSE(screen.hasAppRules());
}

// The rules in force are judged at the trusted time, not the raw clock's.
TEST(ManagedDeviceScreenModel, CountsTheRulesInForceAtTheTrustedTime)
{
    ManagedPhoneFixture phone;
    // The clock says 09:00 UTC; the trusted time is 03:30.
    phone.trustedNow = phone.t.clock().now().addSecs(-(5 * 3600 + 30 * 60));
    phone.restrictions = {appBlocker({
        scheduledApp(QStringLiteral("com.video"), "03:00", "04:00"),
        scheduledApp(QStringLiteral("com.chat"), "08:30", "09:30"),
    })};
    ManagedDeviceScreenModel screen(phone.context.get());
    EXPECT_TRUE(screen.hasAppRules());
    EXPECT_EQ(screen.appRulesInForce(), 1);

    // The trusted time moves past 04:00 while the clock stands still: the next beat counts none.
    *phone.trustedNow = phone.trustedNow->addSecs(45 * 60);
    // Since the clock stands still no beat comes, so the test runs the judgement itself.
    screen.reevaluate();
    EXPECT_EQ(screen.appRulesInForce(), 0);
}

TEST(ManagedDeviceScreenModel, BlockingInstallsAddsTheStoreOnceAndAllowingThemNeedsThePin)
{
    ManagedPhoneFixture phone;
    phone.service.device.policy->blockedApps = {QStringLiteral("com.game")};
    phone.model->requestRefresh();
    phone.settle();
    ASSERT_TRUE(phone.pins.setPin(pin));
    ManagedDeviceScreenModel screen(phone.context.get());
    EXPECT_FALSE(screen.installsBlocked());

    screen.setAppInstallsBlocked(true);
    phone.settle();
    EXPECT_FALSE(phone.gate.isAsking()) << "blocking asks nothing";
    ASSERT_EQ(phone.service.puts.size(), 1);
    // The whole list is sent, not a difference: the entries already there stay in place and the
    // store is added at the end.
    EXPECT_EQ(phone.service.puts.last().blockedApps, (QStringList{QStringLiteral("com.game"), store}));
    EXPECT_TRUE(screen.installsBlocked());

    // Blocked already: the store is not listed twice and nothing is sent.
    screen.setAppInstallsBlocked(true);
    phone.settle();
    EXPECT_EQ(phone.service.puts.size(), 1);
    // Checks the model's own record too, because `puts` alone would not show a duplicate that was
    // kept locally.
    EXPECT_EQ(phone.model->record()->policy->blockedApps.count(store), 1);

    // Allowing: the PIN pad first; cancelled, nothing changes.
    screen.setAppInstallsBlocked(false);
    phone.settle();
    EXPECT_TRUE(phone.gate.isAsking());
    phone.gate.cancel();
    phone.settle();
    EXPECT_EQ(phone.service.puts.size(), 1);
    EXPECT_TRUE(screen.installsBlocked());

    // Matched: every entry of the store goes, the rest keeps its order.
    phone.service.device.policy->blockedApps = {store, QStringLiteral("com.game"), store, QStringLiteral("com.chat")};
    phone.model->requestRefresh();
    phone.settle();
    screen.setAppInstallsBlocked(false);
    EXPECT_TRUE(phone.gate.submit(pin));
    phone.settle();
    ASSERT_EQ(phone.service.puts.size(), 2);
    EXPECT_EQ(phone.service.puts.last().blockedApps, (QStringList{QStringLiteral("com.game"), QStringLiteral("com.chat")}));
    EXPECT_FALSE(screen.installsBlocked());
}

// A missing gate must not mean that no PIN is needed. The edit is dropped without a request, while
// edits that do not weaken anything need no gate at all.
TEST(ManagedDeviceScreenModel, WithoutAPinGateTheWeakeningEditsAreRefused)
{
    ManagedDevice device = enrolledPhone();
    device.policy->blockedApps = {store};
    // The second argument builds the fixture without a PIN gate.
    ManagedPhoneFixture phone(device, false);
    ManagedDeviceScreenModel screen(phone.context.get());
    screen.setAppInstallsBlocked(false);
    screen.applyLevel(QStringLiteral("off"));
    phone.settle();
    EXPECT_TRUE(phone.service.puts.isEmpty());

    // What strengthens or keeps protection still goes through.
    screen.applyLevel(QStringLiteral("high"));
    phone.settle();
    ASSERT_EQ(phone.service.puts.size(), 1);
    EXPECT_EQ(phone.service.puts.last().level, "high");
}

// Choosing works in two steps: `chooseLevel` closes the sheet and remembers the choice, and
// `sheetDismissed` carries it out. This keeps the PIN pad from being asked for while the sheet is
// still on screen.
TEST(ManagedDeviceScreenModel, ALevelIsAppliedOnlyAfterTheSheetHasClosedAndALowerOneOnlyBehindThePin)
{
    const struct {
        const char* chosen;
        bool asksPin;
        bool sends;
    } cases[] = {
        {"medium", false, false}, // the level already set: the sheet only closes
        {"high", false, true},
        {"low", true, true}, // lower than "medium"
        {"off", true, true},
    };
    for (const auto& c : cases) {
        ManagedPhoneFixture phone;
        ASSERT_TRUE(phone.pins.setPin(pin));
        ManagedDeviceScreenModel screen(phone.context.get());
        QSignalSpy sheet(&screen, &ManagedDeviceScreenModel::sheetChanged);
        screen.openSheet(QStringLiteral("level"));
        EXPECT_EQ(screen.sheet(), "level");
        screen.chooseLevel(QString::fromLatin1(c.chosen));
        phone.settle();
        EXPECT_EQ(screen.sheet(), "") << c.chosen;
        // One change for opening and one for closing; the later dismissal is not part of this
        // count.
        EXPECT_EQ(sheet.count(), 2) << c.chosen;
        EXPECT_TRUE(phone.service.puts.isEmpty()) << c.chosen << ": nothing while the sheet is still up";
        EXPECT_FALSE(phone.gate.isAsking()) << c.chosen;

        screen.sheetDismissed();
        phone.settle();
        EXPECT_EQ(phone.gate.isAsking(), c.asksPin) << c.chosen;
        if (c.asksPin) {
            EXPECT_TRUE(phone.service.puts.isEmpty()) << c.chosen;
            EXPECT_TRUE(phone.gate.submit(pin));
            phone.settle();
        }
        // `ASSERT_EQ` stops the test here if nothing was sent, because `last()` on an empty list
        // below would be invalid.
        ASSERT_EQ(phone.service.puts.size(), c.sends ? 1 : 0) << c.chosen;
        if (c.sends)
            EXPECT_EQ(phone.service.puts.last().level, c.chosen);

        // The action ran once: another close runs nothing.
        screen.sheetDismissed();
        phone.settle();
        EXPECT_EQ(phone.service.puts.size(), c.sends ? 1 : 0) << c.chosen;
    }

    // A plain close of the sheet changes nothing; "off" cancelled at the PIN pad neither.
    ManagedPhoneFixture phone;
    ASSERT_TRUE(phone.pins.setPin(pin));
    ManagedDeviceScreenModel screen(phone.context.get());
    screen.openSheet(QStringLiteral("permissions"));
    // Nothing was chosen in this sheet, so there is no action to run. The choice in the next sheet
    // does reach the gate and is dropped by the cancel, which leaves the level at "medium".
    screen.sheetDismissed();
    screen.openSheet(QStringLiteral("level"));
    screen.chooseLevel(QStringLiteral("off"));
    screen.sheetDismissed();
    phone.gate.cancel();
    phone.settle();
    EXPECT_TRUE(phone.service.puts.isEmpty());
    EXPECT_EQ(screen.levelKey(), "medium");
}

// The label and the selected row treat unknown keys differently: "strict" and the empty key are
// labelled "Off", yet no row is marked, not even the one for "off".
TEST(ManagedDeviceScreenModel, LevelRowsAndLabelFollowThePolicy)
{
    const struct {
        const char* level;
        const char* label;
        int selected; // row index, -1 none
    } cases[] = {
        {"high", "Strong", 0}, {"medium", "Moderate", 1}, {"low", "Weak", 2},
        {"off", "Off", 3},     {"", "Off", -1},           {"strict", "Off", -1},
    };
    for (const auto& c : cases) {
        ManagedDevice device = enrolledPhone();
        device.policy->level = QString::fromLatin1(c.level);
        ManagedPhoneFixture phone(device);
        ManagedDeviceScreenModel screen(phone.context.get());
        EXPECT_EQ(screen.levelLabel(), c.label) << c.level;
        const QVariantList rows = screen.levelList();
        ASSERT_EQ(rows.size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rows[i].toMap().value("selected").toBool(), i == c.selected) << c.level << " row " << i;
    }
}

// Lowering the level (high > medium > low > off; any other key counts as "off") and resuming the
// internet weaken the phone's protection: with a gate they run once the PIN is entered, without one they
// are refused. Raising the level and pausing run at once.
TEST(ManagedDeviceScreenModel, LoweringTheLevelAndResumingNeedThePin)
{
    // An unknown key as the start ranks like "off", so "strict" to "low" is a raise. An unknown
    // target counts as weakening even from "off", where the rank does not fall. Keys are matched
    // by exact case, so "high" to "High" asks for the PIN.
    const struct {
        const char* from;
        const char* to;
        bool weakens;
    } levels[] = {
        {"medium", "high", false}, {"low", "medium", false}, {"off", "low", false},  {"strict", "low", false},
        {"", "high", false},       {"high", "medium", true}, {"medium", "low", true}, {"low", "off", true},
        {"high", "off", true},     {"low", "strict", true},  {"high", "", true},      {"off", "strict", true},
        {"high", "High", true},
    };
    for (const bool withGate : {true, false}) {
        for (const auto& c : levels) {
            const std::string name = std::string(c.from) + " > " + c.to + (withGate ? " gate" : " no gate");
            ManagedDevice device = enrolledPhone();
            device.policy->level = QString::fromLatin1(c.from);
            ManagedPhoneFixture phone(device, withGate);
            ASSERT_TRUE(phone.pins.setPin(pin));
            ManagedDeviceScreenModel screen(phone.context.get());
            screen.applyLevel(QString::fromLatin1(c.to));
            phone.settle();
            EXPECT_EQ(phone.gate.isAsking(), withGate && c.weakens) << name;
            // Branches on the real state of the gate, so a wrong answer in the check above is
            // reported once and the PIN is not submitted to a pad that is not open.
            if (phone.gate.isAsking()) {
                EXPECT_TRUE(phone.service.puts.isEmpty()) << name;
                EXPECT_TRUE(phone.gate.submit(pin));
                phone.settle();
            }
            // The one combination that sends nothing is a weakening change without a gate; the
            // level then has to remain at `from`.
            const bool sent = !c.weakens || withGate;
            ASSERT_EQ(phone.service.puts.size(), sent ? 1 : 0) << name;
            EXPECT_EQ(screen.levelKey(), QString::fromLatin1(sent ? c.to : c.from)) << name;
        }
    }

    const struct {
        bool from;
        bool to;
        bool weakens;
    } pauses[] = {{false, true, false}, {true, false, true}};
    for (const bool withGate : {true, false}) {
        for (const auto& c : pauses) {
            const std::string name = std::string(c.to ? "pause" : "resume") + (withGate ? " gate" : " no gate");
            ManagedDevice device = enrolledPhone();
            device.policy->paused = c.from;
            ManagedPhoneFixture phone(device, withGate);
            ASSERT_TRUE(phone.pins.setPin(pin));
            ManagedDeviceScreenModel screen(phone.context.get());
            screen.setPaused(c.to);
            phone.settle();
            EXPECT_EQ(phone.gate.isAsking(), withGate && c.weakens) << name;
            if (phone.gate.isAsking()) {
                EXPECT_TRUE(phone.service.puts.isEmpty()) << name;
                EXPECT_TRUE(phone.gate.submit(pin));
                phone.settle();
            }
            const bool sent = !c.weakens || withGate;
            ASSERT_EQ(phone.service.puts.size(), sent ? 1 : 0) << name;
            EXPECT_EQ(screen.paused(), sent ? c.to : c.from) << name;
        }
    }
}

// The screen holds one page over "device" at a time. Opening another replaces it, so a single
// `back()` from the location page returns to the device and not to the blocker opened before it.
TEST(ManagedDeviceScreenModel, PagesPushInPlaceAndTheCodesRouteIsAnnounced)
{
    ManagedPhoneFixture phone;
    ManagedDeviceScreenModel screen(phone.context.get());
    QList<std::pair<QString, QString>> made;
    // The factories stand in for the real page models and record each call, so `made` shows which
    // pages were built and in what order. The object gets the `parent` passed in, which makes that
    // parent its owner.
    screen.setPageFactories(
        [&](ManagedScreenContext* context, BlockKind kind, QObject* parent) -> QObject* {
            EXPECT_EQ(context, phone.context.get());
            made.append({QStringLiteral("blocker"), kind == BlockKind::apps ? "apps" : "websites"});
            return new QObject(parent);
        },
        [&](ManagedScreenContext*, QObject* parent) -> QObject* {
            made.append({QStringLiteral("location"), QString()});
            return new QObject(parent);
        });
    QSignalSpy pages(&screen, &ManagedDeviceScreenModel::pageChanged);
    EXPECT_EQ(screen.page(), "device");
    EXPECT_EQ(screen.pageModel(), nullptr);

    screen.openBlocker(QStringLiteral("apps"));
    EXPECT_EQ(screen.page(), "blocker");
    EXPECT_EQ(screen.blockerKindText(), "apps");
    EXPECT_NE(screen.pageModel(), nullptr);
    screen.back();
    EXPECT_EQ(screen.page(), "device");
    EXPECT_EQ(screen.pageModel(), nullptr);
    screen.openBlocker(QStringLiteral("websites"));
    EXPECT_EQ(screen.blockerKindText(), "websites");
    screen.openLocation();
    EXPECT_EQ(screen.page(), "location");
    EXPECT_EQ(screen.blockerKindText(), "");
    screen.back();
    screen.back(); // nothing left to pop
    // An unknown kind is ignored: the page stays, no signal is sent and no factory is called.
    screen.openBlocker(QStringLiteral("photos"));
    EXPECT_EQ(screen.page(), "device");
    // The five changes are open apps, back, open websites, open location and back. The second
    // `back()` and the unknown kind add none.
    EXPECT_EQ(pages.count(), 5);
    EXPECT_EQ(made, (QList<std::pair<QString, QString>>{
                        {"blocker", "apps"}, {"blocker", "websites"}, {"location", ""}}));

    QSignalSpy codes(&screen, &ManagedDeviceScreenModel::emergencyCodesRequested);
    // The screen only emits a signal here and leaves the opening to whoever listens.
    screen.openEmergencyCodes();
    EXPECT_EQ(codes.count(), 1);
}

TEST(ManagedDeviceScreenModel, TheLocationNoteAndWhenTheParentMustAct)
{
    // Has to agree with the time of the fixture's clock, as the age of a location is measured
    // against that: 300 seconds earlier must come out as 5 minutes.
    const QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());
    using Location = ManagedDevice::Location;
    const struct {
        const char* name;
        std::optional<bool> sharing;
        std::optional<Location> location;
        const char* note;
        const char* key;
        bool acts;
        QVariantMap age;
    } cases[] = {
        {"sharing off", false, Location{2, now}, "off", "Off", false, {}},
        {"sharing unknown", std::nullopt, Location{2, now}, "off", "Off", false, {}},
        {"no status", true, std::nullopt, "update", "Waiting for the child's device. If this stays, update Vesk Redav there.", true, {}},
        {"reporting", true, Location{2, now.addSecs(-300)}, "updated", "Updated ", false,
         {{"key", "%lld min. ago"}, {"count", 5}}},
        {"nothing yet", true, Location{2, std::nullopt}, "empty", "No location yet", false, {}},
        {"imprecise", true, Location{4, now}, "precise", "Turn on Precise Location on the child's device", true, {}},
        {"no permission", true, Location{1, now}, "permission", "Needs permission on the child's device", true, {}},
    };
    for (const auto& c : cases) {
        ManagedDevice device = enrolledPhone();
        device.policy->location = c.sharing;
        device.location = c.location;
        ManagedPhoneFixture phone(device);
        ManagedDeviceScreenModel screen(phone.context.get());
        EXPECT_EQ(screen.locationNote(), c.note) << c.name;
        EXPECT_EQ(screen.locationKey(), c.key) << c.name;
        EXPECT_EQ(screen.locationNeedsAction(), c.acts) << c.name;
        EXPECT_EQ(screen.locationAge(), c.age) << c.name;
    }
}

TEST(ManagedDeviceScreenModel, TheLastReportIsANamedAge)
{
    ManagedDevice device = enrolledPhone();
    // Without a poll time there is no age to show, and the result is an empty map rather than a
    // count of 0.
    ManagedPhoneFixture never(device);
    EXPECT_TRUE(ManagedDeviceScreenModel(never.context.get()).lastReport().isEmpty());

    // 08:00 the day before is 25 hours before the fixture's 09:00, which makes one day; the named
    // form of one day is "yesterday".
    device.lastPollAt = QDateTime(QDate(2026, 1, 4), QTime(8, 0), QTimeZone::utc());
    ManagedPhoneFixture phone(device);
    EXPECT_EQ(ManagedDeviceScreenModel(phone.context.get()).lastReport(),
              (QVariantMap{{"key", "yesterday"}, {"count", 1}}));
}

TEST(ManagedDeviceScreenModel, TheIconsOfThePhonesAppsAreAskedForWhenTheAppsAppearOrChange)
{
    const auto apps = [](QStringList ids) {
        QList<ManagedDevice::App> list;
        for (const QString& id : ids)
            list.append({id, std::nullopt, false, false});
        return list;
    };
    ManagedDevice device = enrolledPhone();
    device.apps = apps({"com.chat", "com.game"});
    ManagedPhoneFixture phone(device);
    // Building the fixture asks for nothing, so the ids found after the next line come from the
    // screen's constructor.
    EXPECT_TRUE(phone.icons.asked().isEmpty());
    ManagedDeviceScreenModel screen(phone.context.get());
    EXPECT_EQ(phone.icons.asked(), (QSet<QString>{"com.chat", "com.game"}));

    phone.service.device.apps = apps({"com.chat", "com.game", "com.video"});
    phone.model->requestRefresh();
    phone.settle();
    // `asked()` is compared as a set, so this shows that the new app was asked for but not whether
    // the two known ones were asked for again.
    EXPECT_EQ(phone.icons.asked(), (QSet<QString>{"com.chat", "com.game", "com.video"}));
}
