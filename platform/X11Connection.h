#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace platform {

// One connection to an X server with the window manager's (EWMH) atoms, for the parts of the
// platform that read and steer other programs' windows. Each user owns its own connection and reads
// its events on the thread that made it.
class X11Connection {
public:
    // Connects to `display` (the environment's DISPLAY when empty); nothing when there is no such
    // server or the atoms cannot be had.
    static std::unique_ptr<X11Connection> open(const QByteArray& display = {});
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* xcb() const { return m_connection; }
    xcb_ewmh_connection_t* ewmh() { return &m_ewmh; }
    int screenNumber() const { return m_screenNumber; }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }
    // The connection's file descriptor, readable when events wait.
    int fileDescriptor() const { return xcb_get_file_descriptor(m_connection); }

    // Whether a window manager runs that follows the EWMH hints and names the active window
    // (_NET_SUPPORTING_WM_CHECK set, _NET_ACTIVE_WINDOW among _NET_SUPPORTED).
    bool windowManagerNamesActiveWindow();
    // The atom of `name`, interned on first use.
    xcb_atom_t atom(const char* name);

private:
    X11Connection() = default;

    xcb_connection_t* m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    int m_screenNumber = 0;
    xcb_screen_t* m_screen = nullptr;
};

// Why the blocker cannot see the session's applications, or nothing when it can: an X server (also
// XWayland) whose window manager names the active window. `waylandDisplay` and `x11Display` are the
// session's WAYLAND_DISPLAY and DISPLAY.
std::optional<QString> desktopSessionProblem(const QByteArray& x11Display, const QByteArray& waylandDisplay,
                                             X11Connection* connection);

} // namespace platform
