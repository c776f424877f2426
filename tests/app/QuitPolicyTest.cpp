/*
 * Checks who may end the application and which of several running copies survives. The quit tests
 * put the answers of QuitPolicy's hooks into plain fields, ask shouldTerminate and compare the
 * reply with what the hooks recorded. The copy tests run the rule against simulated processes and
 * a clock moved by hand, so the 3-second deadline passes without waiting.
 */
#include "app/QuitPolicy.h"
#include "app/SingleInstanceRuzav.h"

#include "platform/RunningCopies.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The hooks hold this rig's address and read its fields when called, so a test may set fields
// after construction, but a rig must stay where it was built.
struct PolicyRig {
    bool sessionActive = false;
    bool allowsQuit = false;
    bool fromUpdater = false;
    bool emergencyAnswer = false;
    int emergencyAsked = 0;
    bool strict = false;
    std::function<void()> pendingReply;

    // Hooks is filled by position, and the first four hooks return bool without arguments, so two
    // swapped ones would still compile and answer for each other.
    QuitPolicy policy{QuitPolicy::Hooks{
        [this] { return sessionActive; },
        [this] { return allowsQuit; },
        [this] { return fromUpdater; },
        [this] {
            ++emergencyAsked;
            return emergencyAnswer;
        },
        [this](std::function<void()> reply) {
            // False tells the policy that nothing holds the quit back and drops the reply; true
            // leaves the reply with the test, which has to call it for the quit to go on.
            if (!strict)
                return false;
            pendingReply = std::move(reply);
            return true;
        },
    }};
};

} // namespace

// Who may quit a guarded application: only the session's end, the updater that prepared the install and
// the emergency quit; a request that merely claims to be an update is a plain request.
TEST(QuitPolicy, GuardedQuitsNeedAPermittedRoad)
{
    struct Case {
        const char* name;
        bool sessionActive;
        bool allowsQuit;
        QuitReason reason;
        bool fromUpdater;
        bool emergencyAnswer;
        TerminateReply expected;
        // The number of calls is compared too, because 0 proves that a permitted road was found
        // before the emergency quit was consulted.
        int emergencyAsked;
    };
    // Rows four and five differ in fromUpdater alone: with the same update reason, true gives now
    // and 0 questions, false gives cancel and 1.
    const Case cases[] = {
        {"not guarded", false, false, QuitReason::request, false, false, TerminateReply::now, 0},
        {"guard released by a permitted road", true, true, QuitReason::request, false, false, TerminateReply::now, 0},
        {"session ending", true, false, QuitReason::sessionEnding, false, false, TerminateReply::now, 0},
        {"the updater's quit", true, false, QuitReason::update, true, false, TerminateReply::now, 0},
        {"an update the updater did not prepare", true, false, QuitReason::update, false, false, TerminateReply::cancel, 1},
        {"a plain request, emergency quit refuses", true, false, QuitReason::request, false, false,
         TerminateReply::cancel, 1},
        {"a plain request, emergency countdown ran out", true, false, QuitReason::request, false, true,
         TerminateReply::now, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolicyRig rig;
        rig.sessionActive = c.sessionActive;
        rig.allowsQuit = c.allowsQuit;
        rig.fromUpdater = c.fromUpdater;
        rig.emergencyAnswer = c.emergencyAnswer;
        EXPECT_EQ(rig.policy.shouldTerminate(c.reason, [] {}), c.expected);
        EXPECT_EQ(rig.emergencyAsked, c.emergencyAsked);
    }
}

TEST(QuitPolicy, StrictSafeInternetDefersTheQuitUntilItReplies)
{
    PolicyRig rig;
    rig.strict = true;
    int proceeded = 0;
    EXPECT_EQ(rig.policy.shouldTerminate(QuitReason::request, [&] { ++proceeded; }), TerminateReply::later);
    ASSERT_TRUE(rig.pendingReply);
    EXPECT_EQ(proceeded, 0);
    rig.pendingReply();
    EXPECT_EQ(proceeded, 1);

    // A refused quit never reaches Safe Internet.
    PolicyRig refused;
    refused.strict = true;
    refused.sessionActive = true;
    // The guard is on and emergencyAnswer is false, so the refusal comes first and pendingReply
    // stays empty although strict is set.
    EXPECT_EQ(refused.policy.shouldTerminate(QuitReason::request, [] {}), TerminateReply::cancel);
    EXPECT_FALSE(refused.pendingReply);
}

// The newest copy survives (equal dates: the greater process identifier); an older one that still runs
// after the polite request is ended 3 seconds later.
TEST(SingleInstance, TheNewestCopySurvives)
{
    TestPlatform t;
    const QDateTime now = t.clock().now();
    using Copy = platform::RunningCopies::Copy;
    {
        SCOPED_TRACE("alone");
        platform::SimulatedRunningCopies copies(100, now);
        int exits = 0;
        SingleInstanceRuzav rule(copies, t.clock(), [&] { ++exits; });
        EXPECT_TRUE(rule.ensureSingleInstance());
        EXPECT_EQ(exits, 0);
        EXPECT_TRUE(copies.requests().isEmpty());
    }
    struct Case {
        const char* name;
        Copy other;
        bool survives;
    };
    // The copy under test has pid 100 and date now: at equal dates 200 wins over it and 50 loses,
    // while a missing date counts as older even with pid 200.
    const Case cases[] = {
        {"a newer copy runs", Copy{200, now.addSecs(5)}, false},
        {"an older copy runs", Copy{200, now.addSecs(-5)}, true},
        {"same date, greater pid", Copy{200, now}, false},
        {"same date, smaller pid", Copy{50, now}, true},
        {"a copy without a launch date", Copy{200, std::nullopt}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SimulatedRunningCopies copies(100, now);
        copies.add(c.other, /*ignoresTerminate=*/true);
        int exits = 0;
        SingleInstanceRuzav rule(copies, t.clock(), [&] { ++exits; });
        EXPECT_EQ(rule.ensureSingleInstance(), c.survives);
        EXPECT_EQ(exits, c.survives ? 0 : 1);
        if (!c.survives) {
            EXPECT_TRUE(copies.requests().isEmpty());
            continue;
        }
        EXPECT_EQ(copies.requests(), QStringList{QStringLiteral("terminate %1").arg(c.other.pid)});
        // 2900 ms is still short of the deadline; the next 100 ms reach 3000 ms exactly and bring
        // the second request.
        t.clock().advance(2900ms);
        EXPECT_EQ(copies.requests().size(), 1);
        t.clock().advance(100ms);
        EXPECT_EQ(copies.requests().last(), QStringLiteral("force %1").arg(c.other.pid));
        EXPECT_FALSE(copies.isRunning(c.other.pid));
    }
    {
        SCOPED_TRACE("an older copy that quits when asked is not forced");
        platform::SimulatedRunningCopies copies(100, now);
        copies.add(Copy{200, now.addSecs(-5)});
        SingleInstanceRuzav rule(copies, t.clock(), [] {});
        EXPECT_TRUE(rule.ensureSingleInstance());
        // Runs past the 3 seconds to show that the deadline finds the copy gone and sends no
        // force.
        t.clock().advance(5s);
        EXPECT_EQ(copies.requests(), QStringList{"terminate 200"});
    }
}
