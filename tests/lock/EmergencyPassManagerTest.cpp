/*
 * Tests the emergency pass from claim or support code through to its end, including clocks that
 * are moved by hand. The fixture joins a real engine and manager to a wall clock and a separate
 * count of elapsed time, so a test can move both together or just the wall clock. Saved state is
 * written first, then the manager is built, and its decisions are compared with what it stored.
 * Moving only the wall clock must neither free a pass early nor lengthen one.
 */
#include "blocking/EngineTestSupport.h"

#include "backend/AnalyticsManager.h"
#include "blocking/EmergencyClockFloor.h"
#include "blocking/SessionControl.h"
#include "lock/EmergencyPassManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Result = EmergencyPassManager::RedeemResult;
using Match = EmergencyPassManager::SupportCodeMatch;
using DecisionKind = EmergencyPass::Decision::Kind;

// Noon on 5 January 2026 is the start of each test, so a daily session from 11:00 to 13:00 is
// running and one from 18:00 is not.
struct PassFixture : EngineFixture {
    explicit PassFixture(DeviceRole role = DeviceRole::personal, bool signedIn = true)
        : EngineFixture(role, signedIn)
    {
        t.clock().setNow(QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc()));
        control.emplace(t->defaultCenter(), analytics);
    }

    // Kept apart from the constructor so that a test can store sessions and defaults before the
    // manager is built. The floor comes first because the manager is given a reference to it.
    EmergencyPassManager& make()
    {
        floor.emplace(defaults(), t->keychain(), t.clock(), [this] { return elapsed; });
        manager.emplace(t.platform(), *services, *engine, *control, *floor, [this] { return personal; });
        // Replaces the real code check with two fixed codes and notes the time it was asked about,
        // which shows whether the manager passed the wall clock or the trusted time.
        manager->setSupportCodeCheck([this](const QString& code, const QDateTime& at) {
            checkedAt = at;
            return code == "123456" ? Match::today : code == "654321" ? Match::neighbouringDay : Match::noMatch;
        });
        manager->setCodeLockout({[this] { return lockedOut; }, [this] { ++failures; }});
        return *manager;
    }
    // Real time goes by: the wall clock and the monotonic count together.
    void pass(std::chrono::milliseconds by)
    {
        // The count moves before the clock because advancing the clock fires timers. A tick that
        // saw the new wall time with the old count would take the step for a clock set forward by
        // hand.
        elapsed += by;
        t.clock().advance(by);
    }
    std::optional<QDateTime> stored(EmergencyPass::Key key) { return EmergencyPass::load(key, defaults(), t->keychain()); }
    int stoppedEvents()
    {
        int n = 0;
        for (const auto& event : t->analytics().events())
            n += event.name == "block_stopped";
        return n;
    }

    AnalyticsManager analytics{t->analytics()};
    std::optional<SessionControl> control;
    std::chrono::milliseconds elapsed{0};
    std::optional<EmergencyClockFloor> floor;
    // Declared after the control and the floor, so it is destroyed before the objects it refers
    // to.
    std::optional<EmergencyPassManager> manager;
    bool personal = true;
    bool lockedOut = false;
    int failures = 0;
    QDateTime checkedAt;
};

} // namespace

TEST(EmergencyPassManager, ClaimStopsTodaysBlocksRunsAnHourAndEnds)
{
    PassFixture f;
    f.storeSessions({f.appSession("i1", {"com.a"}), f.appSession("i2", {"com.b"}, true),
                     f.dailySession("d-now", QTime(11, 0), QTime(13, 0), {"com.c"}),
                     f.dailySession("d-later", QTime(18, 0), QTime(19, 0), {"com.d"})});
    EmergencyPassManager& m = f.make();
    ASSERT_EQ(m.decision(), EmergencyPass::Decision::makeIdle(true, true, std::nullopt));
    // Taken after the manager is built, so that posts made during setup are left out of the
    // difference.
    const int postsBefore = f.posts;
    const QDateTime start = f.now();

    ASSERT_TRUE(m.claim());
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeActive(3600));
    EXPECT_TRUE(f.services->emergencyPass.isActive());
    EXPECT_TRUE(m.isTicking());
    EXPECT_TRUE(f.engine->accrualPaused());
    EXPECT_EQ(f.stored(EmergencyPass::Key::lastClaimAt), start);
    EXPECT_EQ(f.stored(EmergencyPass::Key::expiryAt), start.addSecs(3600));
    // Both instant sessions end for good, strict or not; only the daily schedule running now is marked.
    QStringList left;
    for (const PCSchedule& s : f.storedSessions())
        left << s.id;
    EXPECT_EQ(left, QStringList({"d-now", "d-later"}));
    EXPECT_EQ(f.stoppedEvents(), 2);
    // A daily session stays stored and is skipped for today only, so it can run again on another
    // day. An instant session has no next day and is removed instead.
    EXPECT_TRUE(f.services->emergencyPassSkips.isSkippedToday("d-now"));
    EXPECT_FALSE(f.services->emergencyPassSkips.isSkippedToday("d-later"));
    EXPECT_EQ(f.posts - postsBefore, 3) << "two stopped sessions and the flag's flip";

    EXPECT_FALSE(m.claim()) << "a pass runs";
    f.pass(std::chrono::seconds(3540));
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeActive(60));
    EXPECT_TRUE(m.endingSoon());
    EXPECT_EQ(m.timeText(), "1:00");

    const int postsAtEnd = f.posts;
    f.pass(std::chrono::seconds(60));
    // No refresh is called here; the manager's own ticking ends the pass as the clock moves. The
    // next claim is counted from the start of the pass, 12 January at noon, not from its end.
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeIdle(false, true, start.addDays(7)));
    EXPECT_FALSE(f.services->emergencyPass.isActive());
    EXPECT_FALSE(m.isTicking());
    EXPECT_FALSE(f.engine->accrualPaused());
    EXPECT_EQ(f.stored(EmergencyPass::Key::expiryAt), std::nullopt);
    // Checks the raw key as well, since load returning nothing would not prove that the value was
    // removed.
    EXPECT_FALSE(f.defaults().contains("emergencyPass.expiryAt"));
    EXPECT_EQ(f.posts - postsAtEnd, 1);
    EXPECT_FALSE(m.claim()) << "used this week";
    EXPECT_EQ(f.stored(EmergencyPass::Key::lastClaimAt), start);
}

TEST(EmergencyPassManager, RedeemJudgesThePassThenTheLockoutThenTheCodeThenTheDay)
{
    // The rows fix the order of the checks. On a managed Mac a wrong code adds no failure, so it
    // was never looked at; under lockout even the right code is not tried. A wrong code on a used
    // day gives Invalid, so the code is judged before the day. A right code on a used day is
    // refused without counting as a failure.
    const struct {
        const char* name;
        bool personal, running, usedToday, lockedOut;
        QString code;
        Result result;
        int failures;
    } cases[] = {
        {"today's code", true, false, false, false, "123456", Result::Success, 0},
        {"a pass runs", true, true, false, false, "123456", Result::PassRunning, 0},
        {"managed Mac", false, false, false, false, "000000", Result::PassUnavailable, 0},
        {"locked out", true, false, false, true, "123456", Result::LockedOut, 0},
        {"yesterday's code", true, false, true, false, "654321", Result::Expired, 1},
        {"wrong code on a used day", true, false, true, false, "999999", Result::Invalid, 1},
        {"used today", true, false, true, false, "123456", Result::AlreadyUsedToday, 0},
    };
    for (const auto& c : cases) {
        PassFixture f;
        f.personal = c.personal;
        f.lockedOut = c.lockedOut;
        // Written before the manager is built, so it finds a pass with ten minutes left, as it
        // would after a restart.
        if (c.running)
            f.defaults().set("emergencyPass.expiryAt", f.now().addSecs(600));
        if (c.usedToday)
            f.defaults().set("emergencyPass.lastRedemptionDate", f.now().addSecs(-3600));
        EmergencyPassManager& m = f.make();
        const auto before = f.stored(EmergencyPass::Key::lastRedemptionDate);
        EXPECT_EQ(m.redeemSupportCode(c.code), c.result) << c.name;
        EXPECT_EQ(f.failures, c.failures) << c.name;
        // The redemption date may change only when a pass starts; each refusal must leave the
        // earlier value as it was.
        const bool started = c.result == Result::Success;
        EXPECT_EQ(f.stored(EmergencyPass::Key::lastRedemptionDate), started ? std::optional(f.now()) : before) << c.name;
        EXPECT_EQ(m.decision().kind == DecisionKind::active, started || c.running) << c.name;
    }
}

TEST(EmergencyPassManager, AClockSetForwardNeitherFreesThePassNorStretchesIt)
{
    PassFixture f;
    const QDateTime real = f.now();
    // A claim six days old leaves one day to wait, so the date expected below is real.addDays(1).
    f.defaults().set("emergencyPass.lastClaimAt", real.addDays(-6));
    EmergencyPassManager& m = f.make();
    EXPECT_FALSE(m.decision().canClaim);

    // A week ahead by hand: the weekly pass stays used, and a code is checked against the trusted day.
    f.t.clock().setNow(real.addDays(7));
    // The elapsed count has not moved, so the trusted time is still the real one and the jump of
    // seven days gains nothing.
    m.refresh();
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeIdle(false, true, real.addDays(1)));
    EXPECT_FALSE(m.claim());
    // A support code starts a pass even though the weekly claim is used up; the two limits are
    // kept separately.
    EXPECT_EQ(m.redeemSupportCode("123456"), Result::Success);
    EXPECT_EQ(f.checkedAt, real);
    EXPECT_EQ(f.stored(EmergencyPass::Key::lastRedemptionDate), real) << "stamped with the trusted time";

    // Back to the real time: the pass started a week ahead has one hour at most, not days.
    f.t.clock().setNow(real);
    m.refresh();
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeActive(3600));
    EXPECT_EQ(f.stored(EmergencyPass::Key::expiryAt), real.addSecs(3600));
    f.pass(std::chrono::seconds(3600));
    m.refresh(); // the manual clock's timer kept the fire date set a week ahead; a real tick is monotonic
    EXPECT_EQ(m.decision().kind, DecisionKind::idle);
    EXPECT_FALSE(f.services->emergencyPass.isActive());

    // The clock set back past the floor while a pass runs ends it for good.
    f.defaults().set("emergencyPass.lastClaimAt", real.addDays(-8));
    // Eight days is past the weekly wait, so a new claim is possible and a pass can be running
    // when the clock goes back.
    m.refresh();
    ASSERT_TRUE(m.claim());
    f.pass(std::chrono::seconds(120));
    f.t.clock().setNow(f.now().addSecs(-3600));
    m.refresh();
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeUnavailable());
    EXPECT_FALSE(f.services->emergencyPass.isActive());
    // Removing the expiry makes the end final: putting the clock right again finds no pass to
    // resume.
    EXPECT_EQ(f.stored(EmergencyPass::Key::expiryAt), std::nullopt);
}

// The expiry is stamped and judged with the trusted time: a pass claimed with the clock two days ahead
// runs one real hour, and setting the clock back while it runs gives no second hour.
TEST(EmergencyPassManager, AClaimMadeWithTheClockAheadGivesOneHourOnly)
{
    using namespace std::chrono_literals;
    PassFixture f;
    const QDateTime real = f.now();
    EmergencyPassManager& m = f.make();
    f.t.clock().setNow(real.addDays(2));
    m.refresh();
    ASSERT_TRUE(m.claim());
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeActive(3600));
    EXPECT_EQ(f.stored(EmergencyPass::Key::expiryAt), real.addSecs(3600));

    f.pass(59min);
    m.refresh();
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeActive(60));
    // The wall clock now equals the trusted time, real plus 59 minutes, so it is not behind the
    // floor and the pass goes on with its last minute. An earlier time would end it, as in the
    // test above.
    f.t.clock().setNow(real.addSecs(59 * 60));
    m.refresh();
    EXPECT_EQ(m.decision(), EmergencyPass::Decision::makeActive(60)) << "the clock set back to the real time";
    f.pass(60s);
    m.refresh();
    EXPECT_EQ(m.decision().kind, DecisionKind::idle);
    EXPECT_EQ(f.stored(EmergencyPass::Key::expiryAt), std::nullopt);
}

TEST(EmergencyPassManager, HasAnythingToPauseOnlyWhileSomethingIsEnforced)
{
    PassFixture f;
    EmergencyPassManager& m = f.make();
    EXPECT_FALSE(m.hasAnythingToPause());
    // The stored list of guarded items is enough by itself, with no session and no new manager
    // needed.
    f.defaults().set(EmergencyPassManager::guardedItemsKey, QStringList{"com.a"});
    EXPECT_TRUE(m.hasAnythingToPause());

    PassFixture blocked;
    blocked.storeSessions({blocked.appSession("i1", {"com.a"})});
    // The engine has to take up the stored session first, because the question is what is enforced
    // and not what is saved.
    blocked.engine->refresh();
    EXPECT_TRUE(blocked.make().hasAnythingToPause());

    PassFixture signedOut(DeviceRole::personal, false);
    // The same list that counted above does not count when signed out.
    signedOut.defaults().set(EmergencyPassManager::guardedItemsKey, QStringList{"com.a"});
    EXPECT_FALSE(signedOut.make().hasAnythingToPause());
}

TEST(EmergencyPassManager, TimeTextRoundsUpAndClampsAtZero)
{
    // Rounding up keeps 0:00 for the moment when no time is left: 0.4 seconds still shows 0:01,
    // and 59.2 becomes 60 and shows 1:00. Minutes are never turned into hours, so 7200 seconds
    // read 120:00.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{3600, "60:00"}, {59.2, "1:00"}, {0.4, "0:01"}, {0, "0:00"}, {-5, "0:00"}, {61, "1:01"}, {7200, "120:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(EmergencyPassManager::timeText(c.seconds), c.text) << c.seconds;
}
