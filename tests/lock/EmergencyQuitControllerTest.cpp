#include "lock/EmergencyQuitController.h"

#include "protection/MacRelaunchRuzav.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Controller = EmergencyQuitController;

namespace {

struct QuitRig {
    QuitRig()
        : guard(t.platform())
        , controller(t.clock(), t->standardDefaults(), guard, [this] { return personal; }, [this] { ++quits; })
    {
        guard.setSessionActive(true);
        controller.setPresenter(Controller::Presenter{
            [this](std::function<void(bool)> answer) {
                ++confirmations;
                answer(confirm);
            },
            [this](const QDateTime& at) { alreadyUsed << at; },
            [this](double remaining) { panel << remaining; },
            [this] { ++hides; }});
    }

    void setDate(const char* key, std::chrono::seconds ago)
    {
        t->standardDefaults().set(QString::fromLatin1(key), t.clock().now().addSecs(-ago.count()));
    }

    TestPlatform t;
    MacRelaunchRuzav guard;
    bool personal = true;
    bool confirm = true;
    int confirmations = 0;
    int quits = 0;
    int hides = 0;
    QList<QDateTime> alreadyUsed;
    QList<double> panel;
    Controller controller;
};

} // namespace

// The decision from the two stored dates: a countdown runs for 300 s, is honoured until 360 s, and a use
// blocks the next for 86,400 s; dates in the future count as absent; a managed Mac has none.
TEST(EmergencyQuit, DecisionFromTheStoredDates)
{
    struct Case {
        const char* name;
        std::optional<qint64> startedAgo;
        std::optional<qint64> usedAgo;
        bool personal;
        Controller::Decision expected;
    };
    const Case cases[] = {
        {"nothing stored", {}, {}, true, Controller::Idle{}},
        {"just started", 0, {}, true, Controller::Running{300}},
        {"299 s in", 299, {}, true, Controller::Running{1}},
        {"300 s in", 300, {}, true, Controller::Expired{}},
        {"359 s in", 359, {}, true, Controller::Expired{}},
        {"360 s in: stale", 360, {}, true, Controller::Idle{}},
        {"start in the future", -60, {}, true, Controller::Idle{}},
        {"used 86,399 s ago", {}, 86399, true, Controller::Refuse{}},
        {"used 86,400 s ago", {}, 86400, true, Controller::Idle{}},
        {"use in the future counts as absent", {}, -3600, true, Controller::Idle{}},
        {"managed Mac", 10, {}, false, Controller::Unavailable{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        rig.personal = c.personal;
        if (c.startedAgo)
            rig.setDate(Controller::startedAtKey, std::chrono::seconds(*c.startedAgo));
        if (c.usedAgo)
            rig.setDate(Controller::lastUsedAtKey, std::chrono::seconds(*c.usedAgo));
        Controller::Decision decision = rig.controller.decision();
        if (auto* refuse = std::get_if<Controller::Refuse>(&decision)) {
            EXPECT_EQ(refuse->availableAt, rig.t.clock().now().addSecs(1));
            decision = Controller::Refuse{};
        }
        EXPECT_EQ(decision.index(), c.expected.index());
        EXPECT_EQ(decision, c.expected);
    }
}

// Confirmed, the countdown runs with the guard armed; at 300 s the guard is released and the
// application asked to quit; the same day the next quit is refused with the time it is possible again.
TEST(EmergencyQuit, CountdownReleasesTheGuardOncePerDay)
{
    QuitRig rig;
    EXPECT_FALSE(rig.controller.requestQuit());
    EXPECT_EQ(rig.confirmations, 1);
    ASSERT_TRUE(rig.controller.isCountingDown());
    EXPECT_EQ(rig.panel.first(), 300);
    EXPECT_FALSE(rig.controller.requestQuit()) << "asked again while it runs: the panel comes forward";
    EXPECT_EQ(rig.confirmations, 1);

    rig.t.clock().advance(299s);
    EXPECT_TRUE(rig.guard.sessionActive());
    EXPECT_EQ(rig.quits, 0);
    rig.t.clock().advance(1s);
    EXPECT_EQ(rig.quits, 1);
    EXPECT_FALSE(rig.guard.sessionActive());
    EXPECT_TRUE(rig.guard.allowsQuit());
    EXPECT_FALSE(rig.controller.isCountingDown());
    EXPECT_FALSE(rig.t->standardDefaults().contains(Controller::startedAtKey));

    rig.t.clock().advance(3600s);
    EXPECT_FALSE(rig.controller.requestQuit());
    ASSERT_EQ(rig.alreadyUsed.size(), 1);
    // Used at the end of the countdown, an hour ago: possible again 86,400 s after that.
    EXPECT_EQ(rig.alreadyUsed.first(), rig.t.clock().now().addSecs(86400 - 3600));
}

TEST(EmergencyQuit, DeclinedOrCancelledLeavesTheDayUnused)
{
    QuitRig rig;
    rig.confirm = false;
    EXPECT_FALSE(rig.controller.requestQuit());
    EXPECT_FALSE(rig.controller.isCountingDown());
    EXPECT_FALSE(rig.t->standardDefaults().contains(Controller::startedAtKey));

    rig.confirm = true;
    EXPECT_FALSE(rig.controller.requestQuit());
    ASSERT_TRUE(rig.controller.isCountingDown());
    rig.controller.cancelCountdown();
    EXPECT_FALSE(rig.controller.isCountingDown());
    EXPECT_FALSE(rig.t->standardDefaults().contains(Controller::lastUsedAtKey));
    EXPECT_FALSE(rig.controller.requestQuit());
    EXPECT_EQ(rig.confirmations, 3) << "the confirmation shows again the same day";

    // A managed Mac: refused without a word.
    QuitRig managed;
    managed.personal = false;
    EXPECT_FALSE(managed.controller.requestQuit());
    EXPECT_EQ(managed.confirmations, 0);
}

// At launch: a countdown still running resumes; one that ran out while the application was gone
// finishes the quit; a stale one is discarded.
TEST(EmergencyQuit, RestoreAtLaunch)
{
    {
        QuitRig rig;
        rig.setDate(Controller::startedAtKey, 100s);
        rig.controller.restoreAtLaunch();
        EXPECT_TRUE(rig.controller.isCountingDown());
        EXPECT_EQ(rig.panel.first(), 200);
    }
    {
        QuitRig rig;
        rig.setDate(Controller::startedAtKey, 330s);
        rig.controller.restoreAtLaunch();
        EXPECT_EQ(rig.quits, 1);
        EXPECT_TRUE(rig.guard.allowsQuit());
        EXPECT_TRUE(rig.t->standardDefaults().contains(Controller::lastUsedAtKey));
    }
    {
        QuitRig rig;
        rig.setDate(Controller::startedAtKey, 400s);
        rig.controller.restoreAtLaunch();
        EXPECT_EQ(rig.quits, 0);
        EXPECT_FALSE(rig.controller.isCountingDown());
        EXPECT_FALSE(rig.t->standardDefaults().contains(Controller::startedAtKey));
    }
}
