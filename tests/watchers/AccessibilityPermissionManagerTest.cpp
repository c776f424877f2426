#include "watchers/AccessibilityPermissionManager.h"

#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const QString key = QStringLiteral("hasAccessibilityPermission");

// A platform whose trust answer the test flips, and a manager whose change steps are recorded.
struct Fixture {
    explicit Fixture(bool trusted = false, std::optional<bool> storedBefore = std::nullopt)
    {
        t->simulatedAccessibility().setTrusted(trusted);
        if (storedBefore)
            t->standardDefaults().set(key, *storedBefore);
        manager = std::make_unique<AccessibilityPermissionManager>(t->simulatedAccessibility(), t->standardDefaults(),
                                                                   t->defaultCenter(), t.clock());
        manager->setEngineRefresh([this] {
            // The engine reads the new answer, and the mirror is already written.
            refreshesSaw << QStringLiteral("%1/%2").arg(manager->hasPermission()).arg(stored());
        });
        manager->setStatusReport([this](bool forced) { reports << forced; });
    }

    void setTrusted(bool trusted) { t->simulatedAccessibility().setTrusted(trusted); }
    bool stored() { return t->standardDefaults().boolValue(key); }
    // Runs the tasks queued on the GUI thread, as the event loop would.
    void drain() { QCoreApplication::sendPostedEvents(); }
    int refreshes() const { return int(refreshesSaw.size()); }

    TestPlatform t;
    std::unique_ptr<AccessibilityPermissionManager> manager;
    QStringList refreshesSaw;
    QList<bool> reports;
};

} // namespace

TEST(AccessibilityPermissionManager, StartsWithTheTrustAnswerAndMirrorsItWithoutChangeSteps)
{
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted);
        Fixture f(trusted, !trusted); // a stale mirror is overwritten
        EXPECT_EQ(f.manager->hasPermission(), trusted);
        EXPECT_EQ(f.manager->property("hasPermission").toBool(), trusted);
        ASSERT_TRUE(f.t->standardDefaults().contains(key));
        EXPECT_EQ(f.stored(), trusted);
        f.drain();
        EXPECT_EQ(f.refreshes(), 0);
        EXPECT_TRUE(f.reports.isEmpty());
        EXPECT_FALSE(f.manager->isPolling());
        EXPECT_EQ(f.t.clock().activeTimerCount(), 0);
        EXPECT_EQ(f.t->simulatedAccessibility().promptCount(), 0); // never the system prompt
    }
}

TEST(AccessibilityPermissionManager, EachChangeRunsTheStepsOnceAndTheSameAnswerNone)
{
    Fixture f;
    QSignalSpy changed(f.manager.get(), &AccessibilityPermissionManager::hasPermissionChanged);
    const struct {
        bool granted;
        int changes, refreshes, reports;
    } steps[] = {
        {true, 1, 1, 1},  // grant
        {true, 1, 1, 1},  // the same answer again
        {false, 2, 2, 2}, // a withdrawal runs the same steps
        {false, 2, 2, 2},
    };
    qsizetype reportsBefore = 0;
    for (const auto& s : steps) {
        f.manager->setPermission(s.granted);
        EXPECT_EQ(f.manager->hasPermission(), s.granted);
        EXPECT_EQ(f.stored(), s.granted);
        EXPECT_EQ(changed.count(), s.changes);
        EXPECT_EQ(f.refreshes(), s.refreshes); // synchronously
        EXPECT_EQ(f.reports.size(), reportsBefore) << "the report starts only after setPermission has returned";
        f.drain();
        EXPECT_EQ(f.reports.size(), s.reports);
        reportsBefore = f.reports.size();
    }
    EXPECT_EQ(f.refreshesSaw, (QStringList{"1/1", "0/0"}));
    EXPECT_EQ(f.reports, (QList<bool>{false, false})); // never forced
}

TEST(AccessibilityPermissionManager, AGrantWhileAScreenWatchesIsSeenWithinASecond)
{
    Fixture f;
    f.manager->beginWatching();
    EXPECT_TRUE(f.manager->isPolling());
    f.setTrusted(true); // the user grants it in the system's settings

    f.t.clock().advance(999ms);
    EXPECT_FALSE(f.manager->hasPermission());
    f.t.clock().advance(1ms);
    EXPECT_TRUE(f.manager->hasPermission());
    EXPECT_TRUE(f.stored());
    f.t.clock().advance(5s); // the poll goes on until the screen leaves, without further steps
    f.drain();
    EXPECT_EQ(f.refreshes(), 1);
    EXPECT_EQ(f.reports.size(), 1);

    f.manager->endWatching();
    EXPECT_FALSE(f.manager->isPolling());
    EXPECT_EQ(f.t.clock().activeTimerCount(), 0);
}

TEST(AccessibilityPermissionManager, OnlyTheFirstWatcherRechecksAndOnlyTheLastStopsThePoll)
{
    Fixture f;
    f.setTrusted(true);
    f.manager->beginWatching(); // re-checks at once
    EXPECT_TRUE(f.manager->hasPermission());

    f.setTrusted(false);
    f.manager->beginWatching(); // a second screen: no re-check of its own
    EXPECT_TRUE(f.manager->hasPermission());
    EXPECT_EQ(f.manager->watchers(), 2);

    f.manager->endWatching();
    EXPECT_TRUE(f.manager->isPolling());
    f.t.clock().advance(1s);
    EXPECT_FALSE(f.manager->hasPermission()); // the poll saw the withdrawal

    f.manager->endWatching();
    f.manager->endWatching(); // more often than begun
    EXPECT_EQ(f.manager->watchers(), 0);
    EXPECT_FALSE(f.manager->isPolling());
    EXPECT_EQ(f.t.clock().activeTimerCount(), 0);

    f.manager->beginWatching(); // counting starts afresh from 0
    EXPECT_EQ(f.manager->watchers(), 1);
    EXPECT_TRUE(f.manager->isPolling());
    EXPECT_EQ(f.refreshes(), 2);
}

TEST(AccessibilityPermissionManager, BeginThenEndAtOnceIsOneRecheckWithNoTimerLeft)
{
    Fixture f;
    f.setTrusted(true);
    f.manager->beginWatching();
    f.manager->endWatching();
    EXPECT_TRUE(f.manager->hasPermission());
    EXPECT_EQ(f.refreshes(), 1);
    EXPECT_EQ(f.t.clock().activeTimerCount(), 0);

    // The change steps themselves may end the watch (a screen leaving as the permission arrives).
    Fixture g;
    g.manager->setEngineRefresh([&] { g.manager->endWatching(); });
    g.setTrusted(true);
    g.manager->beginWatching();
    EXPECT_TRUE(g.manager->hasPermission());
    EXPECT_EQ(g.manager->watchers(), 0);
    EXPECT_EQ(g.t.clock().activeTimerCount(), 0);
}

TEST(AccessibilityPermissionManager, ActivationOfTheApplicationNoticesAWithdrawalMadeInTheBackground)
{
    Fixture f(true);
    f.setTrusted(false);
    f.t.clock().advance(10s); // no poll while no screen watches
    EXPECT_TRUE(f.manager->hasPermission());

    f.t->defaultCenter().post(AccessibilityPermissionManager::applicationDidBecomeActive);
    f.drain();
    EXPECT_FALSE(f.manager->hasPermission());
    EXPECT_FALSE(f.stored());
    EXPECT_EQ(f.refreshes(), 1);
    EXPECT_EQ(f.reports, QList<bool>{false});

    f.t->defaultCenter().post(AccessibilityPermissionManager::applicationDidBecomeActive);
    f.drain();
    EXPECT_EQ(f.refreshes(), 1);
}

TEST(AccessibilityPermissionManager, GoingAwayStopsThePollAndTheActivationObserver)
{
    TestPlatform t;
    const int observersBefore = t->defaultCenter().observerCount();
    auto manager = std::make_unique<AccessibilityPermissionManager>(t->simulatedAccessibility(), t->standardDefaults(),
                                                                    t->defaultCenter(), t.clock());
    AccessibilityPermissionManager::setShared(manager.get());
    EXPECT_EQ(AccessibilityPermissionManager::shared(), manager.get());
    manager->beginWatching();

    manager.reset();
    EXPECT_EQ(AccessibilityPermissionManager::shared(), nullptr);
    EXPECT_EQ(t.clock().activeTimerCount(), 0);
    EXPECT_EQ(t->defaultCenter().observerCount(), observersBefore);
    t->defaultCenter().post(AccessibilityPermissionManager::applicationDidBecomeActive);
    QCoreApplication::sendPostedEvents();
}

// Whoever hears the change finds the mirror already written: a listener that reads the stored Bool (the
// first run's next-step rule) sees the new answer, in both directions.
TEST(AccessibilityPermissionManager, TheMirrorIsWrittenBeforeTheChangeIsAnnounced)
{
    Fixture f(false);
    QList<bool> storedWhenAnnounced;
    QObject::connect(f.manager.get(), &AccessibilityPermissionManager::hasPermissionChanged,
                     [&] { storedWhenAnnounced << f.stored(); });
    f.manager->setPermission(true);
    f.manager->setPermission(false);
    EXPECT_EQ(storedWhenAnnounced, (QList<bool>{true, false}));
}
