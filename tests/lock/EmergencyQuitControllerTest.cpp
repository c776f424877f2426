#include "lock/CountdownCard.h"
#include "lock/EmergencyQuitController.h"

#include "account/KeychainAccess.h"
#include "blocking/EmergencyClockFloor.h"
#include "blocking/EmergencyPass.h"
#include "protection/MacRelaunchRuzav.h"
#include "support/TestPlatform.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace std::chrono_literals;
using Controller = EmergencyQuitController;

namespace {

struct QuitRig {
    QuitRig()
        : guard(t.platform())
        , controller(t.clock(), t->standardDefaults(), t->keychain(), guard, [this] { return personal; },
                     [this] { ++quits; })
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
    // A countdown's start as the controller writes it: in the defaults and in the keychain.
    void setStart(const QDateTime& at)
    {
        MirroredDate(QString::fromLatin1(Controller::keychainService), QString::fromLatin1(Controller::startedAtKey),
                     MirroredDate::Keep::later)
            .save(at, t->standardDefaults(), t->keychain());
    }

    QDateTime at(double secondsFromNow) { return t.clock().now().addMSecs(qint64(secondsFromNow * 1000)); }

    std::optional<QByteArray> mirrored()
    {
        return keychainReadData(t->keychain(), QString::fromLatin1(Controller::keychainService),
                                QString::fromLatin1(Controller::lastUsedAtKey))
            .data;
    }
    void setMirror(const QByteArray& text)
    {
        keychainWriteData(t->keychain(), text, QString::fromLatin1(Controller::keychainService),
                          QString::fromLatin1(Controller::lastUsedAtKey),
                          QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock));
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
// blocks the next for 86,400 s; a start in the future counts as absent, a last use in the future refuses
// (it can only come from a clock set back); a managed Mac has none.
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
        {"use an hour in the future", {}, -3600, true, Controller::Refuse{}},
        {"use two days in the future", {}, -2 * 86400, true, Controller::Refuse{}},
        {"managed Mac", 10, {}, false, Controller::Unavailable{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        rig.personal = c.personal;
        if (c.startedAgo)
            rig.setStart(rig.at(-double(*c.startedAgo)));
        if (c.usedAgo)
            rig.setDate(Controller::lastUsedAtKey, std::chrono::seconds(*c.usedAgo));
        Controller::Decision decision = rig.controller.decision();
        if (auto* refuse = std::get_if<Controller::Refuse>(&decision)) {
            EXPECT_EQ(refuse->availableAt, rig.t.clock().now().addSecs(86400 - *c.usedAgo));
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
        rig.setStart(rig.at(-100));
        rig.controller.restoreAtLaunch();
        EXPECT_TRUE(rig.controller.isCountingDown());
        EXPECT_EQ(rig.panel.first(), 200);
    }
    {
        QuitRig rig;
        rig.setStart(rig.at(-330));
        rig.controller.restoreAtLaunch();
        EXPECT_EQ(rig.quits, 1);
        EXPECT_TRUE(rig.guard.allowsQuit());
        EXPECT_TRUE(rig.t->standardDefaults().contains(Controller::lastUsedAtKey));
    }
    {
        QuitRig rig;
        rig.setStart(rig.at(-400));
        rig.controller.restoreAtLaunch();
        EXPECT_EQ(rig.quits, 0);
        EXPECT_FALSE(rig.controller.isCountingDown());
        EXPECT_FALSE(rig.t->standardDefaults().contains(Controller::startedAtKey));
    }
}

// A quit asked with the countdown's start that far back: still running, due now, or stale (asked afresh).
TEST(EmergencyQuit, QuitAskedAcrossTheEndOfTheCountdown)
{
    struct Case {
        double startedAgo;
        bool quitsNow;
        const char* panelText; // the panel brought forward, nullptr when none
        int confirmations;
    };
    const Case cases[] = {
        {299.5, false, "0:01", 0},
        {300, true, nullptr, 0},
        {359.9, true, nullptr, 0},
        {360, false, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startedAgo);
        QuitRig rig;
        rig.confirm = false;
        rig.setStart(rig.at(-c.startedAgo));
        EXPECT_EQ(rig.controller.requestQuit(), c.quitsNow);
        EXPECT_EQ(rig.guard.allowsQuit(), c.quitsNow);
        EXPECT_EQ(rig.controller.lastUsedAt().has_value(), c.quitsNow);
        EXPECT_EQ(rig.confirmations, c.confirmations);
        if (c.panelText) {
            ASSERT_EQ(rig.panel.size(), 1);
            EXPECT_EQ(CountdownCard::timeText(rig.panel.first()), QString::fromLatin1(c.panelText));
        } else {
            EXPECT_TRUE(rig.panel.isEmpty());
        }
    }
}

// The use is written to both copies; the later valid copy counts, so removing or moving back the
// defaults value (or the keychain copy) still refuses.
TEST(EmergencyQuit, LastUseIsMirroredInTheKeychain)
{
    {
        QuitRig rig;
        rig.setStart(rig.at(-300));
        ASSERT_TRUE(rig.controller.requestQuit());
        const std::optional<QByteArray> text = rig.mirrored();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(text->toDouble() * 1000), QTimeZone::utc()), rig.t.clock().now());
        EXPECT_EQ(rig.t->standardDefaults().date(QString::fromLatin1(Controller::lastUsedAtKey)), rig.t.clock().now());
    }

    const auto secondsText = [](const QDateTime& at) {
        return QByteArray::number(double(at.toMSecsSinceEpoch()) / 1000.0, 'f', 3);
    };
    struct Case {
        const char* name;
        std::optional<double> defaultsAgo; // seconds
        std::optional<QByteArray> mirror;  // text, or "@<seconds ago>" for a date
        std::optional<double> refusedFromAgo; // the use that counts; none: idle
    };
    const Case cases[] = {
        {"defaults removed", {}, "@3600", 3600},
        {"defaults moved back two days", 2 * 86400, "@3600", 3600},
        {"keychain copy moved back", 600, "@90000", 600},
        {"keychain copy removed", 600, {}, 600},
        {"keychain copy with a fraction", {}, "@100.25", 100.25},
        {"leading space", {}, " 1767603600", {}},
        {"not a number", {}, "yesterday", {}},
        {"garbage keychain copy beside a valid defaults value", 600, "nan", 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        if (c.defaultsAgo)
            rig.t->standardDefaults().set(QString::fromLatin1(Controller::lastUsedAtKey), rig.at(-*c.defaultsAgo));
        if (c.mirror)
            rig.setMirror(c.mirror->startsWith('@') ? secondsText(rig.at(-c.mirror->mid(1).toDouble())) : *c.mirror);
        const Controller::Decision decision = rig.controller.decision();
        if (c.refusedFromAgo) {
            EXPECT_EQ(decision, Controller::Decision(Controller::Refuse{rig.at(86400 - *c.refusedFromAgo)}));
            EXPECT_FALSE(rig.controller.requestQuit());
            EXPECT_EQ(rig.confirmations, 0);
        } else {
            EXPECT_EQ(decision, Controller::Decision(Controller::Idle{}));
        }
    }
}

// The use is stamped with the trusted time (the clock floor's) and the day is judged by it, so moving
// the clock either way after a quit never makes the day pass early, and a trusted time that lags the
// clock (the clock ran more than a day ahead of the floor) still allows one quit per real day. Times are
// seconds from the real moment of the use; the already-used alert tells the time on the clock shown.
TEST(EmergencyQuit, TheDayIsJudgedWithTheTrustedTime)
{
    constexpr qint64 day = 86400;
    struct Step {
        qint64 realLater; // real time gone by since the use
        qint64 clock;     // what the clock reads then
        std::optional<qint64> availableAt; // on the clock; none: a quit may start
    };
    struct Case {
        const char* name;
        qint64 floorBehind; // how far the stored floor lies behind the real time before the use
        qint64 clockAtUse;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"clock set forward two days an hour after the use", 0, 0, {{3600, 2 * day, 2 * day + day - 3600}}},
        // The trusted time does not run on while the clock reads before the floor.
        {"clock set back a day, then past the day", 0, 0, {{3600, -day, 0}, {7200, day + 60, 2 * day + 60 - 3600}}},
        {"clock ahead at the use, then set right", 0, 2 * day, {{3600, 3600, day}, {day, day, {}}}},
        {"clock set back before the use", 0, -day, {{10, 10, day}, {day, day, {}}}},
        {"trusted time lagging the clock by five days", 5 * day, 0, {{3600, 3600, day}, {day, day, {}}}},
        {"a real day later", 0, 0, {{day - 1, day - 1, day}, {day, day, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        const QDateTime real = rig.t.clock().now();
        const platform::Duration atUse = rig.t.clock().elapsed();
        EmergencyPass::save(real.addSecs(-c.floorBehind), EmergencyPass::Key::maxDateSeen, rig.t->standardDefaults(),
                            rig.t->keychain());
        EmergencyClockFloor floor(rig.t->standardDefaults(), rig.t->keychain(), rig.t.clock());
        floor.read();
        rig.controller.setTrustedNow([&floor] { return floor.trustedNow(); });

        rig.t.clock().setNow(real.addSecs(c.clockAtUse));
        rig.setStart(rig.at(-300));
        ASSERT_TRUE(rig.controller.requestQuit());

        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.realLater);
            // Real time goes by on the monotonic count; the clock then reads what the user set.
            rig.t.clock().sleep(atUse + std::chrono::seconds(step.realLater) - rig.t.clock().elapsed());
            rig.t.clock().setNow(real.addSecs(step.clock));
            rig.alreadyUsed.clear();
            rig.confirm = false;
            EXPECT_FALSE(rig.controller.requestQuit());
            if (step.availableAt) {
                ASSERT_EQ(rig.alreadyUsed.size(), 1);
                EXPECT_EQ(rig.alreadyUsed.first(), real.addSecs(*step.availableAt));
            } else {
                EXPECT_TRUE(rig.alreadyUsed.isEmpty());
            }
        }
        EXPECT_EQ(rig.confirmations, int(std::count_if(c.steps.begin(), c.steps.end(),
                                                       [](const Step& s) { return !s.availableAt; })));
    }
}

// A start date counts only as the controller writes it, in both copies, and never before the day's
// limit: a start written into the defaults alone (or kept in the keychain alone) asks afresh, and a
// start beside a quit already used today, even one whose defaults copy was removed, is refused.
TEST(EmergencyQuit, AStoredStartAloneNeverFinishesAQuit)
{
    enum Copies { none, defaultsOnly, keychainOnly, both };
    struct Case {
        const char* name;
        Copies start; // 330 s ago
        Copies use;   // an hour ago
        bool quitsNow;
        bool alreadyUsed;
    };
    const Case cases[] = {
        {"start in the defaults alone", defaultsOnly, none, false, false},
        {"start in the keychain alone", keychainOnly, none, false, false},
        {"start beside today's use", both, both, false, true},
        {"start beside today's use whose defaults copy was removed", both, keychainOnly, false, true},
        {"forged start beside a removed use", defaultsOnly, keychainOnly, false, true},
        {"start as written, no use today", both, none, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        rig.confirm = false;
        const QDateTime started = rig.at(-330);
        const QDateTime used = rig.at(-3600);
        if (c.start == defaultsOnly || c.start == both)
            rig.t->standardDefaults().set(QString::fromLatin1(Controller::startedAtKey), started);
        if (c.start == keychainOnly || c.start == both)
            keychainWriteData(rig.t->keychain(), MirroredDate::secondsText(started),
                              QString::fromLatin1(Controller::keychainService),
                              QString::fromLatin1(Controller::startedAtKey),
                              QString::fromLatin1(platform::keychain::accessibleAfterFirstUnlock));
        if (c.use == both)
            rig.t->standardDefaults().set(QString::fromLatin1(Controller::lastUsedAtKey), used);
        if (c.use != none)
            rig.setMirror(MirroredDate::secondsText(used));

        EXPECT_EQ(rig.controller.requestQuit(), c.quitsNow);
        EXPECT_EQ(rig.guard.allowsQuit(), c.quitsNow);
        EXPECT_EQ(rig.alreadyUsed.size(), c.alreadyUsed ? 1 : 0);
        EXPECT_EQ(rig.confirmations, !c.quitsNow && !c.alreadyUsed ? 1 : 0);

        rig.controller.restoreAtLaunch();
        EXPECT_EQ(rig.quits, 0) << "at launch";
    }
}

// The start is written to both copies when a countdown begins and removed from both when it ends.
TEST(EmergencyQuit, TheStartIsMirroredInTheKeychain)
{
    QuitRig rig;
    const auto mirroredStart = [&rig] {
        return keychainReadData(rig.t->keychain(), QString::fromLatin1(Controller::keychainService),
                                QString::fromLatin1(Controller::startedAtKey))
            .data;
    };
    EXPECT_FALSE(rig.controller.requestQuit());
    ASSERT_TRUE(rig.controller.isCountingDown());
    EXPECT_EQ(mirroredStart(), MirroredDate::secondsText(rig.t.clock().now()));
    EXPECT_EQ(rig.t->standardDefaults().date(QString::fromLatin1(Controller::startedAtKey)), rig.t.clock().now());

    rig.controller.cancelCountdown();
    EXPECT_EQ(mirroredStart(), std::nullopt);
    EXPECT_FALSE(rig.t->standardDefaults().contains(Controller::startedAtKey));
}

TEST(CountdownCard, TimeText)
{
    const std::pair<double, const char*> cases[] = {
        {300, "5:00"}, {299.5, "5:00"}, {299, "4:59"}, {60, "1:00"}, {59.01, "1:00"}, {9, "0:09"},
        {0.5, "0:01"}, {0, "0:00"}, {-3, "0:00"}, {3600, "60:00"}, {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(CountdownCard::timeText(seconds), QString::fromLatin1(text)) << seconds;
}

// Setting the clock a day past the floor before each start of the application gives no second quit
// that day: the day is also measured on the monotonic count since the use.
TEST(EmergencyQuit, SettingTheClockADayForwardGivesNoSecondQuit)
{
    QuitRig rig;
    platform::ManualClock& clock = rig.t.clock();
    // One start of the application: a fresh floor and controller, a confirmed quit and its countdown.
    const auto startAndQuit = [&rig, &clock] {
        EmergencyClockFloor floor(rig.t->standardDefaults(), rig.t->keychain(), clock);
        int quits = 0;
        Controller controller(clock, rig.t->standardDefaults(), rig.t->keychain(), rig.guard, [] { return true; },
                              [&quits] { ++quits; });
        controller.setTrustedNow([&floor] { return floor.trustedNow(); });
        controller.setPresenter(Controller::Presenter{[](std::function<void(bool)> answer) { answer(true); },
                                                      [](const QDateTime&) {}, [](double) {}, [] {}});
        controller.restoreAtLaunch();
        controller.requestQuit();
        clock.advance(Controller::countdown);
        return quits;
    };
    ASSERT_EQ(startAndQuit(), 1);
    const platform::Duration used = clock.elapsed();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        clock.advance(600s);
        const std::optional<QDateTime> floor = EmergencyPass::load(
            EmergencyPass::Key::maxDateSeen, rig.t->standardDefaults(), rig.t->keychain());
        ASSERT_TRUE(floor.has_value());
        clock.setNow(floor->addSecs(Controller::oncePer.count()));
        EXPECT_EQ(startAndQuit(), 0);
    }
    clock.advance(used + Controller::oncePer - clock.elapsed());
    EXPECT_EQ(startAndQuit(), 1) << "a real day after the use";
}

// The count of a use belongs to its boot. Within it, the copy that has counted less decides; after a
// reboot the count cannot tell how long the machine was off and the trusted time alone judges.
TEST(EmergencyQuit, TheCountSinceAUseBelongsToItsBoot)
{
    constexpr qint64 hour = 3600;
    struct Case {
        const char* name;
        bool reboot;                            // the boot id differs when asked again
        std::optional<QString> defaultsStamp;   // written over the defaults copy; "-" removes it
        std::optional<qint64> refusedForSeconds; // from now; none: a quit may start
    };
    const Case cases[] = {
        {"same boot, as written", false, {}, 23 * hour},
        {"same boot, defaults copy counted from long ago", false, QStringLiteral("boot-1/-999999999"), 23 * hour},
        {"same boot, defaults copy removed", false, QStringLiteral("-"), 23 * hour},
        {"after a reboot", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        QString boot = QStringLiteral("boot-1");
        rig.controller.setBootId([&boot] { return boot; });
        rig.setStart(rig.at(-300));
        ASSERT_TRUE(rig.controller.requestQuit());
        // An hour later the clock reads a day on, as when it was set forward (the trusted time follows).
        rig.t.clock().advance(std::chrono::seconds(hour));
        rig.t.clock().setNow(rig.at(Controller::oncePer.count() - hour));
        if (c.reboot)
            boot = QStringLiteral("boot-2");
        if (c.defaultsStamp == QStringLiteral("-"))
            rig.t->standardDefaults().remove(QString::fromLatin1(Controller::lastUsedBootKey));
        else if (c.defaultsStamp)
            rig.t->standardDefaults().set(QString::fromLatin1(Controller::lastUsedBootKey), *c.defaultsStamp);
        const Controller::Decision decision = rig.controller.decision();
        if (c.refusedForSeconds)
            EXPECT_EQ(decision, Controller::Decision(Controller::Refuse{rig.at(double(*c.refusedForSeconds))}));
        else
            EXPECT_EQ(decision, Controller::Decision(Controller::Idle{}));
    }
}
