#pragma once

#include <QList>
#include <QMutex>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>

namespace platform {

// Virtual key codes and modifier flags of the keyboard events we send to other applications.
namespace keys {
inline constexpr quint16 w = 13;
inline constexpr quint16 l = 37;
inline constexpr quint16 returnKey = 36;
inline constexpr quint16 escape = 53;
} // namespace keys

enum KeyFlag : quint64 {
    noFlags = 0,
    commandFlag = 1ULL << 20,
};

// One synthetic input event as it was posted.
struct SyntheticEvent {
    enum class Kind { keyDown, keyUp, mouseClick, text };
    Kind kind = Kind::keyDown;
    qint64 processIdentifier = 0; // key events: the receiving process
    quint16 virtualKey = 0;
    quint64 flags = noFlags;
    QPointF point;                // mouse clicks: global top-left-origin screen point
    QString text;                 // text: what was typed

    bool operator==(const SyntheticEvent&) const = default;
};

// Keyboard and mouse input made up by this application: key presses posted to another application's
// process and clicks posted to the system-wide event stream.
class SyntheticEvents {
public:
    virtual ~SyntheticEvents() = default;

    // Key down then key up of `virtualKey` with `flags`, to the process. False when it could not be posted.
    virtual bool postKey(qint64 processIdentifier, quint16 virtualKey, quint64 flags = noFlags) = 0;
    // A left click at `point`; the pointer is moved back to where it was afterwards.
    virtual bool postMouseClick(const QPointF& point) = 0;
    // Types `text` into the process, as key presses of the characters in order. False, with nothing
    // typed, when any character cannot be typed on this keyboard or the text could not be posted.
    virtual bool postText(qint64 processIdentifier, const QString& text);
};

// Records every event, and hands it to an optional reaction, so that a test or a trial run can play
// the receiving application (a Command-W closes a tab, a click opens a view …).
class SimulatedSyntheticEvents final : public SyntheticEvents {
public:
    using Reaction = std::function<void(const SyntheticEvent&)>;

    bool postKey(qint64 processIdentifier, quint16 virtualKey, quint64 flags = noFlags) override;
    bool postMouseClick(const QPointF& point) override;
    // Recorded as one text event.
    bool postText(qint64 processIdentifier, const QString& text) override;

    // Called for each posted event after it is recorded (key down and key up separately).
    void setReaction(Reaction reaction);
    // While set, every text is refused (false, nothing recorded), as the desktop refuses typing once
    // another application is in front.
    void setRefusesText(bool refuses);
    // While set, the key `virtualKey` is refused (false, nothing recorded), whatever its flags.
    void setRefusesKey(quint16 virtualKey, bool refuses);
    QList<SyntheticEvent> events() const;
    // The key presses (key-down events) and typed texts sent to a process, in order.
    QList<SyntheticEvent> keyPresses(qint64 processIdentifier) const;
    void clear();

private:
    void record(const SyntheticEvent& event);

    mutable QMutex m_mutex;
    QList<SyntheticEvent> m_events;
    Reaction m_reaction;
    bool m_refusesText = false;
    QSet<quint16> m_refusedKeys;
};

// One window on screen, as the window server lists it.
struct WindowInfo {
    qint64 ownerProcessIdentifier = 0;
    QString ownerName;
    int layer = 0;    // 0 for ordinary application windows
    QRectF bounds;    // global coordinates, origin at the top left of the first screen
    QString title;    // the window's title, as its owner set it
    bool operator==(const WindowInfo&) const = default;
};

// The window server's list of on-screen windows, front to back.
class WindowList {
public:
    virtual ~WindowList() = default;
    virtual QList<WindowInfo> onScreenWindows() const = 0;
};

// A list that whoever drives the session sets.
class SimulatedWindowList final : public WindowList {
public:
    QList<WindowInfo> onScreenWindows() const override;
    void setWindows(QList<WindowInfo> windows);

private:
    mutable QMutex m_mutex;
    QList<WindowInfo> m_windows;
};

} // namespace platform
