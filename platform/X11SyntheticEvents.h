#pragma once

#include "platform/SyntheticEvents.h"
#include "platform/X11Connection.h"

#include <functional>
#include <memory>

namespace platform {

// Input made up on an X11 desktop through the XTEST extension, as if typed or clicked by the user.
// A key goes to whichever window has the keyboard focus, so it is sent only while the receiving
// process is in front; the focus is never moved to it. Control stands for commandFlag (Control-W
// closes a tab).
class X11SyntheticEvents final : public SyntheticEvents {
public:
    // `frontProcess` gives the process of the application in front (0 when none); when not given, the
    // owner (_NET_WM_PID) of the window manager's active window is asked.
    X11SyntheticEvents(std::unique_ptr<X11Connection> connection, std::function<qint64()> frontProcess);

    // The key is the one of the layout (keyboard group) the user has switched to, or, where that layout
    // lacks it, of the first layout that has it, switched to for that key only. False when the process
    // is not in front, the key has no key code on this keyboard, or the server refused an event.
    bool postKey(qint64 processIdentifier, quint16 virtualKey, quint64 flags = noFlags) override;
    // `point` is in root window coordinates. False when the server refused an event.
    bool postMouseClick(const QPointF& point) override;
    // Printable ASCII only (an address written out in full): each character is typed with the key, and
    // Shift when the keyboard's mapping has it on the shifted level, of the layout (keyboard group) the
    // user has switched to. A character that layout lacks (a Latin letter on a Cyrillic or Arabic layout)
    // is typed on the first layout that has it, switched to for that key only; Caps Lock is off while
    // the text is typed. The user's layout and Caps Lock stay as they were.
    // False, with nothing sent, when the process is not in front or a character is on neither level of
    // any key.
    bool postText(qint64 processIdentifier, const QString& text) override;

private:
    qint64 processInFront();

    std::unique_ptr<X11Connection> m_connection;
    std::function<qint64()> m_frontProcess;
};

} // namespace platform
