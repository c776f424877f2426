/*
 * Sets up an X connection in stages and tells whether the session lets the active window be known.
 * open() fills a half-built object, so an early return leaves the destructor to release whatever
 * was already acquired. desktopSessionProblem() checks in an order that gives the most fitting
 * reason and accepts a null connection.
 */
#include "platform/X11Connection.h"

#include <cstdlib>
#include <cstring>

namespace platform {

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray& display)
{
    std::unique_ptr<X11Connection> connection(new X11Connection);
    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, so failure shows only in the error check,
    // and the failed object still needs the destructor's disconnect.
    connection->m_connection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection->m_connection))
        return nullptr;
    connection->m_screenNumber = screenNumber;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->m_connection));
    // Screens are a list to walk: for display ":0.1" the number is 1 and one step is taken. rem
    // reaches 0 when the server has fewer screens.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return nullptr;
    connection->m_screen = screens.data;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(connection->m_connection, &connection->m_ewmh);
    if (!cookies || !xcb_ewmh_init_atoms_replies(&connection->m_ewmh, cookies, nullptr))
        return nullptr;
    // Set only once the atoms are in, as the destructor wipes the EWMH data by this flag.
    connection->m_ewmhReady = true;
    return connection;
}

X11Connection::~X11Connection()
{
    if (m_ewmhReady)
        xcb_ewmh_connection_wipe(&m_ewmh);
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Connection::windowManagerNamesActiveWindow()
{
    xcb_window_t check = XCB_NONE;
    if (!xcb_ewmh_get_supporting_wm_check_reply(&m_ewmh, xcb_ewmh_get_supporting_wm_check_unchecked(&m_ewmh, root()),
                                                &check, nullptr) ||
        check == XCB_NONE)
        return false;
    xcb_ewmh_get_atoms_reply_t supported;
    if (!xcb_ewmh_get_supported_reply(&m_ewmh, xcb_ewmh_get_supported_unchecked(&m_ewmh, m_screenNumber), &supported,
                                      nullptr))
        return false;
    bool found = false;
    // Runs to its end without returning, so that the wipe below, which frees the reply holding the
    // atoms, is reached.
    for (uint32_t i = 0; i < supported.atoms_len; ++i)
        found = found || supported.atoms[i] == m_ewmh._NET_ACTIVE_WINDOW;
    xcb_ewmh_get_atoms_reply_wipe(&supported);
    return found;
}

xcb_atom_t X11Connection::atom(const char* name)
{
    // The 0 has the server create a missing atom. Each call waits for a round trip, as nothing is
    // cached here.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

std::optional<QString> desktopSessionProblem(const QByteArray& x11Display, const QByteArray& waylandDisplay,
                                             X11Connection* connection)
{
    // Comes first because such a session has no connection either and would otherwise get the
    // message about DISPLAY.
    if (x11Display.isEmpty() && !waylandDisplay.isEmpty())
        return QStringLiteral("This is a Wayland session without XWayland: the blocker cannot see which "
                              "applications run or are in front, and blocks none of them.");
    if (!connection)
        return QStringLiteral("There is no X display (DISPLAY is %1): the blocker cannot see which applications "
                              "run or are in front, and blocks none of them.")
            .arg(x11Display.isEmpty() ? QStringLiteral("not set") : QString::fromLocal8Bit(x11Display));
    if (!connection->windowManagerNamesActiveWindow())
        return QStringLiteral("The window manager does not say which window is active (no EWMH active window): "
                              "the blocker cannot see which application is in front, and blocks none of them.");
    return std::nullopt;
}

} // namespace platform
