/*
 * Saves a native X11 window's place, desktop and user-given states, and asks the window manager to
 * apply them to its replacement. The state must be read while the old window still exists and sent
 * once the new one is shown. Without an X connection the first function returns an empty state and
 * the second does nothing.
 */
#include "desktop/WindowRecreation.h"

#include "desktop/Xcb.h"

#include <QWindow>
#include <algorithm>
#include <array>

namespace {

constexpr std::array UserStateNames = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                       "_NET_WM_STATE_STICKY", "_NET_WM_STATE_BELOW"};

} // namespace

NativeWindowState nativeWindowState(const QWindow* window)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection || !window)
        return {};
    NativeWindowState state;
    const xcb_window_t native = xcb::nativeWindow(window);
    // Translating the window's own origin (0, 0) to root coordinates gives the client area's
    // corner without the frame. The reply is null if the request fails, and clientAt then stays
    // unset.
    const xcb::Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, native, xcb::rootWindow(connection), 0, 0),
            nullptr),
        &std::free);
    if (place)
        state.clientAt = QPoint(place->dst_x, place->dst_y);
    const auto states = xcb::atomList(connection, native, xcb::atom(connection, "_NET_WM_STATE"));
    for (const char* name : UserStateNames) {
        const xcb_atom_t userState = xcb::atom(connection, name);
        // A state nobody has interned yields XCB_ATOM_NONE, which must not be looked up or sent as
        // a state.
        if (userState != XCB_ATOM_NONE && std::ranges::find(states, userState) != states.end())
            state.userStates.push_back(userState);
    }
    const auto desktop = xcb::propertyValues(
        connection, native, xcb::atom(connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    if (!desktop.empty())
        state.desktop = desktop.front();
    return state;
}

void carryOverNativeWindowState(QWindow* window, const NativeWindowState& state, bool onTop)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return;
    const xcb_window_t native = xcb::nativeWindow(window);
    const auto send = [&](std::string_view type, const std::array<std::uint32_t, 5>& data) {
        xcb::sendToWindowManager(connection, native, type, data);
    };
    // Tests whether a desktop was read, not its value: desktop 0 is a valid one.
    if (state.desktop)
        send("_NET_WM_DESKTOP", {*state.desktop, xcb::FromApplication});
    const xcb_atom_t below = xcb::atom(connection, "_NET_WM_STATE_BELOW");
    constexpr std::uint32_t Add = 1;
    for (const xcb_atom_t userState : state.userStates) {
        if (!(onTop && userState == below))
            send("_NET_WM_STATE", {Add, userState, XCB_ATOM_NONE, xcb::FromApplication});
    }
    if (state.clientAt) {
        // Static gravity: the place given is the client area's, whatever the frame.
        constexpr std::uint32_t StaticGravity = 10;
        constexpr std::uint32_t GivesX = 1u << 8, GivesY = 1u << 9;
        // The first word is 10 + 256 + 512 + 4096 = 4874. Width and height are not flagged, so
        // their zeros are ignored. A negative coordinate keeps its bits through the cast.
        send("_NET_MOVERESIZE_WINDOW",
             {StaticGravity | GivesX | GivesY | xcb::FromApplication << 12,
              static_cast<std::uint32_t>(state.clientAt->x()),
              static_cast<std::uint32_t>(state.clientAt->y())});
    }
    // Sending an event just queues it; without the flush the last request could sit in the buffer.
    xcb_flush(connection);
}
