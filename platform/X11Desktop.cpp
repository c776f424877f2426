/*
 * Chooses and builds the X11 side of the platform, with helpers for the screen image and for Qt's
 * own windows. chooseX11Desktop() probes the session once and hands back either a reason or a
 * factory. The factory, run later, opens fresh connections and wires the window list and the key
 * input to the workspace they question. keepWindowOffTaskbar() works on Qt's connection instead,
 * and preferX11Windows() changes only the environment.
 */
#include "platform/X11Desktop.h"

#include "platform/Console.h"
#include "platform/X11Connection.h"
#include "platform/X11SyntheticEvents.h"
#include "platform/X11WindowList.h"
#include "platform/X11Workspace.h"

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>

namespace platform {

QImage grabX11Screen(X11Connection& x)
{
    xcb_connection_t* c = x.xcb();
    const xcb_screen_t* screen = x.screen();
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), 0, 0, screen->width_in_pixels, screen->height_in_pixels, ~0u),
        nullptr);
    if (!image)
        return {};
    QImage grabbed;
    // Blue first in each 32-bit pixel: Qt's RGB32 on a little-endian machine.
    if (image->depth == 24 &&
        xcb_get_image_data_length(image) == int(screen->width_in_pixels) * screen->height_in_pixels * 4) {
        // The QImage constructor only wraps the reply's memory, so copy() must take the pixels
        // before the reply is freed. The length check above keeps it from reading past the data:
        // 1920 by 1080 needs exactly 8294400 bytes.
        grabbed = QImage(xcb_get_image_data(image), screen->width_in_pixels, screen->height_in_pixels,
                         QImage::Format_RGB32)
                      .copy();
    }
    std::free(image);
    return grabbed;
}

// On an X11 desktop, asks the window manager to leave the window off the taskbar and the pagers
// (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER). Set on the window while it is not mapped:
// Qt adds its own states (above the others, for Qt::WindowStaysOnTopHint) to these when it maps it,
// and a window manager drops them all when the window is hidden, as the EWMH asks.
void keepWindowOffTaskbar(QWindow* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    const auto intern = [c](const char* name) { return xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name); };
    // All three requests go out before the first reply is awaited, which costs one round trip
    // instead of three.
    const xcb_intern_atom_cookie_t cookies[] = {intern("_NET_WM_STATE"), intern("_NET_WM_STATE_SKIP_TASKBAR"),
                                                intern("_NET_WM_STATE_SKIP_PAGER")};
    xcb_atom_t atoms[3] = {};
    bool interned = true;
    // Goes on after a failed reply so that the remaining ones are still collected and freed.
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        interned = interned && reply;
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
    if (!interned)
        return;
    // winId() creates the native window when there is none yet, so the property can be set before
    // the first show.
    const auto id = xcb_window_t(window->winId());
    QList<xcb_atom_t> states;
    // The length 1024 counts 32-bit units, so up to 1024 atoms are read. A window without the
    // property gives type None, and the list stays empty.
    xcb_get_property_reply_t* current =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atoms[0], XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current));
        // The value length is in bytes: 12 bytes make 3 atoms.
        states = QList<xcb_atom_t>(values, values + xcb_get_property_value_length(current) / sizeof(xcb_atom_t));
    }
    std::free(current);
    // The change below replaces the whole property, so the states already there are kept and only
    // the lacking ones added; a repeated call adds no duplicates.
    for (const xcb_atom_t skip : {atoms[1], atoms[2]}) {
        if (!states.contains(skip))
            states << skip;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[0], XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.constData());
    // Requests wait in xcb's buffer until flushed.
    xcb_flush(c);
}

void preferX11Windows()
{
    // A variable that is set but empty counts as unset here, for both names.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

X11DesktopChoice chooseX11Desktop(std::function<QList<DesktopEntry>()> entries, QString ownIdentifier, QString ownName)
{
    const QByteArray display = qgetenv("DISPLAY");
    // The probe serves only this check and closes when the function returns. Without DISPLAY it
    // stays null, which desktopSessionProblem() accepts.
    std::unique_ptr<X11Connection> probe = display.isEmpty() ? nullptr : X11Connection::open(display);
    if (const std::optional<QString> problem = desktopSessionProblem(display, qgetenv("WAYLAND_DISPLAY"), probe.get()))
        return {{}, *problem};

    X11DesktopChoice choice;
    // Everything is captured by value, since the factory runs after this function's locals are
    // gone. It reopens the display that was probed, even if DISPLAY has changed since.
    choice.factory = [display, entries = std::move(entries), ownIdentifier = std::move(ownIdentifier),
                      ownName = std::move(ownName)](NotificationCenter& center, const Clock& clock) {
        Platform::Desktop desktop;
        auto workspaceConnection = X11Connection::open(display);
        auto windowsConnection = X11Connection::open(display);
        auto inputConnection = X11Connection::open(display);
        // One failure gives up all three: the desktop is returned with no facilities filled in,
        // and the connections that did open close themselves.
        if (!workspaceConnection || !windowsConnection || !inputConnection) {
            consoleLine(QStringLiteral("Vesk Redav: the X display %1 went away: the blocker cannot see the "
                                       "session's applications, and blocks none of them.")
                            .arg(QString::fromLocal8Bit(display)));
            return desktop;
        }
        X11Workspace::Options options;
        // Copied, not moved, so that the factory can be called again.
        options.entries = entries;
        options.applicationFolders = desktopApplicationFolders();
        options.ownBundleIdentifier = ownIdentifier;
        options.ownName = ownName;
        auto workspace = std::make_unique<X11Workspace>(std::move(workspaceConnection), center, clock, std::move(options));
        // The platform keeps the workspace longer than the window list and the input that ask it.
        const X11Workspace* reader = workspace.get();
        // The raw pointer stays valid when the workspace is moved into the desktop below, as only
        // its ownership moves. An unknown process gets an empty name.
        desktop.windowList = std::make_unique<X11WindowList>(std::move(windowsConnection), [reader](qint64 pid) {
            const std::optional<RunningApplication> app = reader->application(pid);
            return app ? app->localizedName : QString();
        });
        // With nothing in front this gives 0, which matches no process that keys can be sent to,
        // so postKey() and postText() refuse.
        desktop.syntheticEvents = std::make_unique<X11SyntheticEvents>(std::move(inputConnection), [reader] {
            const std::optional<RunningApplication> front = reader->frontmostApplication();
            return front ? front->processIdentifier : qint64(0);
        });
        desktop.workspace = std::move(workspace);
        return desktop;
    };
    return choice;
}

} // namespace platform
