#include "platform/X11SyntheticEvents.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
// The keyboard extension's header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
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

// The key and level that type a key symbol: level 0 without a modifier, level 1 with Shift; with
// `group` set, in that keyboard group (0 to 3), to be locked for the key, as the group the keyboard is
// in lacks the symbol.
struct TypedKey {
    xcb_keycode_t code = 0;
    bool shifted = false;
    std::optional<uint8_t> group;
};

// The first group (level 1 and 2) of the server's core keyboard mapping: what a server without the
// keyboard extension types. Nothing when no key has `keysym` on either level.
std::optional<TypedKey> coreTypedKeyOf(xcb_connection_t* c, xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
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

template<typename T>
struct XkbReplyFree {
    void operator()(T* p) const { std::free(p); }
};
template<typename T>
using XkbReply = std::unique_ptr<T, XkbReplyFree<T>>;

// The keyboard as the keyboard extension (XKB) describes it: every group of every key, not only the
// first two that the core mapping holds in a fixed place, and the group the keyboard is in.
class XkbKeyboard {
public:
    // Nothing when the server has no keyboard extension or does not answer.
    static std::optional<XkbKeyboard> read(xcb_connection_t* c)
    {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xkb_id);
        if (!extension || !extension->present)
            return std::nullopt;
        const XkbReply<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
            c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
        if (!use || !use->supported)
            return std::nullopt;
        const xcb_xkb_get_state_cookie_t stateAsked = xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD);
        const xcb_xkb_get_map_cookie_t mapAsked =
            xcb_xkb_get_map(c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const XkbReply<xcb_xkb_get_state_reply_t> state(xcb_xkb_get_state_reply(c, stateAsked, nullptr));
        const XkbReply<xcb_xkb_get_map_reply_t> map(xcb_xkb_get_map_reply(c, mapAsked, nullptr));
        if (!state || !map)
            return std::nullopt;

        XkbKeyboard keyboard;
        keyboard.m_group = state->group;
        keyboard.m_lockedGroup = state->lockedGroup;
        keyboard.m_capsLock = state->lockedMods & XCB_MOD_MASK_LOCK;
        keyboard.m_otherGroups = int(state->baseGroup) + int(state->latchedGroup);
        xcb_xkb_get_map_map_t parts{};
        xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(map.get()), map->nTypes, map->nKeySyms, map->nKeyActions,
                                   map->totalActions, map->totalKeyBehaviors, map->virtualMods, map->totalKeyExplicit,
                                   map->totalModMapKeys, map->totalVModMapKeys, map->present, &parts);
        // For each key type, the levels reached without a modifier and with Shift alone.
        std::vector<std::array<uint8_t, 2>> typeLevels;
        for (auto type = xcb_xkb_get_map_map_types_rtrn_iterator(map.get(), &parts); type.rem > 0;
             xcb_xkb_key_type_next(&type)) {
            std::array<uint8_t, 2> levels{0, 0};
            for (auto entry = xcb_xkb_key_type_map_iterator(type.data); entry.rem > 0;
                 xcb_xkb_kt_map_entry_next(&entry)) {
                if (!entry.data->active)
                    continue;
                if (entry.data->mods_mask == 0)
                    levels[0] = entry.data->level;
                else if (entry.data->mods_mask == XCB_MOD_MASK_SHIFT)
                    levels[1] = entry.data->level;
            }
            // Shift does not count for a key type that ignores it (the key types one level).
            if (!(type.data->mods_mask & XCB_MOD_MASK_SHIFT))
                levels[1] = levels[0];
            typeLevels.push_back(levels);
        }
        xcb_keycode_t code = map->firstKeySym;
        for (auto key = xcb_xkb_get_map_map_syms_rtrn_iterator(map.get(), &parts); key.rem > 0;
             xcb_xkb_key_sym_map_next(&key), ++code) {
            const xcb_xkb_key_sym_map_t* entry = key.data;
            Key known;
            known.code = code;
            known.groups = std::min(entry->groupInfo & 0x0f, 4);
            known.outOfRange = entry->groupInfo & 0xc0;
            known.redirectTo = (entry->groupInfo >> 4) & 0x03;
            const xcb_keysym_t* syms = xcb_xkb_key_sym_map_syms(entry);
            const int count = xcb_xkb_key_sym_map_syms_length(entry);
            for (int group = 0; group < known.groups; ++group) {
                const uint8_t type = entry->kt_index[group];
                const std::array<uint8_t, 2> levels = type < typeLevels.size() ? typeLevels[type]
                                                                                : std::array<uint8_t, 2>{0, 1};
                for (int level = 0; level < 2; ++level) {
                    const int at = group * entry->width + levels[level];
                    if (levels[level] < entry->width && at < count)
                        known.symbols[group][level] = syms[at];
                }
                // Shift that reaches no other level types the unshifted symbol: that is level 0's key.
                if (levels[1] == levels[0])
                    known.symbols[group][1] = XCB_NO_SYMBOL;
            }
            keyboard.m_groupCount = std::max(keyboard.m_groupCount, known.groups);
            keyboard.m_keys.push_back(known);
        }
        return keyboard;
    }

    // The group the user locked (the layout switched to).
    uint8_t lockedGroup() const { return m_lockedGroup; }
    // Whether Caps Lock is on (it turns the case of the letters typed).
    bool capsLock() const { return m_capsLock; }
    // The locked group that puts the keyboard in `group`.
    uint8_t lockFor(uint8_t group) const
    {
        const int count = std::max(m_groupCount, 1);
        return uint8_t(((int(group) - m_otherGroups) % count + count) % count);
    }

    // The key and level that type `keysym` in the group the keyboard is in; else, in the first other group
    // that has it (to be typed with that group locked for the key). Unshifted levels come first; only
    // they with `levels` 1.
    std::optional<TypedKey> typedKeyOf(xcb_keysym_t keysym, int levels = 2) const
    {
        for (int level = 0; level < levels; ++level) {
            for (const Key& key : m_keys) {
                const int group = key.groupIn(m_group);
                if (group >= 0 && key.symbols[group][level] == keysym)
                    return TypedKey{key.code, level == 1};
            }
        }
        for (uint8_t group = 0; group < m_groupCount; ++group) {
            if (group == m_group)
                continue;
            for (int level = 0; level < levels; ++level) {
                for (const Key& key : m_keys) {
                    const int own = key.groupIn(group);
                    if (own >= 0 && key.symbols[own][level] == keysym)
                        return TypedKey{key.code, level == 1, group};
                }
            }
        }
        return std::nullopt;
    }

private:
    struct Key {
        xcb_keycode_t code = 0;
        int groups = 0;
        uint8_t outOfRange = 0;
        int redirectTo = 0;
        // Levels reached without a modifier and with Shift, for each group.
        std::array<std::array<xcb_keysym_t, 2>, 4> symbols{};

        // The group of the key's own that the keyboard's `group` selects (a key with fewer groups wraps
        // around, clamps or redirects it, as the key says); -1 for a key with no symbols.
        int groupIn(int group) const
        {
            if (groups == 0)
                return -1;
            if (group < groups)
                return group;
            switch (outOfRange) {
            case XCB_XKB_GROUPS_WRAP_CLAMP_INTO_RANGE:
                return groups - 1;
            case XCB_XKB_GROUPS_WRAP_REDIRECT_INTO_RANGE:
                return redirectTo < groups ? redirectTo : 0;
            default:
                return group % groups;
            }
        }
    };

    // The group the keyboard is in (base, latched and locked together).
    uint8_t m_group = 0;
    uint8_t m_lockedGroup = 0;
    bool m_capsLock = false;
    int m_otherGroups = 0;
    int m_groupCount = 0;
    std::vector<Key> m_keys;
};

// One fake event: a key or button (`detail`) pressed or released, or the pointer moved to (x, y) on `root`;
// or, with `lockGroup` set, the keyboard's locked group changed to it; or, with `capsLock` set, Caps
// Lock turned on or off.
struct FakeEvent {
    uint8_t type = 0;
    uint8_t detail = 0;
    xcb_window_t root = XCB_NONE;
    int16_t x = 0;
    int16_t y = 0;
    std::optional<uint8_t> lockGroup = std::nullopt;
    std::optional<bool> capsLock = std::nullopt;
};

// Sends the fake events in order, then waits for the server's answer to each: false when any failed.
// The server handles the input a fake event makes before the next request, so that a group locked
// between two keys holds for the keys after it only.
bool sendAll(xcb_connection_t* c, const std::vector<FakeEvent>& events)
{
    std::vector<xcb_void_cookie_t> cookies;
    cookies.reserve(events.size());
    for (const FakeEvent& e : events) {
        if (e.lockGroup)
            cookies.push_back(
                xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, *e.lockGroup, 0, 0, 0));
        else if (e.capsLock)
            cookies.push_back(xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK,
                                                               *e.capsLock ? XCB_MOD_MASK_LOCK : 0, 0, 0, 0, 0, 0));
        else
            cookies.push_back(xcb_test_fake_input_checked(c, e.type, e.detail, XCB_CURRENT_TIME, e.root, e.x, e.y, 0));
    }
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
    // The key of the layout the user switched to (French has W where the first layout has Z), or of the
    // first layout that has it (Latin letters on Russian), locked for the key; unshifted, so that
    // Control-W stays Control-W.
    const std::optional<XkbKeyboard> keyboard = XkbKeyboard::read(c);
    std::optional<TypedKey> typed = keyboard ? keyboard->typedKeyOf(*keysym, 1) : std::nullopt;
    if (!typed)
        typed = TypedKey{keycodeOf(symbols, *keysym)};
    const xcb_keycode_t control = (flags & commandFlag) ? keycodeOf(symbols, XK_Control_L) : 0;
    xcb_key_symbols_free(symbols);
    if (typed->code == 0 || ((flags & commandFlag) && control == 0))
        return false;

    std::vector<FakeEvent> events;
    if (typed->group)
        events.push_back(FakeEvent{.lockGroup = keyboard->lockFor(*typed->group)});
    if (control)
        events.push_back(FakeEvent{XCB_KEY_PRESS, control});
    events.push_back(FakeEvent{XCB_KEY_PRESS, typed->code});
    events.push_back(FakeEvent{XCB_KEY_RELEASE, typed->code});
    if (control)
        events.push_back(FakeEvent{XCB_KEY_RELEASE, control});
    if (typed->group)
        events.push_back(FakeEvent{.lockGroup = keyboard->lockedGroup()});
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
    // Typed in the group the keyboard is in (a second layout the user switched to); a character that
    // group lacks, in a group that has it, locked for that key only and then given back.
    const std::optional<XkbKeyboard> keyboard = XkbKeyboard::read(c);
    std::vector<FakeEvent> events;
    // Caps Lock is off while the text is typed, then on again.
    const bool capsLock = keyboard && keyboard->capsLock();
    if (capsLock)
        events.push_back(FakeEvent{.capsLock = false});
    bool typeable = true;
    for (const QChar ch : text) {
        // The printable ASCII characters' key symbols are their codes.
        const auto keysym = xcb_keysym_t(ch.unicode());
        const std::optional<TypedKey> key =
            keyboard ? keyboard->typedKeyOf(keysym) : coreTypedKeyOf(c, symbols, keysym);
        if (!key || (key->shifted && shift == 0)) {
            typeable = false;
            break;
        }
        if (key->group)
            events.push_back(FakeEvent{.lockGroup = keyboard->lockFor(*key->group)});
        if (key->shifted)
            events.push_back(FakeEvent{XCB_KEY_PRESS, shift});
        events.push_back(FakeEvent{XCB_KEY_PRESS, key->code});
        events.push_back(FakeEvent{XCB_KEY_RELEASE, key->code});
        if (key->shifted)
            events.push_back(FakeEvent{XCB_KEY_RELEASE, shift});
        if (key->group)
            events.push_back(FakeEvent{.lockGroup = keyboard->lockedGroup()});
    }
    xcb_key_symbols_free(symbols);
    if (capsLock)
        events.push_back(FakeEvent{.capsLock = true});
    return typeable && sendAll(c, events);
}

} // namespace platform
