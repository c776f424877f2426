#include "platform/X11SyntheticEvents.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace platform {

namespace {

// The key symbol of each virtual key code we send.
std::optional<xcb_keysym_t> keysymOf(quint16 virtualKey)
{
    switch (virtualKey) {
    case keys::w:
        return XK_w;
    case keys::l:
        return XK_l;
    case keys::returnKey:
        return XK_Return;
    case keys::escape:
        return XK_Escape;
    default:
        return std::nullopt;
    }
}

// The first key code that types `keysym` on the server's current keyboard mapping, or 0.
xcb_keycode_t keycodeOf(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    if (!codes)
        return 0;
    const xcb_keycode_t code = codes[0] == XCB_NO_SYMBOL ? 0 : codes[0];
    std::free(codes);
    return code;
}

// The key and level that type `keysym` on the server's current keyboard mapping: level 0 without a
// modifier, level 1 with Shift. Nothing when no key has it on either level.
struct TypedKey {
    xcb_keycode_t code = 0;
    bool shifted = false;
};
std::optional<TypedKey> typedKeyOf(xcb_connection_t* c, xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (int level = 0; level < 2; ++level) {
        for (int code = setup->min_keycode; code <= setup->max_keycode; ++code) {
            if (xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), level) == keysym)
                return TypedKey{xcb_keycode_t(code), level == 1};
        }
    }
    return std::nullopt;
}

// One fake event: a key or button (`detail`) pressed or released, or the pointer moved to (x, y) on `root`.
struct FakeEvent {
    uint8_t type = 0;
    uint8_t detail = 0;
    xcb_window_t root = XCB_NONE;
    int16_t x = 0;
    int16_t y = 0;
};

// Sends the fake events in order, then waits for the server's answer to each: false when any failed.
bool sendAll(xcb_connection_t* c, const std::vector<FakeEvent>& events)
{
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(events.size());
    for (const FakeEvent& e : events)
        cookies.push_back(xcb_test_fake_input_checked(c, e.type, e.detail, XCB_CURRENT_TIME, e.root, e.x, e.y, 0));
    bool ok = xcb_flush(c) > 0;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            ok = false;
            std::free(error);
        }
    }
    return ok && !xcb_connection_has_error(c);
}

} // namespace

X11SyntheticEvents::X11SyntheticEvents(std::unique_ptr<X11Connection> connection, std::function<qint64()> frontProcess)
    : m_connection(std::move(connection))
    , m_frontProcess(std::move(frontProcess))
{
}

qint64 X11SyntheticEvents::processInFront()
{
    if (m_frontProcess)
        return m_frontProcess();
    xcb_ewmh_connection_t* ewmh = m_connection->ewmh();
    xcb_window_t active = XCB_NONE;
    if (!xcb_ewmh_get_active_window_reply(ewmh, xcb_ewmh_get_active_window(ewmh, m_connection->screenNumber()), &active,
                                          nullptr)
        || active == XCB_NONE)
        return 0;
    uint32_t pid = 0;
    if (!xcb_ewmh_get_wm_pid_reply(ewmh, xcb_ewmh_get_wm_pid(ewmh, active), &pid, nullptr))
        return 0;
    return pid;
}

bool X11SyntheticEvents::postKey(qint64 processIdentifier, quint16 virtualKey, quint64 flags)
{
    // A connection the server has closed answers nothing (the key map reader would read a reply that
    // never came).
    if (!m_connection || xcb_connection_has_error(m_connection->xcb()) || processIdentifier <= 0 ||
        processInFront() != processIdentifier)
        return false;
    const std::optional<xcb_keysym_t> keysym = keysymOf(virtualKey);
    if (!keysym)
        return false;
    xcb_connection_t* c = m_connection->xcb();
    // The keyboard mapping is read afresh for each key: the user may switch layouts at any time.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols)
        return false;
    const xcb_keycode_t key = keycodeOf(symbols, *keysym);
    const xcb_keycode_t control = (flags & commandFlag) ? keycodeOf(symbols, XK_Control_L) : 0;
    xcb_key_symbols_free(symbols);
    if (key == 0 || ((flags & commandFlag) && control == 0))
        return false;

    std::vector<FakeEvent> events;
    if (control)
        events.push_back(FakeEvent{XCB_KEY_PRESS, control});
    events.push_back(FakeEvent{XCB_KEY_PRESS, key});
    events.push_back(FakeEvent{XCB_KEY_RELEASE, key});
    if (control)
        events.push_back(FakeEvent{XCB_KEY_RELEASE, control});
    return sendAll(c, events);
}

bool X11SyntheticEvents::postMouseClick(const QPointF& point)
{
    if (!m_connection || xcb_connection_has_error(m_connection->xcb()))
        return false;
    xcb_connection_t* c = m_connection->xcb();
    const xcb_window_t root = m_connection->root();
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
    if (!pointer)
        return false;
    const int16_t backX = pointer->root_x;
    const int16_t backY = pointer->root_y;
    std::free(pointer);
    const auto x = int16_t(std::lround(point.x()));
    const auto y = int16_t(std::lround(point.y()));
    // A motion with detail 0 moves the pointer to absolute coordinates on `root`.
    return sendAll(c, {FakeEvent{XCB_MOTION_NOTIFY, 0, root, x, y}, FakeEvent{XCB_BUTTON_PRESS, XCB_BUTTON_INDEX_1},
                       FakeEvent{XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1},
                       FakeEvent{XCB_MOTION_NOTIFY, 0, root, backX, backY}});
}

bool X11SyntheticEvents::postText(qint64 processIdentifier, const QString& text)
{
    if (!m_connection || xcb_connection_has_error(m_connection->xcb()) || processIdentifier <= 0
        || processInFront() != processIdentifier)
        return false;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7e)
            return false;
    }
    xcb_connection_t* c = m_connection->xcb();
    // Read afresh for each text, like the keys: the user may switch layouts at any time.
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    if (!symbols)
        return false;
    const xcb_keycode_t shift = keycodeOf(symbols, XK_Shift_L);
    std::vector<FakeEvent> events;
    bool typeable = true;
    for (const QChar ch : text) {
        // The printable ASCII characters' key symbols are their codes.
        const std::optional<TypedKey> key = typedKeyOf(c, symbols, xcb_keysym_t(ch.unicode()));
        if (!key || (key->shifted && shift == 0)) {
            typeable = false;
            break;
        }
        if (key->shifted)
            events.push_back(FakeEvent{XCB_KEY_PRESS, shift});
        events.push_back(FakeEvent{XCB_KEY_PRESS, key->code});
        events.push_back(FakeEvent{XCB_KEY_RELEASE, key->code});
        if (key->shifted)
            events.push_back(FakeEvent{XCB_KEY_RELEASE, shift});
    }
    xcb_key_symbols_free(symbols);
    return typeable && sendAll(c, events);
}

} // namespace platform
