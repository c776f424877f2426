#pragma once

#include "platform/SyntheticEvents.h"
#include "platform/X11Connection.h"

#include <functional>
#include <memory>

namespace platform {

// The on-screen windows of an X11 desktop as its window manager stacks them
// (_NET_CLIENT_LIST_STACKING), front to back: the mapped, not iconified client windows, each with its
// owner (_NET_WM_PID), its frame in root coordinates and its layer.
class X11WindowList final : public WindowList {
public:
    // Layers of the windows the window manager keeps above ordinary ones: those asking to stay above
    // (_NET_WM_STATE_ABOVE) and docks and panels (_NET_WM_WINDOW_TYPE_DOCK); desktop windows
    // (_NET_WM_WINDOW_TYPE_DESKTOP), drawn beneath everything, lie below ordinary windows.
    static constexpr int aboveLayer = 3;
    static constexpr int dockLayer = 20;
    static constexpr int desktopLayer = -1;

    // `ownerName` names the application of a process; where it gives no name (or is not given), the
    // window's WM_CLASS class names the owner.
    X11WindowList(std::unique_ptr<X11Connection> connection, std::function<QString(qint64 pid)> ownerName);

    QList<WindowInfo> onScreenWindows() const override;

private:
    std::unique_ptr<X11Connection> m_connection;
    std::function<QString(qint64)> m_ownerName;
};

} // namespace platform
