/*
 * Puts the shield over real xterm and xclock windows and judges it from the X server's side:
 * window list, stacking order, window states and focus. Each test starts its programs, waits until
 * their windows are managed, shows the overlay and waits for its headline before checking
 * anything. The shield belongs to the test process itself, so its window is found by the process's
 * own identifier, just as the programs' windows are found by theirs.
 */
#include "watchers/ShieldOverlay.h"

#include "platform/X11WindowList.h"
#include "support/Eventually.h"
#include "support/TestPlatform.h"
#include "support/X11TestPrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using platform::WindowInfo;
using platform::X11Connection;
using platform::X11WindowList;

namespace {

// The shield of the application, shown on a real desktop (Xvfb with openbox, 1280 by 900) over real
// programs, with the page laid out in a bundle.
class ShieldOverDesktopTest : public ::testing::Test {
protected:
    // The fields are built in their declared order and each needs the one before: the folder gives
    // the bundle path, the path the platform, and the platform the clock and defaults of the
    // overlay. Reordering them would hand over unbuilt objects.
    ShieldOverDesktopTest()
        : bundle(root.filePath("Vesk Redav.app"))
        , platform(bundle)
        , overlay(platform.clock(), platform->standardDefaults(), bundle)
        , x(X11Connection::open())
        , windows(X11Connection::open(), {})
    {
        // QFile::copy makes no folders, so the path has to exist first.
        QDir().mkpath(bundle + "/Contents/Resources");
        // QFile does not open resource URLs; a colon before the URL's path gives the resource name
        // it understands.
        QFile::copy(":" + QUrl(ShieldOverlay::builtInPageUrl).path(), bundle + "/Contents/Resources/shield.html");
        // Fixes the language, since the tests wait for English headlines.
        platform->standardDefaults().set(ShieldOverlay::languageKey, QStringLiteral("en"));
    }

    // The listed window of a process (the first, front to back).
    std::optional<WindowInfo> windowOf(qint64 pid) const
    {
        // Gives none when the process has no window on screen, which the second test uses to see
        // that the shield has gone.
        for (const WindowInfo& w : windows.onScreenWindows()) {
            if (w.ownerProcessIdentifier == pid)
                return w;
        }
        return std::nullopt;
    }

    static qint64 ownPid() { return QCoreApplication::applicationPid(); }

    xcb_window_t shieldWindow() const { return xcb_window_t(overlay.window()->winId()); }

    bool hasState(xcb_window_t window, xcb_atom_t state) const
    {
        const auto states = windowStates(*x, window);
        return std::find(states.begin(), states.end(), state) != states.end();
    }

    // Waits until the shield is on screen, managed by the window manager, with the page of `headline`.
    bool shieldShows(const QString& headline)
    {
        // The title is read again at each poll, for up to 20 seconds, and only once the process's
        // managed window has proved to be the shield.
        QObject* page = overlay.window()->findChild<QObject*>("shieldPage");
        return waitForClientWindow(*x, ownPid()) == shieldWindow()
            && QTest::qWaitFor([&] { return page->property("title").toString() == headline; }, 20000);
    }

    // The screen as drawn, to <the test program's folder>/<name>.png, named on standard output.
    void saveDesktop(const QString& name)
    {
        QTest::qWait(300);
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name + QStringLiteral(".png");
        // Grabs the screen rather than the shield's window, so the programs around and beneath it
        // are in the picture too.
        const bool saved = grabScreen(*x).save(path);
        EXPECT_TRUE(saved) << path.toStdString();
        if (saved)
            std::cout << "Screen: " << path.toStdString() << std::endl;
    }

    // First among the fields and so destroyed last: the folder stays until the overlay and the
    // platform are gone.
    QTemporaryDir root;
    QString bundle;
    TestPlatform platform;
    ShieldOverlay overlay;
    std::unique_ptr<X11Connection> x;
    X11WindowList windows;
};

} // namespace

TEST_F(ShieldOverDesktopTest, CoversTheBlockedWindowAndStaysAboveItWhenItComesToTheFront)
{
    // The helpers below dereference the connection, so the test stops here when no display could
    // be opened.
    ASSERT_TRUE(x);
    // A program left alone beside the blocked one.
    TestProgram terminal("xterm", {"-geometry", "60x12+600+150"});
    ASSERT_TRUE(waitForClientWindow(*x, terminal.pid()));
    // The clock spans 200 to 500 across and the terminal starts at 600, so the two stand side by
    // side.
    TestProgram clock("xclock", {"-geometry", "300x200+200+150"});
    const auto clockWindow = waitForClientWindow(*x, clock.pid());
    ASSERT_TRUE(clockWindow);
    ASSERT_TRUE(activateWindow(*x, *clockWindow));
    const std::optional<WindowInfo> clockFrame = windowOf(clock.pid());
    ASSERT_TRUE(clockFrame);

    // Passing the window's bounds limits the shield to that window; the next test passes none and
    // gets the whole screen.
    overlay.show("XClock", BlockReason::appBlock, clockFrame->bounds, true);
    ASSERT_TRUE(shieldShows("This app is blocked"));
    xcb_ewmh_connection_t* ewmh = x->ewmh();
    EXPECT_TRUE(isStackedAbove(*x, shieldWindow(), *clockWindow));
    const std::optional<WindowInfo> shield = windowOf(ownPid());
    ASSERT_TRUE(shield);
    // Containment, not equality: the shield may reach beyond the window but must leave no part of
    // it bare.
    EXPECT_TRUE(shield->bounds.contains(clockFrame->bounds)) << shield->bounds.x() << "," << shield->bounds.y();
    EXPECT_EQ(shield->layer, X11WindowList::aboveLayer);
    for (const xcb_atom_t state : {ewmh->_NET_WM_STATE_ABOVE, ewmh->_NET_WM_STATE_SKIP_TASKBAR, ewmh->_NET_WM_STATE_SKIP_PAGER})
        EXPECT_TRUE(hasState(shieldWindow(), state)) << state;

    // The blocked program is brought to the front again: the shield stays over it.
    ASSERT_TRUE(activateWindow(*x, *clockWindow));
    EXPECT_TRUE(isStackedAbove(*x, shieldWindow(), *clockWindow));
    // The list runs front to back, so its first entry is the topmost window.
    EXPECT_EQ(windows.onScreenWindows().first().ownerProcessIdentifier, ownPid());
    saveDesktop("shield-desktop-over-window");
}

TEST_F(ShieldOverDesktopTest, OverTheWholeScreenItStaysAboveEveryWindowAlsoWhenShownAgain)
{
    ASSERT_TRUE(x);
    TestProgram clock("xclock", {"-geometry", "300x200+200+150"});
    const auto clockWindow = waitForClientWindow(*x, clock.pid());
    TestProgram terminal("xterm", {"-geometry", "60x12+700+400"});
    const auto terminalWindow = waitForClientWindow(*x, terminal.pid());
    ASSERT_TRUE(clockWindow && terminalWindow);
    xcb_ewmh_connection_t* ewmh = x->ewmh();

    overlay.show("XTerm", BlockReason::appBlock, std::nullopt, true);
    ASSERT_TRUE(shieldShows("This app is blocked"));
    const std::optional<WindowInfo> shield = windowOf(ownPid());
    ASSERT_TRUE(shield);
    // The size of the virtual screen these tests run on; another size fails here.
    EXPECT_EQ(shield->bounds, QRectF(0, 0, 1280, 900));
    // Focus is granted by the window manager some time after the shield appears, hence the
    // polling.
    EXPECT_TRUE(eventually([&] { return activeWindow(*x) == shieldWindow(); })) << "over the whole screen it takes the focus";

    // Shown again after it was hidden (the window manager drops a hidden window's states).
    overlay.dismiss();
    // Showing again before the window has left the screen would not test the loss of its states.
    ASSERT_TRUE(eventually([&] { return !windowOf(ownPid()); }));
    // Another reason brings another headline, so the wait below cannot be met by the page left
    // from the first showing.
    overlay.show("XClock", BlockReason::appLimit, std::nullopt, true);
    ASSERT_TRUE(shieldShows("Time limit reached"));
    for (const xcb_window_t other : {*clockWindow, *terminalWindow}) {
        ASSERT_TRUE(activateWindow(*x, other));
        EXPECT_TRUE(isStackedAbove(*x, shieldWindow(), other)) << other;
    }
    // Checked after the second showing, so these states must have been set anew.
    for (const xcb_atom_t state : {ewmh->_NET_WM_STATE_ABOVE, ewmh->_NET_WM_STATE_SKIP_TASKBAR})
        EXPECT_TRUE(hasState(shieldWindow(), state)) << state;
    saveDesktop("shield-desktop-whole-screen");
}
