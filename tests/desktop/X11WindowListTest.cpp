/*
 * Checks the window list against a live X server and window manager, using real programs (xclock,
 * xterm) and two bare windows made here. The tests change the desktop through one connection,
 * while each list under test reads it through a connection of its own. Mapping, activation and
 * state changes pass through the window manager and take effect later, so each is waited for
 * before the list is read. What is then compared is the order, frame, title, layer and owner of
 * each window.
 */
#include "platform/X11WindowList.h"

#include "support/Eventually.h"
#include "support/X11TestPrograms.h"

#include <xcb/xcb_icccm.h>

#include <gtest/gtest.h>

#include <algorithm>

using platform::WindowInfo;
using platform::X11Connection;
using platform::X11WindowList;

namespace {

// The owners of the listed windows, front to back.
QList<qint64> ownersOf(const QList<WindowInfo>& windows)
{
    QList<qint64> owners;
    // One entry per window, not per process: a program with two windows appears twice, so
    // comparing with an exact list also catches an extra window.
    for (const WindowInfo& w : windows)
        owners << w.ownerProcessIdentifier;
    return owners;
}

// A window this test makes itself at `rect`, of an EWMH type, named by WM_CLASS only (no _NET_WM_PID).
xcb_window_t mapTypedWindow(X11Connection& x, xcb_atom_t type, const QRect& rect, const char* wmClass, int classLength)
{
    xcb_connection_t* c = x.xcb();
    // The id belongs to this connection, and by default the server destroys the window when the
    // connection closes, so `x` has to stay open as long as the window is needed.
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x.root(), int16_t(rect.x()), int16_t(rect.y()),
                      uint16_t(rect.width()), uint16_t(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      x.screen()->root_visual, 0, nullptr);
    // The class is two NUL-terminated strings, instance then class, and the length counts both
    // terminators: "panel\0Panel" is 5 + 1 + 5 + 1 = 12. A strlen would stop after the instance.
    xcb_icccm_set_wm_class(c, window, uint32_t(classLength), wmClass);
    // Placed where it asks to be, as the user would have it.
    xcb_size_hints_t hints{};
    // The 1 marks the position as the user's choice rather than the program's, which window
    // managers honour more readily than their own placement.
    xcb_icccm_size_hints_set_position(&hints, 1, rect.x(), rect.y());
    xcb_icccm_size_hints_set_size(&hints, 1, rect.width(), rect.height());
    xcb_icccm_set_wm_normal_hints(c, window, &hints);
    // Type, class and hints are set before mapping, because the window manager reads them when it
    // first manages the window.
    xcb_ewmh_set_wm_window_type(x.ewmh(), window, 1, &type);
    xcb_map_window(c, window);
    // xcb only queues requests; without the flush the window might not appear while the test
    // waits.
    xcb_flush(c);
    return window;
}

bool isListed(X11Connection& x, xcb_window_t window)
{
    // Read anew at each call, so this can be polled until the window manager has taken the window
    // in.
    const auto order = stackingOrder(x);
    return std::find(order.begin(), order.end(), window) != order.end();
}

} // namespace

TEST(X11WindowList, ListsTheWindowsFrontToBackWithTheirFramesAndLeavesOutIconifiedOnes)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    TestProgram clock("xclock", {"-geometry", "200x150+100+80"});
    const auto clockWindow = waitForClientWindow(*x, clock.pid());
    TestProgram terminal("xterm", {"-geometry", "40x10+500+300", "-T", "Notes"});
    const auto terminalWindow = waitForClientWindow(*x, terminal.pid());
    ASSERT_TRUE(clockWindow && terminalWindow);
    const X11WindowList list(X11Connection::open(), {});

    // Activating the clock fixes the starting order, since the terminal was opened last and could
    // otherwise be in front.
    ASSERT_TRUE(activateWindow(*x, *clockWindow));
    QList<WindowInfo> windows = list.onScreenWindows();
    // Fatal on mismatch, as the checks below index the first two windows.
    ASSERT_EQ(ownersOf(windows), (QList<qint64>{clock.pid(), terminal.pid()}));
    // The frame as openbox's default theme draws it: the asked-for top left, a one-pixel border round
    // the 200 by 150 client, a 20-pixel title bar above and a 5-pixel handle below.
    EXPECT_EQ(windows[0].bounds, QRectF(100, 80, 202, 175));
    // The terminal's geometry counts characters, 40 columns by 10 rows, so its pixel size depends
    // on the font: only the corner is exact, and the width has just a lower bound.
    EXPECT_EQ(windows[1].bounds.topLeft(), QPointF(500, 300));
    EXPECT_GT(windows[1].bounds.width(), 200);
    EXPECT_EQ(windows[0].layer, 0);
    EXPECT_EQ(windows[1].layer, 0);
    // Titles as their owners set them (xclock names its window after itself).
    EXPECT_EQ(windows[0].title, "xclock");
    EXPECT_EQ(windows[1].title, "Notes");

    ASSERT_TRUE(activateWindow(*x, *terminalWindow));
    EXPECT_EQ(ownersOf(list.onScreenWindows()), (QList<qint64>{terminal.pid(), clock.pid()}));

    ASSERT_TRUE(iconifyWindow(*x, *clockWindow));
    EXPECT_EQ(ownersOf(list.onScreenWindows()), (QList<qint64>{terminal.pid()}));
}

TEST(X11WindowList, NamesOwnersAndLayers)
{
    const auto x = X11Connection::open();
    ASSERT_TRUE(x);
    TestProgram clock("xclock", {"-geometry", "200x150+100+80"});
    const auto clockWindow = waitForClientWindow(*x, clock.pid());
    TestProgram terminal("xterm", {"-geometry", "40x10+500+300"});
    const auto terminalWindow = waitForClientWindow(*x, terminal.pid());
    ASSERT_TRUE(clockWindow && terminalWindow);
    xcb_ewmh_connection_t* ewmh = x->ewmh();
    const xcb_window_t dock = mapTypedWindow(*x, ewmh->_NET_WM_WINDOW_TYPE_DOCK, QRect(0, 870, 1280, 30),
                                             "panel\0Panel", 12);
    const xcb_window_t desktop = mapTypedWindow(*x, ewmh->_NET_WM_WINDOW_TYPE_DESKTOP, QRect(0, 0, 1280, 900),
                                                "desktop\0Desktop", 16);
    ASSERT_TRUE(eventually([&] { return isListed(*x, dock) && isListed(*x, desktop); }));
    // The length passed on is in UTF-8 bytes, which exceeds the number of characters here.
    const QByteArray panelTitle = QStringLiteral("Panel — لوحة").toUtf8();
    xcb_ewmh_set_wm_name(ewmh, dock, uint32_t(panelTitle.size()), panelTitle.constData());
    // The terminal asks to stay above; the clock then comes to the front of the ordinary windows.
    xcb_ewmh_request_change_wm_state(ewmh, x->screenNumber(), *terminalWindow, XCB_EWMH_WM_STATE_ADD,
                                     ewmh->_NET_WM_STATE_ABOVE, XCB_NONE, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    ASSERT_TRUE(eventually([&] {
        const auto states = windowStates(*x, *terminalWindow);
        return std::find(states.begin(), states.end(), ewmh->_NET_WM_STATE_ABOVE) != states.end();
    }));
    // Raised last, the clock would be in front but for the terminal's above state, so the order
    // checked below depends on that state.
    ASSERT_TRUE(activateWindow(*x, *clockWindow));

    const qint64 clockPid = clock.pid();
    // An empty name for the other processes makes the list fall back to the window's class, as the
    // expected "XTerm" shows.
    const X11WindowList named(X11Connection::open(), [clockPid](qint64 pid) {
        return pid == clockPid ? QStringLiteral("Clock") : QString();
    });
    const X11WindowList unnamed(X11Connection::open(), {});
    const struct {
        const X11WindowList* list;
        QString clockName;
    } lists[] = {{&named, "Clock"}, {&unnamed, "XClock"}};
    for (const auto& l : lists) {
        const QList<WindowInfo> windows = l.list->onScreenWindows();
        ASSERT_EQ(windows.size(), 4) << l.clockName.toStdString();
        // The result points into `windows`, so two results can be compared as positions, a smaller
        // one being nearer the front.
        const auto byClass = [&](const QString& name) {
            return std::find_if(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.ownerName == name; });
        };
        // The dock and desktop windows carry no process id and are expected with owner 0, named by
        // the second string of their class ("Panel", not "panel").
        const struct {
            QString name;
            qint64 pid;
            int layer;
        } expected[] = {
            {l.clockName, clock.pid(), 0},
            {"XTerm", terminal.pid(), X11WindowList::aboveLayer},
            {"Panel", 0, X11WindowList::dockLayer},
            {"Desktop", 0, X11WindowList::desktopLayer},
        };
        for (const auto& e : expected) {
            const auto found = byClass(e.name);
            // Stops the test before a missing window's end iterator is dereferenced, here or in
            // the checks after the loop.
            ASSERT_NE(found, windows.end()) << e.name.toStdString();
            EXPECT_EQ(found->ownerProcessIdentifier, e.pid) << e.name.toStdString();
            EXPECT_EQ(found->layer, e.layer) << e.name.toStdString();
        }
        // Front to back: the window kept above before the active clock, the desktop at the back.
        EXPECT_LT(byClass("XTerm"), byClass(l.clockName));
        EXPECT_EQ(windows.back().ownerName, "Desktop");
        EXPECT_EQ(byClass("Panel")->bounds, QRectF(0, 870, 1280, 30));
        EXPECT_EQ(byClass("Panel")->title, QStringLiteral("Panel — لوحة")) << "a UTF-8 title";
    }
}
