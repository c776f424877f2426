// The time-left pill: the tightest limit on what is in front, following the clock and the pointer, and
// its window drawn in English, Arabic and dark.
#include "blocker-home/LimitHUD.h"

#include "BlockerHomeWorld.h"
#include "support/QmlWarningGuard.h"
#include "ui-kit/AppAppearance.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QQuickWindow>

#include <iostream>

using namespace std::chrono_literals;

namespace {

const QString safari = QStringLiteral("com.apple.Safari");
// The pill's own application, over which it stays hidden even when a limit covers it.
const QString ownID = QStringLiteral("com.quorle.veskruzav.mac");
// A QRect's right() is one less than x plus width, here 1279, which is why the position checks add
// 1.
const QRect screenFrame(0, 0, 1280, 776);

struct PillWorld : BlockerHomeWorld {
    PillWorld()
    {
        hud.setScreen([] { return std::optional<QRect>(screenFrame); }, [this] { return pointer; });
    }

    void front(const QString& bundleID)
    {
        const qint64 pid = t->simulatedWorkspace().launch({bundleID, bundleID});
        ASSERT_TRUE(t->simulatedWorkspace().activate(pid));
    }
    // The pill's text, or "hidden".
    QString pill()
    {
        hud.refresh();
        return hud.isShown() ? hud.text() : QStringLiteral("hidden");
    }

    // The fields up to flushes are read by hud's callbacks, so they are declared before it. The
    // callbacks read them when called, so changing a field is enough to change the next refresh.
    bool active = true;
    std::optional<QString> host;
    QPoint pointer{10, 10};
    int flushes = 0;
    LimitHUD hud{{t->standardDefaults(), t.clock(), t->simulatedWorkspace(), services.childBlocker, services.orgPolicy, nullptr,
                  ownID, [this] { return active; }, [this] { return host; },
                  [this] {
                      ++flushes;
                      return usage;
                  }}};
};

AppLimit siteLimit(const QString& id, int minutes, const QString& site)
{
    // The empty set removes limit()'s default application, or the limit would also cover the video
    // application.
    AppLimit l = limit(id, minutes, {});
    l.sites = QStringList{site};
    return l;
}

} // namespace

TEST(LimitHUD, ChoosesTheTightestLimitOnWhatIsInFront)
{
    QmlWarningGuard warnings;
    KitTestEnvironment kit;
    const QString video = QStringLiteral("com.example.video");
    AppLimit usedUp = limit("used-up", 10);
    AppLimit tripped = limit("tripped", 10);
    AppLimit blocked = limit("blocked", 10);
    // Though disabled, it still claims its site: on example.com the pill stays hidden and does not
    // fall back to the 15-minute limit on the browser.
    AppLimit disabledSite = siteLimit("disabled-site", 30, "example.com");
    disabledSite.isEnabled = false;
    AppLimit never = limit("never", 10);
    never.selectedDays = QSet<Day>();
    AppLimit oldBaseline = limit("old-baseline", 30);
    // The clock is at 5 January, so this baseline belongs to yesterday. Ignoring it leaves 1800 -
    // 600 = 1200 seconds, "20m"; subtracting it would leave nothing used and show "30m".
    oldBaseline.startedCounting = UsageBaseline{"2026-01-04", 1200};
    AppLimit bigBaseline = limit("big-baseline", 30);
    // Today's baseline is far above the 600 seconds used. Used time stops at zero, so the pill
    // shows the full "30m" and not more.
    bigBaseline.startedCounting = UsageBaseline{"2026-01-05", 99999};

    // Each row gives limits, what is in front, the time used and the expected text. With 600
    // seconds used, a limit of 55 minutes leaves 45 and the organisation's 30 leaves 20, so "20m"
    // wins. The two owners differ at the end: the organisation's limit disappears once spent,
    // while the user's shows "0m" until it trips.
    const struct {
        const char* name;
        QList<AppLimit> limits;
        QVariantMap orgLimits;
        QString front;
        // A site matches its subdomains but needs a dot before it: "m.example.com" falls under
        // example.com, "badexample.com" does not.
        std::optional<QString> host;
        double used; // seconds of the video application and of web:example.com
        const char* pill;
    } cases[] = {
        {"nothing limited", {}, {}, video, {}, 0, "hidden"},
        {"this application", {limit("own", 10, {ownID})}, {}, ownID, {}, 0, "hidden"},
        {"two limits", {limit("a", 20), limit("b", 5)}, {}, video, {}, 0, "5m"},
        {"organisation tighter", {limit("p", 55)}, {{"com.example.video", 30}}, video, {}, 600, "20m"},
        {"organisation spent", {}, {{"com.example.video", 30}}, video, {}, 1800, "hidden"},
        {"used up, not tripped", {limit("u", 10)}, {}, video, {}, 900, "0m"},
        {"blocked or tripped", {blocked, tripped}, {}, video, {}, 0, "hidden"},
        {"never today", {never}, {}, video, {}, 0, "hidden"},
        {"old baseline ignored", {oldBaseline}, {}, video, {}, 600, "20m"},
        {"baseline above usage", {bigBaseline}, {}, video, {}, 600, "30m"},
        {"site", {siteLimit("s", 30, "example.com")}, {}, safari, QString("example.com"), 600, "20m"},
        {"subdomain", {siteLimit("s", 30, "example.com")}, {}, safari, QString("m.example.com"), 0, "30m"},
        {"no dot before", {siteLimit("s", 30, "example.com")}, {}, safari, QString("badexample.com"), 0, "hidden"},
        {"browser limit", {siteLimit("s", 30, "example.com"), limit("b", 15, {safari})}, {}, safari,
         QString("other.org"), 0, "15m"},
        {"disabled site limit", {disabledSite, limit("b", 15, {safari})}, {}, safari, QString("example.com"), 0,
         "hidden"},
        {"site in a non-browser", {siteLimit("s", 30, "example.com")}, {}, video, QString("example.com"), 0, "hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PillWorld w;
        QList<AppLimit> limits = c.limits;
        for (AppLimit& l : limits) {
            // The date depends on this world's clock, which does not exist yet when the table is
            // built, so the limit is found again by its id.
            if (l.id == "blocked")
                l.blockedUntilDate = w.at(5);
        }
        w.storeLimits(limits);
        w.usage.trippedToday.insert("tripped");
        if (!c.orgLimits.isEmpty())
            w.set(OrgPolicy::usageLimitsKey, c.orgLimits);
        // The same seconds go under the application's key and the site's, so a row needs only one
        // number whichever is in front.
        w.usage.seconds.insert(video, c.used);
        w.usage.seconds.insert("web:example.com", c.used);
        w.front(c.front);
        w.host = c.host;
        EXPECT_EQ(w.pill(), c.pill);
        if (QByteArray(c.name) == "nothing limited")
            EXPECT_EQ(w.flushes, 0); // usage is not touched when nothing covers the front
    }
    {
        PillWorld w; // blocking inactive
        w.storeLimits({limit("a", 20)});
        w.front(video);
        w.active = false;
        EXPECT_EQ(w.pill(), "hidden");
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST(LimitHUD, CoverageJudgesKeysThroughTheLimitsSites)
{
    AppLimit mixed = limit("mixed", 30, {"com.example.video"});
    // "example.com" twice over (its keys are the same once normalised).
    mixed.sites = QStringList{"WWW.Example.com", "news.org", "example.com"};
    AppLimit other = limit("other", 30, {});
    other.sites = QStringList{"example.com"};
    AppLimit blank = limit("blank", 30, {});
    blank.sites = QStringList{""}; // covers nothing, as it counts nothing
    blank.startedCounting = UsageBaseline{"2026-03-02", 5};
    mixed.startedCounting = UsageBaseline{"2026-03-02", 100};
    other.startedCounting = UsageBaseline{"2026-03-01", 100}; // another day's: not subtracted
    AppLimit video = limit("video", 30, {"com.example.video"});
    const QList<AppLimit> limits{mixed, other, blank, video};
    // Results are positions in this list: mixed is 0, other 1, blank 2 and video 3.
    const LimitCoverage coverage(limits);
    // A site covers hosts below it at any depth, never above: "web:a.b.example.com" falls under
    // example.com, but "web:org" does not fall under news.org. The duplicate spelling in mixed
    // must not list position 0 twice.
    const struct {
        const char* key;
        QList<qsizetype> covering;
    } cases[] = {
        {"com.example.video", {0, 3}},
        {"com.example", {}},
        {"web:example.com", {0, 1}},
        {"web:a.b.example.com", {0, 1}},
        {"web:notexample.com", {}},
        {"web:news.org", {0}},
        {"web:org", {}},
        {"web:", {}},
        {"example.com", {}}, // an application key is never judged as a site
    };
    UsageTracker usage(QStringLiteral("2026-03-02"));
    double seconds = 10;
    for (const auto& c : cases) {
        EXPECT_EQ(coverage.covering(QString::fromUtf8(c.key)), c.covering) << c.key;
        EXPECT_EQ(coverage.coversAny(QString::fromUtf8(c.key)), !c.covering.isEmpty()) << c.key;
        // Doubling gives 20, 40, 80 and so on, so a missed or doubly counted key changes the sum.
        // For mixed the covered keys add up to 20 + 80 + 160 + 640 = 900 seconds, before its
        // baseline of 100.
        usage.seconds.insert(QString::fromUtf8(c.key), seconds *= 2);
    }
    // The time each limit used today, as the limit itself counts it.
    for (qsizetype i = 0; i < limits.size(); ++i)
        EXPECT_EQ(coverage.usedSeconds(i, limits[i], usage), limits[i].usedSeconds(usage)) << limits[i].id.toStdString();
}

// The pill keeps what it worked out from the stored limits only while they stay the same.
TEST(LimitHUD, FollowsAChangeToTheStoredLimits)
{
    PillWorld w;
    w.front(safari);
    w.host = QStringLiteral("m.news.org");
    w.storeLimits({siteLimit("a", 20, "example.com")});
    EXPECT_EQ(w.pill(), "hidden");
    w.storeLimits({siteLimit("a", 20, "example.com"), siteLimit("b", 30, "news.org")});
    EXPECT_EQ(w.pill(), "30m");
    // The same id with 25 minutes instead of 30: a changed value has to be noticed, not only an
    // added or removed limit.
    w.storeLimits({siteLimit("b", 25, "news.org")});
    EXPECT_EQ(w.pill(), "25m");
    w.storeLimits({});
    EXPECT_EQ(w.pill(), "hidden");
}

TEST(LimitHUD, FormatsMinutesRoundedUp)
{
    // Seconds are rounded up to whole minutes before hours are split off: 3599 becomes 60 minutes
    // and so "1h", 3601 becomes 61 and so "1h 1m". A zero minutes part is dropped after an hour,
    // but "0m" remains when nothing is left.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0m"}, {1, "1m"}, {61, "2m"}, {3540, "59m"}, {3599, "1h"}, {3600, "1h"}, {3601, "1h 1m"},
                 {5400, "1h 30m"}, {7200, "2h"}};
    for (const auto& c : cases)
        EXPECT_EQ(LimitHUD::formatRemaining(c.seconds), c.text) << c.seconds;
}

// Started once, the pill refreshes itself every ten seconds, counts down with today's usage, hides when the
// limit trips, sits 24 points in from the bottom-right corner and is opaque only while the pointer is near.
TEST(LimitHUD, FollowsTheClockAndThePointer)
{
    // Outlives the inner block, so warnings raised while the pill is torn down are caught too.
    QmlWarningGuard warnings;
    {
        KitTestEnvironment kit;
        PillWorld w;
        w.storeLimits({limit("v", 10)});
        w.front("com.example.video");
        // Counted beforehand, so that timers the world already has do not affect the checks.
        const int timersBefore = w.t.clock().activeTimerCount();
        w.hud.start();
        // The second call must add no timers, which the count of two below proves.
        w.hud.start();
        ASSERT_TRUE(w.hud.isShown());
        EXPECT_EQ(w.hud.text(), "10m");
        EXPECT_EQ(w.t.clock().activeTimerCount(), timersBefore + 2); // the refresh and the hover timer
        QQuickWindow* window = w.hud.window();
        EXPECT_TRUE(window->flags().testFlag(Qt::WindowTransparentForInput));
        EXPECT_TRUE(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
        // The right edge lies at 1279 + 1 - 24 = 1256 and the bottom edge at 775 + 1 - 24 = 752.
        EXPECT_EQ(window->x() + window->width(), screenFrame.right() + 1 - LimitHUD::screenInset);
        EXPECT_EQ(window->y() + window->height(), screenFrame.bottom() + 1 - LimitHUD::screenInset);

        // 450 of 600 seconds used leave 150, two and a half minutes, shown as "3m" by rounding up.
        // After 9 seconds the old text still stands, as the usage is read again only at the
        // ten-second refresh.
        w.usage.seconds.insert("com.example.video", 7 * 60 + 30);
        w.t.clock().advance(9s);
        EXPECT_EQ(w.hud.text(), "10m");
        w.t.clock().advance(1s);
        EXPECT_EQ(w.hud.text(), "3m");

        EXPECT_FALSE(w.hud.revealed());
        // The corner moved out by the margin in both directions still counts as near, so the
        // margin itself is included.
        w.pointer = window->geometry().topLeft() - QPoint(LimitHUD::hoverMargin, LimitHUD::hoverMargin);
        w.t.clock().advance(250ms);
        EXPECT_TRUE(w.hud.revealed());
        w.pointer = QPoint(10, 10);
        w.t.clock().advance(250ms);
        EXPECT_FALSE(w.hud.revealed());

        // Hidden while hovered, it comes back translucent; the hover timer runs only while shown.
        w.pointer = window->geometry().center();
        w.t.clock().advance(250ms);
        ASSERT_TRUE(w.hud.revealed());
        w.usage.trippedToday.insert("v");
        w.t.clock().advance(10s);
        EXPECT_FALSE(w.hud.isShown());
        // The pointer is still over the pill, so revealed has to be reset by hiding, not by the
        // pointer leaving.
        EXPECT_FALSE(w.hud.revealed());
        // The refresh timer stays, so the pill can return; the hover timer has stopped.
        EXPECT_EQ(w.t.clock().activeTimerCount(), timersBefore + 1);
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}

TEST(LimitHUD, RendersInEveryLook)
{
    for (const char* look : {"en", "ar", "dark"}) {
        SCOPED_TRACE(look);
        QmlWarningGuard warnings;
        {
            KitTestEnvironment kit;
            if (QByteArray(look) == "ar")
                kit.language->setSelectedLanguage(QStringLiteral("ar"));
            if (QByteArray(look) == "dark")
                AppAppearance::save(AppAppearance::dark);
            PillWorld w;
            // 65 minutes make the text use both hours and minutes, which in Arabic checks the
            // digits and both units.
            w.storeLimits({limit("v", 65)});
            w.front("com.example.video");
            w.hud.refresh();
            ASSERT_TRUE(w.hud.isShown());
            EXPECT_EQ(w.hud.text(), QByteArray(look) == "ar" ? QString::fromUtf8("١ س ٥ د") : QStringLiteral("1h 5m"));
            QQuickWindow* window = w.hud.window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            for (const bool revealed : {false, true}) {
                if (revealed) {
                    w.pointer = window->geometry().center();
                    w.t.clock().advance(250ms);
                }
                // advance() moves only the manual clock; drawing needs real time to pass before
                // the picture is taken.
                QTest::qWait(300);
                const QString path = QCoreApplication::applicationDirPath()
                                     + QStringLiteral("/limit-pill-%1%2.png").arg(look, revealed ? "-revealed" : "");
                ASSERT_TRUE(window->grabWindow().save(path));
                std::cout << "Pill: " << path.toStdString() << std::endl;
            }

            // An allowed count of 0 differs from none given: the first reads "Every website
            // blocked", the second "No list".
            KitScene scene(R"(
                import VeskRuzav.BlockerHome
                Window {
                    width: 320; height: 150; visible: true
                    color: Theme.isDark ? "#141415" : "#f6f6f7"
                    AppLanguageModifier {
                        anchors.fill: parent
                        Column {
                            anchors.fill: parent; anchors.margins: 12; spacing: 6
                            SessionMeta { objectName: "both"; apps: 3; sites: 12 }
                            SessionMeta { objectName: "sites"; sites: 4 }
                            SessionMeta { objectName: "none" }
                            SessionMeta { objectName: "open"; allowed: 7 }
                            SessionMeta { objectName: "closed"; allowed: 0 }
                        }
                    }
                })");
            ASSERT_TRUE(scene.errors.isEmpty()) << scene.errors.join('\n').toStdString();
            QTest::qWait(50);
            if (QByteArray(look) == "en") {
                EXPECT_EQ(scene.find("both")->property("text").toString(), QString::fromUtf8("3 apps \u00B7 12 sites"));
                EXPECT_EQ(scene.find("none")->property("text").toString(), "No list");
                EXPECT_EQ(scene.find("closed")->property("text").toString(), "Every website blocked");
            }
            const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/session-meta-%1.png").arg(look);
            ASSERT_TRUE(scene.root->grabWindow().save(path));
            std::cout << "Caption: " << path.toStdString() << std::endl;
        }
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
    }
}

// The pill draws its hourglass with the kit's symbol (the interface font has no hourglass glyph), and at
// rest, before the pointer comes near, its time stays readable: only its capsule fades.
TEST(LimitHUD, PillShowsTheKitsHourglassAndReadableTimeAtRest)
{
    QmlWarningGuard warnings;
    {
        KitTestEnvironment kit;
        PillWorld w;
        w.storeLimits({limit("v", 65)});
        w.front("com.example.video");
        w.hud.refresh();
        ASSERT_TRUE(w.hud.isShown());
        QQuickWindow* window = w.hud.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(300);
        ASSERT_FALSE(w.hud.revealed());

        QQuickItem* hourglass = KitScene::findItem(window->contentItem(), QStringLiteral("pillHourglass"));
        ASSERT_NE(hourglass, nullptr);
        EXPECT_EQ(hourglass->property("name").toString(), "hourglass");
        // The name alone would match even if the kit had no such symbol.
        EXPECT_TRUE(hourglass->property("available").toBool());

        QQuickItem* text = KitScene::findItem(window->contentItem(), QStringLiteral("pillText"));
        ASSERT_NE(text, nullptr);
        double opacity = 1;
        // In Qt Quick an item's opacity is multiplied by that of each parent, so the product up to
        // the root is what the eye sees. Full text inside a parent at 0.5 would give 0.5 and fail.
        for (QQuickItem* item = text; item; item = item->parentItem())
            opacity *= item->opacity();
        EXPECT_GE(opacity, 0.85);
    }
    EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join('\n').toStdString();
}
