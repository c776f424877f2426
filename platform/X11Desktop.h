#pragma once

#include "platform/Platform.h"

#include <QImage>
#include <QString>

class QWindow;

#include <functional>
#include <optional>

namespace platform {

// The real desktop session on X11 (also XWayland): its running applications and their desktop entries,
// its windows and the keys sent to them, each on a connection of its own to the session's display.
struct X11DesktopChoice {
    // Makes the facilities; empty when the blocker cannot see this session.
    std::function<Platform::Desktop(NotificationCenter& workspaceCenter, const Clock& clock)> factory;
    // Why it cannot, in words for the user; empty when it can.
    QString problem;
};

// Looks at the session (DISPLAY, WAYLAND_DISPLAY, the window manager) and chooses. `entries` reads the
// desktop's applications; `ownIdentifier` and `ownName` name this program's own windows.
X11DesktopChoice chooseX11Desktop(std::function<QList<DesktopEntry>()> entries, QString ownIdentifier,
                                  QString ownName);

class X11Connection;

// The whole screen of the connection's display as it shows now; null when it cannot be read (only a
// 24-bit display, 32 bits a pixel, is read).
QImage grabX11Screen(X11Connection& x);

// On an X11 desktop, asks the window manager to leave `window` off the taskbar and the pagers; to be
// called before each show (a window manager drops the states when the window is hidden). Nothing
// elsewhere.
void keepWindowOffTaskbar(QWindow* window);

// Before the application object exists: Qt draws the application's windows through the X server when
// the session has one (also under Wayland, through XWayland), unless QT_QPA_PLATFORM chooses otherwise.
void preferX11Windows();

} // namespace platform
