#pragma once

#include "platform/X11Connection.h"

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

// Real X programs (xclock, xterm …) on a test's desktop, and what a test does to their windows as the
// user or a pager would: activate them, iconify them, read the window manager's stacking order, grab
// the screen. Each call that waits pumps the Qt event loop until the window manager has done it.

// A program started for a test and ended (SIGKILL) with the object, also when the test fails.
class TestProgram {
public:
    TestProgram(const QString& program, const QStringList& arguments);
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool hasFinished() const { return m_process.state() == QProcess::NotRunning; }
    // Waits until the program has ended by itself; false after `limit`.
    bool waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    QProcess m_process;
};

// The first mapped client window of the window manager's list owned (_NET_WM_PID) by `pid`, once there
// is one; nothing after `limit`.
std::optional<xcb_window_t> waitForClientWindow(platform::X11Connection& x, qint64 pid,
                                                std::chrono::milliseconds limit = std::chrono::seconds(10));
// Asks the window manager to activate `window` as a pager does, and waits until it is the front
// ordinary window and, unless it takes no keyboard input (xclock), the active one.
bool activateWindow(platform::X11Connection& x, xcb_window_t window);
// Asks the window manager to iconify `window` (ICCCM WM_CHANGE_STATE), and waits until it is unmapped.
bool iconifyWindow(platform::X11Connection& x, xcb_window_t window);
// The window manager's active window (XCB_NONE when none).
xcb_window_t activeWindow(platform::X11Connection& x);
// _NET_CLIENT_LIST_STACKING, bottom to top.
std::vector<xcb_window_t> stackingOrder(platform::X11Connection& x);
// Whether `upper` is stacked above `lower` in the window manager's list (both must be in it).
bool isStackedAbove(platform::X11Connection& x, xcb_window_t upper, xcb_window_t lower);
// The _NET_WM_STATE atoms of `window`.
std::vector<xcb_atom_t> windowStates(platform::X11Connection& x, xcb_window_t window);
// The whole screen as it is drawn now.
QImage grabScreen(platform::X11Connection& x);
