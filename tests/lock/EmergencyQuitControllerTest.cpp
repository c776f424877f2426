#include "lock/CountdownCard.h"
#include "lock/EmergencyQuitController.h"

#include "account/KeychainAccess.h"
#include "protection/MacRelaunchRuzav.h"
#include "support/TestPlatform.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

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
            rig.setDate(Controller::startedAtKey, std::chrono::seconds(*c.startedAgo));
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
        rig.t->standardDefaults().set(QString::fromLatin1(Controller::startedAtKey), rig.at(-c.startedAgo));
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
        rig.t->standardDefaults().set(QString::fromLatin1(Controller::startedAtKey), rig.at(-300));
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

// The use is stamped with the later of the clock and the trusted time, so a clock set back (before or
// after the use) never makes the day pass early. Times are seconds from the real moment of the use.
TEST(EmergencyQuit, UseIsStampedWithTheTrustedTime)
{
    struct Case {
        const char* name;
        std::optional<double> trusted; // the trusted time at the use; none: no seam
        double clockAtUse;
        double clockAfterwards;
        double availableAt;
    };
    const Case cases[] = {
        {"no trusted time: the clock", {}, 0, 3600, 86400},
        {"clock set back a day before the use", 0, -86400, 10, 86400},
        {"clock moved forward two days, used, set back", 0, 2 * 86400, 10, 3 * 86400},
        {"trusted time stuck behind the clock", -5 * 86400, 0, 3600, 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitRig rig;
        const QDateTime real = rig.t.clock().now();
        if (c.trusted)
            rig.controller.setTrustedNow([at = real.addSecs(qint64(*c.trusted))] { return at; });
        rig.t.clock().setNow(real.addSecs(qint64(c.clockAtUse)));
        rig.t->standardDefaults().set(QString::fromLatin1(Controller::startedAtKey), rig.at(-300));
        ASSERT_TRUE(rig.controller.requestQuit());

        rig.t.clock().setNow(real.addSecs(qint64(c.clockAfterwards)));
        EXPECT_FALSE(rig.controller.requestQuit());
        ASSERT_EQ(rig.alreadyUsed.size(), 1);
        EXPECT_EQ(rig.alreadyUsed.first(), real.addSecs(qint64(c.availableAt)));
        EXPECT_EQ(rig.confirmations, 0);
    }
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
