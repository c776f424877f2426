#include "watchers/TelegramSearchGuard.h"

#include "AppGuardTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const QString telegram = QStringLiteral("ru.keepcoder.Telegram");
const QRectF telegramFrame(100, 50, 1000, 800);

// Telegram in front with a focused element inside its focused window, and the guard (not started).
struct TelegramFixture : GuardWorld {
    TelegramFixture()
    {
        setUserGuard(TelegramSearchRuzav::guard, true);
        pid = bringUp(telegram, QStringLiteral("Telegram"));
        auto& ax = t->simulatedAccessibility();
        app = ax.addApplication(pid);
        window = ax.addElement(app, {{"AXRole", QStringLiteral("AXWindow")}});
        ax.setFrame(window, telegramFrame);
        ax.setAttribute(app, "AXFocusedWindow", window);
        guard = std::make_unique<TelegramSearchRuzav>(services());
    }

    // Focuses a new element of `role` at the given share of the window (top edge and width).
    AXElement focus(const QString& role, double top, double width)
    {
        const AXElement field = t->simulatedAccessibility().addElement(window, {{"AXRole", role}});
        t->simulatedAccessibility().setFrame(field, QRectF(telegramFrame.left() + 20, telegramFrame.top() + top * telegramFrame.height(),
                                                  width * telegramFrame.width(), 30));
        t->simulatedAccessibility().setAttribute(app, "AXFocusedUIElement", field);
        return field;
    }
    // The search field: a text area with its top edge at 40 % of the window, 30 % wide.
    void focusSearch() { focus(QStringLiteral("AXTextArea"), 0.4, 0.3); }
    int escapes() { return int(keyPresses(pid).size()); }

    qint64 pid = 0;
    AXElement app, window;
    std::unique_ptr<TelegramSearchRuzav> guard;
};

} // namespace

TEST(TelegramSearchGuard, EscapesTheSearchFieldAndShieldsTheWindowAfterItSettles)
{
    TelegramFixture f;
    f.focusSearch();
    f.guard->start(); // the first check runs at once
    ASSERT_EQ(f.escapes(), 1);
    EXPECT_EQ(f.keyPresses(f.pid).first(), (SyntheticEvent{SyntheticEvent::Kind::keyDown, f.pid, keys::escape, noFlags, {}}));
    EXPECT_EQ(f.t->simulatedSyntheticEvents().events().size(), 2); // key down and key up
    const QDateTime acted = f.t.clock().now();

    expectShieldAfterSettling(f, acted, QStringLiteral("Telegram search"), BlockReason::telegramSearch, telegramFrame);
}

TEST(TelegramSearchGuard, LeavesOtherFocusedElementsAlone)
{
    const struct {
        const char* what;
        const char* role;
        double top, width;
    } cases[] = {
        {"composer in the lower half", "AXTextArea", 0.6, 0.3},
        {"wide field at the top", "AXTextArea", 0.1, 0.5},
        {"text field, not a text area", "AXTextField", 0.4, 0.3},
        {"zero width", "AXTextArea", 0.4, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TelegramFixture f;
        f.focus(QString::fromLatin1(c.role), c.top, c.width);
        f.guard->start();
        f.t.clock().advance(3s);
        EXPECT_EQ(f.escapes(), 0);
        EXPECT_TRUE(f.shield.shown.isEmpty());
        EXPECT_TRUE(f.guard->isArmed());
    }

    // Without a focused element or window nothing is read further and nothing happens.
    TelegramFixture noWindow;
    noWindow.focusSearch();
    noWindow.t->simulatedAccessibility().removeAttribute(noWindow.app, "AXFocusedWindow");
    noWindow.guard->start();
    noWindow.t.clock().advance(1s);
    EXPECT_EQ(noWindow.escapes(), 0);
}

TEST(TelegramSearchGuard, ActsAtMostOnceEveryTwoSeconds)
{
    TelegramFixture f;
    f.focusSearch(); // Escape does not move the focus here: the search stays
    f.guard->start();
    const struct {
        std::chrono::milliseconds by;
        int escapes;
    } steps[] = {{500ms, 1}, {1000ms, 1}, {500ms, 2}, {1500ms, 2}, {500ms, 3}};
    for (const auto& s : steps) {
        f.t.clock().advance(s.by);
        EXPECT_EQ(f.escapes(), s.escapes) << f.t.clock().now().toString(Qt::ISODateWithMs).toStdString();
    }
    f.t.clock().advance(1s);
    EXPECT_EQ(f.shield.shown.size(), 3);
}

TEST(TelegramSearchGuard, ChecksOnlyWhileInForceWithPermissionAndTelegramInFront)
{
    TelegramFixture f;
    f.focusSearch();
    f.setUserGuard(TelegramSearchRuzav::guard, false);
    f.guard->start();
    f.guard->start(); // a second start adds no observers
    EXPECT_FALSE(f.guard->isArmed());

    f.setOrgGuards({QStringLiteral("telegram_search")}); // the organisation's switch counts as well
    EXPECT_TRUE(f.guard->isArmed());
    EXPECT_EQ(f.escapes(), 1);

    // An emergency pass does not pause the guard.
    f.blocking->emergencyPass.setActive(true);
    f.t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    EXPECT_TRUE(f.guard->isArmed());

    const qint64 other = f.bringUp(QStringLiteral("com.example.Editor"));
    EXPECT_FALSE(f.guard->isArmed());
    f.t.clock().advance(5s);
    EXPECT_EQ(f.escapes(), 1);
    EXPECT_EQ(f.shield.shown.size(), 1); // the shield of the last action still came
    EXPECT_EQ(f.t.clock().activeTimerCount(), 0);

    f.t->simulatedWorkspace().activate(f.pid);
    EXPECT_TRUE(f.guard->isArmed());
    EXPECT_EQ(f.escapes(), 2);

    // Without the permission the next look stops the check.
    f.permission->setPermission(false);
    f.t->simulatedWorkspace().activate(other);
    f.t->simulatedWorkspace().activate(f.pid);
    EXPECT_FALSE(f.guard->isArmed());

    f.permission->setPermission(true);
    f.setOrgGuards({});
    EXPECT_FALSE(f.guard->isArmed());
}

TEST(TelegramSearchGuard, SearchAreaTests)
{
    const QRectF window(0, 100, 1000, 800);
    const struct {
        QRectF element, window;
        bool search, webSearch;
    } cases[] = {
        {{20, 420, 300, 30}, window, true, false},   // top edge at 40 %, 30 % wide
        {{20, 500, 300, 30}, window, false, false},  // top edge at 50 %
        {{20, 120, 500, 30}, window, false, true},   // half as wide as the window
        {{320, 280, 200, 30}, window, true, true},   // left edge at 32 %, top edge at 22.5 %
        {{330, 280, 200, 30}, window, true, false},  // left edge at 33 %
        {{20, 300, 200, 30}, window, true, false},   // top edge at 25 %
        {{20, 120, 0, 30}, window, false, false},    // no width
        {{20, 120, 200, 30}, {0, 100, 1000, 0}, false, false},
        {{20, 120, 200, 30}, {0, 100, 0, 800}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(c.element.x()).arg(c.element.y()).arg(c.element.width()).arg(c.element.height()).toStdString());
        EXPECT_EQ(inTelegramSearchArea(c.element, c.window), c.search);
        EXPECT_EQ(inTelegramWebSearchArea(c.element, c.window), c.webSearch);
    }
}

TEST(TelegramSearchGuard, WebAreaIsFoundUpToElevenLevelsAbove)
{
    TestPlatform t;
    t->simulatedAccessibility().setTrusted(true);
    auto& ax = t->simulatedAccessibility();
    // A chain: window, then twelve groups below it; the deepest is the element asked about.
    const AXElement app = ax.addApplication(7);
    AXElement chain[13];
    chain[0] = ax.addElement(app, {{"AXRole", QStringLiteral("AXWindow")}});
    for (int i = 1; i < 13; ++i)
        chain[i] = ax.addElement(chain[i - 1], {{"AXRole", QStringLiteral("AXGroup")}});
    const AXElement field = chain[12];

    for (const int above : {0, 1, 11, 12}) {
        SCOPED_TRACE(above);
        const AXElement web = chain[12 - above];
        ax.setAttribute(web, "AXRole", QStringLiteral("AXWebArea"));
        EXPECT_EQ(isInWebArea(field), above <= 11);
        ax.setAttribute(web, "AXRole", QStringLiteral("AXGroup"));
    }
    EXPECT_FALSE(isInWebArea(AXElement()));
}
