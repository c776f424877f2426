/*
 * Checks which desktop sessions are accepted and how the others are explained.
 * desktopSessionProblem() takes the display names and a connection that may be null, and gives
 * nullopt for a usable session or a message naming the obstacle. The tests need a running X
 * display with a window manager.
 */
#include "platform/X11Connection.h"

#include <gtest/gtest.h>

using platform::X11Connection;

TEST(X11Connection, TheTestDesktopHasAWindowManagerThatNamesTheActiveWindow)
{
    const auto connection = X11Connection::open();
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->windowManagerNamesActiveWindow());
    EXPECT_EQ(platform::desktopSessionProblem(qgetenv("DISPLAY"), {}, connection.get()), std::nullopt);
}

TEST(X11Connection, ASessionItCannotSeeIsNamed)
{
    EXPECT_FALSE(X11Connection::open(":9999"));
    const auto wayland = platform::desktopSessionProblem({}, "wayland-0", nullptr);
    ASSERT_TRUE(wayland);
    EXPECT_TRUE(wayland->contains(QLatin1String("Wayland session without XWayland")));
    const auto none = platform::desktopSessionProblem({}, {}, nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->contains(QLatin1String("There is no X display (DISPLAY is not set)")));

    // A bare X server, no window manager.
    const auto connection = X11Connection::open();
    ASSERT_TRUE(connection);
    xcb_ewmh_connection_t* ewmh = connection->ewmh();
    // Openbox runs here; its check window is taken away for this reading only.
    xcb_delete_property(connection->xcb(), connection->root(), ewmh->_NET_SUPPORTING_WM_CHECK);
    // Deleting a property has no reply of its own. Waiting for the answer to this later request
    // means the server has already handled the deletion when the session is judged.
    std::free(xcb_get_input_focus_reply(connection->xcb(), xcb_get_input_focus(connection->xcb()), nullptr));
    const auto noManager = platform::desktopSessionProblem(qgetenv("DISPLAY"), {}, connection.get());
    ASSERT_TRUE(noManager);
    EXPECT_TRUE(noManager->contains(QLatin1String("no EWMH active window")));
}
