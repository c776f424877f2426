/*
 * Runs real X programs and drives their windows through the window manager. Requests to it are
 * asynchronous, so the functions that change something send a message, flush it and then poll the
 * server with eventually() until the effect shows or the wait runs out. The polled conditions are
 * built from small queries, each a round trip that reports a failed reply as an empty or negative
 * result. A test usually starts a program, finds its window by process id, and passes that window
 * to the other calls.
 */
#include "support/X11TestPrograms.h"

#include "platform/X11Desktop.h"

#include "support/Eventually.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>

TestProgram::TestProgram(const QString& program, const QStringList& arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    // Blocks so that pid() is usable once the constructor returns; it is 0 when the program could
    // not be started.
    m_process.waitForStarted();
}

TestProgram::~TestProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        // Reaps the killed process, for at most five seconds, before QProcess itself is destroyed.
        m_process.waitForFinished(5000);
    }
}

bool TestProgram::waitForExit(std::chrono::milliseconds limit)
{
    return eventually([this] { return hasFinished(); }, limit);
}

namespace {

// Matches on the process id each client states in _NET_WM_PID; windows without that property are
// skipped. Gives XCB_NONE when the list cannot be read or nothing matches.
xcb_window_t clientOf(platform::X11Connection& x, qint64 pid)
{
    xcb_ewmh_connection_t* ewmh = x.ewmh();
    xcb_ewmh_get_windows_reply_t clients;
    if (!xcb_ewmh_get_client_list_reply(ewmh, xcb_ewmh_get_client_list(ewmh, x.screenNumber()), &clients, nullptr))
        return XCB_NONE;
    xcb_window_t found = XCB_NONE;
    for (uint32_t i = 0; i < clients.windows_len && found == XCB_NONE; ++i) {
        uint32_t owner = 0;
        if (xcb_ewmh_get_wm_pid_reply(ewmh, xcb_ewmh_get_wm_pid(ewmh, clients.windows[i]), &owner, nullptr)
            && owner == pid)
            found = clients.windows[i];
    }
    xcb_ewmh_get_windows_reply_wipe(&clients);
    return found;
}

bool isViewable(platform::X11Connection& x, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x.xcb(), xcb_get_window_attributes(x.xcb(), window), nullptr);
    // A window that no longer exists yields no attributes and so counts as not viewable.
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

// Whether `window` is the front one of the windows that the window manager keeps in the ordinary layer
// (not above the others, not a dock).
bool isFrontOrdinaryWindow(platform::X11Connection& x, xcb_window_t window)
{
    xcb_ewmh_connection_t* ewmh = x.ewmh();
    const std::vector<xcb_window_t> order = stackingOrder(x);
    // Walks from the top down and lets the first window that is neither a dock nor kept above
    // decide. With the stack A, B, dock, C from the bottom, C being kept above, C and the dock are
    // passed over and the answer is true only for B.
    for (auto w = order.rbegin(); w != order.rend(); ++w) {
        const std::vector<xcb_atom_t> states = windowStates(x, *w);
        bool dock = false;
        xcb_ewmh_get_atoms_reply_t types;
        if (xcb_ewmh_get_wm_window_type_reply(ewmh, xcb_ewmh_get_wm_window_type(ewmh, *w), &types, nullptr)) {
            dock = std::find(types.atoms, types.atoms + types.atoms_len, ewmh->_NET_WM_WINDOW_TYPE_DOCK)
                != types.atoms + types.atoms_len;
            xcb_ewmh_get_atoms_reply_wipe(&types);
        }
        if (!dock && std::find(states.begin(), states.end(), ewmh->_NET_WM_STATE_ABOVE) == states.end())
            return *w == window;
    }
    return false;
}

// Whether the window manager gives `window` the keyboard focus: unless its WM_HINTS say it takes no input.
bool takesFocus(platform::X11Connection& x, xcb_window_t window)
{
    xcb_icccm_wm_hints_t hints;
    if (!xcb_icccm_get_wm_hints_reply(x.xcb(), xcb_icccm_get_wm_hints(x.xcb(), window), &hints, nullptr))
        return true;
    // Only an input hint that is present and zero means no focus; missing hints, or hints without
    // the input flag, count as taking it.
    return !(hints.flags & XCB_ICCCM_WM_HINT_INPUT) || hints.input;
}

} // namespace

std::optional<xcb_window_t> waitForClientWindow(platform::X11Connection& x, qint64 pid, std::chrono::milliseconds limit)
{
    xcb_window_t window = XCB_NONE;
    if (!eventually(
            [&] {
                // Looked up afresh on each try, because the window may be listed late, and may be
                // listed before it is mapped.
                window = clientOf(x, pid);
                return window != XCB_NONE && isViewable(x, window);
            },
            limit))
        return std::nullopt;
    return window;
}

xcb_window_t activeWindow(platform::X11Connection& x)
{
    xcb_window_t active = XCB_NONE;
    if (!xcb_ewmh_get_active_window_reply(x.ewmh(), xcb_ewmh_get_active_window(x.ewmh(), x.screenNumber()), &active,
                                          nullptr))
        return XCB_NONE;
    return active;
}

bool activateWindow(platform::X11Connection& x, xcb_window_t window)
{
    // Source 2 ("other"): a pager, whose requests the window manager follows without judging focus stealing.
    xcb_ewmh_request_change_active_window(x.ewmh(), x.screenNumber(), window, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_NONE);
    xcb_flush(x.xcb());
    const bool focus = takesFocus(x, window);
    // A window that takes no focus never becomes the active one, so for it the stacking order
    // alone decides; waiting for both would run into the time limit.
    return eventually([&] { return (!focus || activeWindow(x) == window) && isFrontOrdinaryWindow(x, window); });
}

bool iconifyWindow(platform::X11Connection& x, xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = x.atom("WM_CHANGE_STATE");
    event.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    // Sent to the root window with the substructure masks, which is how ICCCM lets the window
    // manager receive a request about another client's window.
    xcb_send_event(x.xcb(), 0, x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(x.xcb());
    return eventually([&] { return !isViewable(x, window); });
}

std::vector<xcb_window_t> stackingOrder(platform::X11Connection& x)
{
    std::vector<xcb_window_t> order;
    xcb_ewmh_get_windows_reply_t stacking;
    if (xcb_ewmh_get_client_list_stacking_reply(x.ewmh(), xcb_ewmh_get_client_list_stacking(x.ewmh(), x.screenNumber()),
                                                &stacking, nullptr)) {
        order.assign(stacking.windows, stacking.windows + stacking.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&stacking);
    }
    return order;
}

bool isStackedAbove(platform::X11Connection& x, xcb_window_t upper, xcb_window_t lower)
{
    const std::vector<xcb_window_t> order = stackingOrder(x);
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    // Later in the list means higher: in 10, 20, 30 window 30 is above 10, since position 2 is
    // greater than 0. A window missing from the list gives false, as does comparing a window with
    // itself.
    return u != order.end() && l != order.end() && u > l;
}

std::vector<xcb_atom_t> windowStates(platform::X11Connection& x, xcb_window_t window)
{
    std::vector<xcb_atom_t> states;
    xcb_ewmh_get_atoms_reply_t reply;
    if (xcb_ewmh_get_wm_state_reply(x.ewmh(), xcb_ewmh_get_wm_state(x.ewmh(), window), &reply, nullptr)) {
        states.assign(reply.atoms, reply.atoms + reply.atoms_len);
        // The atoms belong to the reply, so they are copied out before it is released. A window
        // without the property gives an empty list.
        xcb_ewmh_get_atoms_reply_wipe(&reply);
    }
    return states;
}

QImage grabScreen(platform::X11Connection& x)
{
    return platform::grabX11Screen(x);
}
