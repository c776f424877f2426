#include "platform/X11WindowList.h"

#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// A reply of xcb, freed with the reply.
template <typename T>
struct Reply {
    T* data = nullptr;
    explicit Reply(T* reply) : data(reply) {}
    ~Reply() { std::free(data); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return data; }
    explicit operator bool() const { return data != nullptr; }
};

bool hasAtom(const xcb_ewmh_get_atoms_reply_t& atoms, xcb_atom_t atom)
{
    for (uint32_t i = 0; i < atoms.atoms_len; ++i) {
        if (atoms.atoms[i] == atom)
            return true;
    }
    return false;
}

// The requests about one window, sent together for all windows before any answer is read.
struct WindowRequests {
    xcb_window_t window = XCB_NONE;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    xcb_get_property_cookie_t pid;
    xcb_get_property_cookie_t state;
    xcb_get_property_cookie_t type;
    xcb_get_property_cookie_t extents;
    xcb_get_property_cookie_t wmClass;
    xcb_get_property_cookie_t name;
    xcb_get_property_cookie_t legacyName;
};

} // namespace

X11WindowList::X11WindowList(std::unique_ptr<X11Connection> connection, std::function<QString(qint64 pid)> ownerName)
    : m_connection(std::move(connection))
    , m_ownerName(std::move(ownerName))
{
}

QList<WindowInfo> X11WindowList::onScreenWindows() const
{
    QList<WindowInfo> windows;
    if (!m_connection)
        return windows;
    xcb_connection_t* c = m_connection->xcb();
    xcb_ewmh_connection_t* ewmh = m_connection->ewmh();
    const xcb_window_t root = m_connection->root();

    xcb_ewmh_get_windows_reply_t stacking;
    if (!xcb_ewmh_get_client_list_stacking_reply(
            ewmh, xcb_ewmh_get_client_list_stacking(ewmh, m_connection->screenNumber()), &stacking, nullptr))
        return windows;
    std::vector<WindowRequests> requests;
    requests.reserve(stacking.windows_len);
    // The window manager lists them bottom to top; the list goes front to back.
    for (uint32_t i = stacking.windows_len; i-- > 0;) {
        const xcb_window_t w = stacking.windows[i];
        requests.push_back({w, xcb_get_window_attributes(c, w), xcb_get_geometry(c, w),
                            xcb_translate_coordinates(c, w, root, 0, 0), xcb_ewmh_get_wm_pid(ewmh, w),
                            xcb_ewmh_get_wm_state(ewmh, w), xcb_ewmh_get_wm_window_type(ewmh, w),
                            xcb_ewmh_get_frame_extents(ewmh, w), xcb_icccm_get_wm_class(c, w),
                            xcb_ewmh_get_wm_name(ewmh, w), xcb_icccm_get_wm_name(c, w)});
    }
    xcb_ewmh_get_windows_reply_wipe(&stacking);

    for (const WindowRequests& r : requests) {
        // Every reply is read, also of a window that is left out, so that none stays queued.
        Reply attributes(xcb_get_window_attributes_reply(c, r.attributes, nullptr));
        Reply geometry(xcb_get_geometry_reply(c, r.geometry, nullptr));
        Reply position(xcb_translate_coordinates_reply(c, r.position, nullptr));
        uint32_t pid = 0;
        if (!xcb_ewmh_get_wm_pid_reply(ewmh, r.pid, &pid, nullptr))
            pid = 0;
        bool hidden = false;
        bool above = false;
        xcb_ewmh_get_atoms_reply_t state;
        if (xcb_ewmh_get_wm_state_reply(ewmh, r.state, &state, nullptr)) {
            hidden = hasAtom(state, ewmh->_NET_WM_STATE_HIDDEN);
            above = hasAtom(state, ewmh->_NET_WM_STATE_ABOVE);
            xcb_ewmh_get_atoms_reply_wipe(&state);
        }
        bool dock = false;
        bool desktop = false;
        xcb_ewmh_get_atoms_reply_t type;
        if (xcb_ewmh_get_wm_window_type_reply(ewmh, r.type, &type, nullptr)) {
            dock = hasAtom(type, ewmh->_NET_WM_WINDOW_TYPE_DOCK);
            desktop = hasAtom(type, ewmh->_NET_WM_WINDOW_TYPE_DESKTOP);
            xcb_ewmh_get_atoms_reply_wipe(&type);
        }
        xcb_ewmh_get_extents_reply_t extents{};
        if (!xcb_ewmh_get_frame_extents_reply(ewmh, r.extents, &extents, nullptr))
            extents = {};
        QString className;
        xcb_icccm_get_wm_class_reply_t wmClass;
        if (xcb_icccm_get_wm_class_reply(c, r.wmClass, &wmClass, nullptr)) {
            className = QString::fromLocal8Bit(wmClass.class_name);
            xcb_icccm_get_wm_class_reply_wipe(&wmClass);
        }

        // The title: the UTF-8 _NET_WM_NAME, else the older WM_NAME when it is Latin-1 or UTF-8 text
        // (compound text, the X11 encoding of mixed character sets, is not decoded).
        QString title;
        xcb_ewmh_get_utf8_strings_reply_t name;
        if (xcb_ewmh_get_wm_name_reply(ewmh, r.name, &name, nullptr)) {
            title = QString::fromUtf8(name.strings, name.strings_len);
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        }
        xcb_icccm_get_text_property_reply_t legacy;
        if (xcb_icccm_get_wm_name_reply(c, r.legacyName, &legacy, nullptr)) {
            if (title.isEmpty() && legacy.encoding == XCB_ATOM_STRING)
                title = QString::fromLatin1(legacy.name, legacy.name_len);
            else if (title.isEmpty() && legacy.encoding == ewmh->UTF8_STRING)
                title = QString::fromUtf8(legacy.name, legacy.name_len);
            xcb_icccm_get_text_property_reply_wipe(&legacy);
        }

        // Iconified windows and those on other workspaces are unmapped; some managers only mark them hidden.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || hidden || !geometry || !position)
            continue;

        WindowInfo info;
        info.ownerProcessIdentifier = pid;
        if (pid != 0 && m_ownerName)
            info.ownerName = m_ownerName(pid);
        if (info.ownerName.isEmpty())
            info.ownerName = className;
        info.title = title;
        info.layer = dock ? dockLayer : above ? aboveLayer : desktop ? desktopLayer : 0;
        // The whole window as it is seen: the client with its own border and the manager's frame around it.
        const int border = geometry->border_width;
        info.bounds = QRectF(position->dst_x - border - int(extents.left), position->dst_y - border - int(extents.top),
                             geometry->width + 2 * border + extents.left + extents.right,
                             geometry->height + 2 * border + extents.top + extents.bottom);
        windows << info;
    }
    return windows;
}

} // namespace platform
