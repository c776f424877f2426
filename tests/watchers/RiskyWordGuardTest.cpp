#include "watchers/RiskyWordGuard.h"

#include "blocking/RiskyWordSettings.h"
#include "blocking/RiskyWords.h"

#include "AppGuardTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const QString discord = QStringLiteral("com.hnc.Discord");
const QRectF windowFrame(0, 30, 1400, 900);

// A chat application in front whose focused window holds `groups` plain elements and one message text.
struct RiskyFixture : GuardWorld {
    explicit RiskyFixture(const QString& bundleID = discord, const QString& name = QStringLiteral("Discord"),
                          int groups = 50)
        : settings(t->standardDefaults(), DeviceRoleStore(t->keychain()), t->defaultCenter(), blocking->preferences)
    {
        setUserGuard(RiskyWords::guardId, true);
        pid = bringUp(bundleID, name);
        app = ax().addApplication(pid);
        window = ax().addElement(app, {{"AXRole", QStringLiteral("AXWindow")}});
        ax().setFrame(window, windowFrame);
        ax().setAttribute(app, "AXFocusedWindow", window);
        for (int i = 0; i < groups; ++i)
            ax().addElement(window, {{"AXRole", QStringLiteral("AXGroup")}});
        message = ax().addElement(window, {{"AXValue", QStringLiteral("good morning")}});
        guard = std::make_unique<RiskyWordAppRuzav>(services(), settings);
    }

    SimulatedAccessibility& ax() { return t->simulatedAccessibility(); }
    void say(const QString& text) { ax().setAttribute(message, "AXValue", text); }
    // How often the application was asked to build its accessibility tree.
    int wakeRequests()
    {
        return int(ax().requests().filter(QStringLiteral("AXManualAccessibility")).size());
    }

    RiskyWordSettings settings;
    qint64 pid = 0;
    AXElement app, window, message;
    std::unique_ptr<RiskyWordAppRuzav> guard;
};

} // namespace

TEST(RiskyWordGuard, ShieldsTheWindowAtMostEveryFiveSeconds)
{
    RiskyFixture f;
    f.say(QStringLiteral("did you see the PORN!"));
    f.guard->start();
    ASSERT_EQ(f.shield.shown.size(), 1); // shown at once, without settling
    const auto shown = f.shield.shown.first();
    EXPECT_EQ(shown.subject, QStringLiteral("Discord"));
    EXPECT_EQ(shown.reason, BlockReason::riskyWord);
    EXPECT_EQ(shown.frame, windowFrame);
    EXPECT_TRUE(shown.forApp);
    EXPECT_TRUE(f.t->simulatedSyntheticEvents().events().isEmpty()); // nothing else is done to the application

    // Checks every 3 seconds, shields 5 seconds apart at the least: about every 6 seconds.
    f.t.clock().advance(13s);
    QList<qint64> at;
    for (const auto& s : f.shield.shown)
        at << shown.at.secsTo(s.at);
    EXPECT_EQ(at, (QList<qint64>{0, 6, 12}));

    // A harmless text, or none, shows nothing.
    f.say(QStringLiteral("pornxyz is not a word"));
    f.t.clock().advance(12s);
    EXPECT_EQ(f.shield.shown.size(), 3);
}

TEST(RiskyWordGuard, WatchesTheChatApplicationsWhileInForce)
{
    const struct {
        const char* bundleID;
        const char* name;
        bool watched;
        const char* subject;
    } cases[] = {
        {"com.hnc.Discord", "Discord", true, "Discord"},
        {"net.whatsapp.WhatsApp", "WhatsApp", true, "WhatsApp"},
        {"desktop.WhatsApp", "", true, "desktop.WhatsApp"}, // no name: the bundle identifier
        {"com.example.Notes", "Notes", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID);
        RiskyFixture f(QString::fromLatin1(c.bundleID), QString::fromLatin1(c.name));
        f.say(QStringLiteral("porn"));
        f.guard->start();
        EXPECT_EQ(f.guard->isArmed(), c.watched);
        ASSERT_EQ(f.shield.shown.size(), c.watched ? 1 : 0);
        if (c.watched) {
            EXPECT_EQ(f.shield.shown.first().subject, QString::fromLatin1(c.subject));
        }
    }

    RiskyFixture f;
    f.say(QStringLiteral("porn"));
    f.guard->start();
    f.setUserGuard(RiskyWords::guardId, false);
    EXPECT_FALSE(f.guard->isArmed());
    EXPECT_EQ(f.t.clock().activeTimerCount(), 0);
    f.blocking->emergencyPass.setActive(true); // the pass changes nothing for this guard
    f.setOrgGuards({QString::fromLatin1(RiskyWords::guardId)});
    EXPECT_TRUE(f.guard->isArmed());
    f.bringUp(QStringLiteral("com.example.Notes"));
    EXPECT_FALSE(f.guard->isArmed());
}

TEST(RiskyWordGuard, MatchesTheWordsInForce)
{
    RiskyFixture f;
    const QString medium = *RiskyWords::mediumRiskWords().cbegin();
    f.say(QStringLiteral("well %1 then").arg(medium));
    f.guard->start();
    f.t.clock().advance(3s);
    EXPECT_TRUE(f.shield.shown.isEmpty()); // the medium level is off everywhere

    f.settings.setUserRiskyWordLevel(RiskyWords::List::medium, true); // posts, and the guard looks again
    EXPECT_EQ(f.shield.shown.size(), 1);

    f.say(QStringLiteral("a zebrafish swims"));
    f.t.clock().advance(6s);
    EXPECT_EQ(f.shield.shown.size(), 1);
    f.settings.saveUserCustomRiskyWords({QStringLiteral("zebrafish")});
    EXPECT_EQ(f.shield.shown.size(), 2);
}

TEST(RiskyWordGuard, AsksForTheTreeUntilItHasBeenSeenBuilt)
{
    // A window with a handful of elements: asked on every check. A populated one: asked once.
    for (const auto& [groups, requestsAfterThreeChecks] : {std::pair{5, 3}, std::pair{50, 1}}) {
        SCOPED_TRACE(groups);
        RiskyFixture f(discord, QStringLiteral("Discord"), groups);
        f.guard->start();
        f.t.clock().advance(6s);
        EXPECT_EQ(f.wakeRequests(), requestsAfterThreeChecks);
        EXPECT_EQ(f.ax().requests().filter(QStringLiteral("AXEnhancedUserInterface")).size(), requestsAfterThreeChecks);
    }
}

TEST(RiskyWordGuard, ScanWalksValuesAndDescriptionsWithinDepthAndBudget)
{
    TestPlatform t;
    t->simulatedAccessibility().setTrusted(true);
    auto& ax = t->simulatedAccessibility();
    const QSet<QString> words{QStringLiteral("forbidden")};
    const auto chain = [&](AXElement from, int levels) {
        for (int i = 0; i < levels; ++i)
            from = ax.addElement(from, {{"AXRole", QStringLiteral("AXGroup")}});
        return from;
    };
    const auto windowWith = [&](int depth, const char* attributeName, const QString& text) {
        const AXElement window = ax.addElement(ax.addApplication(100 + depth), {});
        ax.setAttribute(chain(window, depth), attributeName, text);
        return window;
    };
    const QString longText = QStringLiteral("forbidden ") + QString(1991, QLatin1Char('a')); // 2001 units

    const struct {
        const char* what;
        AXElement window;
        qsizetype longest;
        bool found;
    } cases[] = {
        {"value at depth 0", windowWith(0, "AXValue", QStringLiteral("so forbidden.")), 2000, true},
        {"description at depth 20", windowWith(20, "AXDescription", QStringLiteral("forbidden")), 2000, true},
        {"depth 21", windowWith(21, "AXValue", QStringLiteral("forbidden")), 2000, false},
        {"title is not read", windowWith(1, "AXTitle", QStringLiteral("forbidden")), 2000, false},
        {"2001 units", windowWith(1, "AXValue", longText), 2000, false},
        {"2001 units, larger limit", windowWith(2, "AXValue", longText), 2001, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int budget = 4000;
        EXPECT_EQ(scanForRiskyWord(c.window, 0, words, budget, c.longest).has_value(), c.found);
    }

    // Each element read costs one unit of the shared budget; the fifth element needs a budget of five.
    const AXElement window = ax.addElement(ax.addApplication(7), {});
    for (int i = 0; i < 3; ++i)
        ax.addElement(window, {});
    ax.addElement(window, {{"AXValue", QStringLiteral("forbidden")}});
    for (const auto& [start, found, left] : {std::tuple{4, false, 0}, std::tuple{5, true, 0}, std::tuple{9, true, 4}}) {
        int budget = start;
        EXPECT_EQ(scanForRiskyWord(window, 0, words, budget, 2000).has_value(), found) << start;
        EXPECT_EQ(budget, left) << start;
    }
    int budget = 0;
    EXPECT_EQ(scanForRiskyWord(window, 0, words, budget, 2000), std::nullopt);
}
