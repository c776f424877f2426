/*
 * Checks the life of a parent's unlock on a manual clock: how long a grant lasts, what ends it
 * early and who is told. A test builds an UnlockFixture, grants a token with adopt, then advances
 * the clock or posts a system notice, and reads back the token, the end time and the forced
 * check-ins. The check-in link is shared by the whole process, so the fixture installs its own and
 * takes it out again. The last test sends login manager signals over a private bus and so covers
 * the path from signal to notice to unlock.
 */
#include "account/DeviceRoleState.h"
#include "account/OrgCheckInLink.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"

#include "platform/LogindSession.h"

#include "support/FakeLoginManager.h"
#include "support/PrivateBus.h"
#include "support/QtPrinters.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace std::chrono_literals;

namespace {

// Counts the forced check-ins asked for.
class CountingLink final : public OrgCheckInLink {
public:
    bool isTicking() const override { return false; }
    void requestForcedTick() override { ++forcedTicks; }
    void reportStatus(bool) override {}
    int forcedTicks = 0;
};

// An unlock on a manual clock with its relock notices observed and the check-in link installed.
struct UnlockFixture {
    UnlockFixture()
        : unlock(platform.clock(), &platform->standardDefaults())
    {
        unlock.observeRelock(platform->workspaceCenter(), platform->distributedCenter());
        OrgCheckInLink::setShared(&link);
    }
    // The shared pointer refers to a member of this fixture, so it is cleared before that member
    // is destroyed.
    ~UnlockFixture() { OrgCheckInLink::setShared(nullptr); }

    // The forced check-ins asked for so far (they start on a later turn of the event loop).
    int forcedTicks()
    {
        QCoreApplication::processEvents();
        return link.forcedTicks;
    }

    // Member order matters: unlock is built from the platform's clock and defaults, so platform
    // comes first and, as destruction runs backwards, outlives it.
    TestPlatform platform;
    CountingLink link;
    ParentUnlock unlock;
};

} // namespace

TEST(ParentUnlock, EndsThirtySecondsBeforeTheGrantedLifetime)
{
    struct Case {
        qint64 expiresIn;
        qint64 lifetime;
    };
    // The lifetime is the granted seconds less 30, with a floor of zero: 900 gives 870, 31 gives
    // 1, and 30 or less gives 0. The smallest qint64 is there because taking 30 from it would
    // overflow.
    const Case cases[] = {{900, 870}, {31, 1}, {30, 0}, {1, 0}, {0, 0}, {-5, 0},
                          {std::numeric_limits<qint64>::min(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiresIn);
        UnlockFixture f;
        const QDateTime start = f.platform.clock().now();
        f.unlock.adopt(QStringLiteral("parent-token"), c.expiresIn);
        // Even a grant with no lifetime left shows its token until the clock next runs.
        EXPECT_EQ(f.unlock.token(), QStringLiteral("parent-token"));
        EXPECT_EQ(f.unlock.expiresAt(), start.addSecs(c.lifetime));
        if (c.lifetime > 0) {
            // The end is exact to the millisecond: at 869.999 s the unlock holds, at 870 s it is
            // over.
            f.platform.clock().advance(std::chrono::seconds(c.lifetime) - 1ms);
            EXPECT_TRUE(f.unlock.isUnlocked());
            f.platform.clock().advance(1ms);
        } else {
            // Ends right after adopt returns, without waiting.
            f.platform.clock().advance(0ms);
        }
        EXPECT_FALSE(f.unlock.isUnlocked());
        EXPECT_EQ(f.unlock.expiresAt(), std::nullopt);
    }
}

TEST(ParentUnlock, AnUnlockWithoutLifetimeAsksForTwoCheckIns)
{
    UnlockFixture f;
    f.unlock.adopt(QStringLiteral("parent-token"), 30);
    f.platform.clock().advance(0ms);
    EXPECT_FALSE(f.unlock.isUnlocked());
    // One check-in for the grant and one for its end, although both fall at the same moment of the
    // clock.
    EXPECT_EQ(f.forcedTicks(), 2);
}

TEST(ParentUnlock, ASecondGrantReplacesTheFirstAndItsExpiry)
{
    UnlockFixture f;
    f.unlock.adopt(QStringLiteral("first"), 900);
    f.unlock.setLastError(QStringLiteral("Couldn't reach Vesk ID. Try again."));
    f.platform.clock().advance(600s);
    f.unlock.adopt(QStringLiteral("second"), 900);
    EXPECT_EQ(f.unlock.lastError(), std::nullopt);
    // The second grant is made at 600 s and ends at 1470 s. The first would have ended at 870 s,
    // which the 300 s step to 900 s passes, and the 570 s step then lands on the new end.
    EXPECT_EQ(f.unlock.expiresAt(), f.platform.clock().now().addSecs(870));
    // The first grant's end passes without ending the second.
    f.platform.clock().advance(300s);
    EXPECT_EQ(f.unlock.token(), QStringLiteral("second"));
    f.platform.clock().advance(570s);
    EXPECT_FALSE(f.unlock.isUnlocked());
    // Two grants and one end; replacing a running grant does not count as an end.
    EXPECT_EQ(f.forcedTicks(), 3);
}

TEST(ParentUnlock, LockingWhileLockedChangesNothing)
{
    UnlockFixture f;
    f.unlock.setLastError(QStringLiteral("failed"));
    QSignalSpy tokens(&f.unlock, &ParentUnlock::tokenChanged);
    QSignalSpy ends(&f.unlock, &ParentUnlock::expiresAtChanged);
    QSignalSpy errors(&f.unlock, &ParentUnlock::lastErrorChanged);
    f.unlock.lock();
    EXPECT_EQ(tokens.count() + ends.count() + errors.count(), 0);
    EXPECT_EQ(f.unlock.lastError(), QStringLiteral("failed"));
    EXPECT_EQ(f.forcedTicks(), 0);
}

TEST(ParentUnlock, LockKeepsTheLastErrorAndTheNextGrantClearsIt)
{
    UnlockFixture f;
    f.unlock.adopt(QStringLiteral("parent-token"), 900);
    f.unlock.setLastError(QStringLiteral("Couldn't reach Vesk ID. Try again."));
    f.unlock.lock();
    EXPECT_FALSE(f.unlock.isUnlocked());
    // Ending the unlock drops the token but not the message, which stays until adopt clears it
    // below.
    EXPECT_EQ(f.unlock.lastError(), QStringLiteral("Couldn't reach Vesk ID. Try again."));
    EXPECT_EQ(f.forcedTicks(), 2);
    // The ended unlock's expiry ends nothing later.
    f.unlock.adopt(QStringLiteral("again"), 900);
    EXPECT_EQ(f.unlock.lastError(), std::nullopt);
    f.platform.clock().advance(869s);
    EXPECT_TRUE(f.unlock.isUnlocked());
}

TEST(ParentUnlock, SleepUserSwitchAndScreenLockEndTheUnlock)
{
    struct Case {
        const char* name;
        std::function<void(UnlockFixture&)> notice;
        bool ends;
    };
    const Case cases[] = {
        {"the Mac sleeps", [](UnlockFixture& f) { f.platform->simulatedWorkspace().sleep(); }, true},
        {"the user switches", [](UnlockFixture& f) { f.platform->simulatedWorkspace().resignSession(); }, true},
        {"the screen locks",
         [](UnlockFixture& f) { f.platform->distributedCenter().post(QStringLiteral("com.apple.screenIsLocked")); },
         true},
        {"the Mac wakes", [](UnlockFixture& f) { f.platform->simulatedWorkspace().wake(); }, false},
        {"the screen unlocks",
         [](UnlockFixture& f) { f.platform->distributedCenter().post(QStringLiteral("com.apple.screenIsUnlocked")); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockFixture f;
        f.unlock.adopt(QStringLiteral("parent-token"), 900);
        c.notice(f);
        EXPECT_EQ(f.unlock.isUnlocked(), !c.ends);
        // The grant accounts for one check-in; a second comes with the end, so a wake or a screen
        // unlock leaves the count at one.
        EXPECT_EQ(f.forcedTicks(), c.ends ? 2 : 1);
    }
}

TEST(ParentUnlock, ANoticeFromAnotherThreadEndsTheUnlockOnTheGuiThread)
{
    UnlockFixture f;
    f.unlock.adopt(QStringLiteral("parent-token"), 900);
    std::thread poster([&] { f.platform->workspaceCenter().post(QStringLiteral("NSWorkspaceWillSleepNotification")); });
    // Joining first makes sure the notice is posted before the events are processed; work it
    // queued for this thread then runs in processEvents, ahead of the check.
    poster.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.unlock.isUnlocked());
}

TEST(ParentUnlock, TellsTheLastGrantsLengthInWholeMinutes)
{
    UnlockFixture f;
    EXPECT_EQ(f.unlock.subtitleMinutes(), 15);
    QSignalSpy minutes(&f.unlock, &ParentUnlock::subtitleMinutesChanged);
    f.unlock.adopt(QStringLiteral("parent-token"), 900); // 870 s
    // Part minutes are dropped: 870 s is 14.5 minutes and tells 14, while 3630 s less 30 is 3600 s
    // and tells 60.
    EXPECT_EQ(f.unlock.subtitleMinutes(), 14);
    EXPECT_EQ(f.platform->standardDefaults().integer("parent_unlock_minutes"), 14);
    f.unlock.adopt(QStringLiteral("parent-token"), 3630);
    EXPECT_EQ(f.unlock.subtitleMinutes(), 60);
    EXPECT_EQ(minutes.count(), 2);
    // Remembered by the next process; the token is not.
    ParentUnlock next(f.platform.clock(), &f.platform->standardDefaults());
    EXPECT_EQ(next.subtitleMinutes(), 60);
    EXPECT_FALSE(next.isUnlocked());
    // An unreadable length is told as the default.
    f.platform->standardDefaults().set("parent_unlock_minutes", QStringLiteral("many"));
    // The same object told 60 before the stored value changed, so the answer follows the defaults
    // rather than a copy made at construction.
    EXPECT_EQ(next.subtitleMinutes(), 15);
    // The token itself is stored nowhere.
    for (const QString& key : f.platform->standardDefaults().dictionaryRepresentation().keys())
        EXPECT_FALSE(f.platform->standardDefaults().string(key).value_or(QString()).contains("parent-token"));
}

TEST(ParentUnlock, TheRoleStateRepublishesTheUnlocksDetails)
{
    UnlockFixture f;
    DeviceRoleState roles(DeviceRoleStore(f.platform->keychain()), f.platform->standardDefaults(),
                          f.platform->defaultCenter(), f.unlock);
    ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
    QSignalSpy details(&roles, &DeviceRoleState::unlockDetailsChanged);
    QSignalSpy unlocked(&roles, &DeviceRoleState::isParentUnlockedChanged);
    f.unlock.adopt(QStringLiteral("parent-token"), 900);
    EXPECT_TRUE(roles.isParentUnlocked());
    EXPECT_EQ(unlocked.count(), 1);
    // A grant may change several details, so the number of signals is left open here and used as
    // the base for the exact counts below.
    const int afterAdopt = details.count();
    EXPECT_GE(afterAdopt, 1);
    f.unlock.setLastError(QStringLiteral("Couldn't reach Vesk ID. Try again."));
    EXPECT_EQ(details.count(), afterAdopt + 1);
    f.platform.clock().advance(870s);
    EXPECT_FALSE(roles.isParentUnlocked());
    EXPECT_EQ(unlocked.count(), 2);
    EXPECT_EQ(details.count(), afterAdopt + 2);
}

TEST(ParentUnlock, ItsLifetimeCountsTheTimeAsleep)
{
    struct Case {
        const char* name;
        std::chrono::seconds asleep;
        bool endsOnWaking;
        std::chrono::seconds thenEndsAfter;
    };
    // The unlock ends 870 s after the grant, awake or not: 600 s asleep leave 270 s, while 870 s
    // or 1200 s leave none.
    const Case cases[] = {
        {"a sleep past the end", 20min, true, 0s},
        {"a sleep to the very end", 870s, true, 0s},
        {"a shorter sleep", 10min, false, 270s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockFixture f;
        f.unlock.adopt(QStringLiteral("parent-token"), 900);
        // The sleep itself went unheard: nothing posted willSleep.
        f.platform.clock().sleep(c.asleep);
        EXPECT_EQ(f.unlock.isUnlocked(), !c.endsOnWaking);
        // The remaining steps need an unlock that still holds; here they would also move the clock
        // by a negative second.
        if (c.endsOnWaking)
            continue;
        f.platform.clock().advance(c.thenEndsAfter - 1s);
        EXPECT_TRUE(f.unlock.isUnlocked());
        f.platform.clock().advance(1s);
        EXPECT_FALSE(f.unlock.isUnlocked());
    }
}

// On a real desktop the login manager's signals end the unlock: sleep, a screen lock asked for or set by
// the screen locker, and a switch to another user.
TEST(ParentUnlock, TheLoginManagersSignalsEndTheUnlock)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    // The fake login manager and the application side have a connection each, so the signals
    // really travel over the bus.
    QDBusConnection logindBus = bus.connect(QStringLiteral("logind"));
    QDBusConnection appBus = bus.connect(QStringLiteral("application"));
    FakeLoginManager logind(logindBus);
    ASSERT_TRUE(logind.isServing() && appBus.isConnected());
    UnlockFixture f;
    // Turns the login manager's signals into notices on the two centres that the fixture's unlock
    // already observes.
    platform::LogindSessionNotices notices(appBus, f.platform->workspaceCenter(), f.platform->distributedCenter(),
                                           QCoreApplication::applicationPid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.sessionPath().isEmpty() && !notices.loginManagerOwner().isEmpty(); }));

    struct Case {
        const char* name;
        std::function<void()> signal;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"the computer sleeps", [&] { logind.prepareForSleep(true); }, [&] { logind.prepareForSleep(false); }},
        {"a screen lock is asked for", [&] { logind.requestLock(); }, [&] { logind.requestUnlock(); }},
        {"the screen locker locks", [&] { logind.setLockedHint(true); }, [&] { logind.setLockedHint(false); }},
        {"another user's session comes to the front", [&] { logind.setActive(false); }, [&] { logind.setActive(true); }},
    };
    // One fixture serves all the cases, so each grants a new unlock and ends by taking its signal
    // back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.unlock.adopt(QStringLiteral("parent-token"), 900);
        c.signal();
        // Signals arrive through the event loop, hence the wait. The manual clock stands still
        // meanwhile, so the lifetime cannot be what ended the unlock.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.unlock.isUnlocked(); }));
        c.undo();
    }
}
