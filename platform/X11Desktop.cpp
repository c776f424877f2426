#include "platform/X11Desktop.h"

#include "platform/Console.h"
#include "platform/X11Connection.h"
#include "platform/X11SyntheticEvents.h"
#include "platform/X11WindowList.h"
#include "platform/X11Workspace.h"

#include <cstdlib>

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
        grabbed = QImage(xcb_get_image_data(image), screen->width_in_pixels, screen->height_in_pixels,
                         QImage::Format_RGB32)
                      .copy();
    }
    std::free(image);
    return grabbed;
}

void preferX11Windows()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

X11DesktopChoice chooseX11Desktop(std::function<QList<DesktopEntry>()> entries, QString ownIdentifier, QString ownName)
{
    const QByteArray display = qgetenv("DISPLAY");
    std::unique_ptr<X11Connection> probe = display.isEmpty() ? nullptr : X11Connection::open(display);
    if (const std::optional<QString> problem = desktopSessionProblem(display, qgetenv("WAYLAND_DISPLAY"), probe.get()))
        return {{}, *problem};

    X11DesktopChoice choice;
    choice.factory = [display, entries = std::move(entries), ownIdentifier = std::move(ownIdentifier),
                      ownName = std::move(ownName)](NotificationCenter& center, const Clock& clock) {
        Platform::Desktop desktop;
        auto workspaceConnection = X11Connection::open(display);
        auto windowsConnection = X11Connection::open(display);
        auto inputConnection = X11Connection::open(display);
        if (!workspaceConnection || !windowsConnection || !inputConnection) {
            consoleLine(QStringLiteral("Vesk Redav: the X display %1 went away: the blocker cannot see the "
                                       "session's applications, and blocks none of them.")
                            .arg(QString::fromLocal8Bit(display)));
            return desktop;
        }
        X11Workspace::Options options;
        options.entries = entries;
        options.applicationFolders = desktopApplicationFolders();
        options.ownBundleIdentifier = ownIdentifier;
        options.ownName = ownName;
        auto workspace = std::make_unique<X11Workspace>(std::move(workspaceConnection), center, clock, std::move(options));
        // The platform keeps the workspace longer than the window list and the input that ask it.
        const X11Workspace* reader = workspace.get();
        desktop.windowList = std::make_unique<X11WindowList>(std::move(windowsConnection), [reader](qint64 pid) {
            const std::optional<RunningApplication> app = reader->application(pid);
            return app ? app->localizedName : QString();
        });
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
