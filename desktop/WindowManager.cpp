#include "desktop/WindowManager.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    return xcb_intern_atom(connection, true, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

// Tiling window managers announce their states without the above state.
bool windowManagerTiles()
{
    // The offscreen platform offers the interface without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const auto supportedCookie = internAtom(connection, "_NET_SUPPORTED");
    const auto aboveCookie = internAtom(connection, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t supported = atomOf(connection, supportedCookie);
    const xcb_atom_t above = atomOf(connection, aboveCookie);
    if (supported == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    // A window manager that announces nothing is not taken for a tiling one.
    if (!reply || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = atoms + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    return above == XCB_ATOM_NONE || std::find(atoms, end, above) == end;
}

} // namespace

bool windowSizeMustBeFixed()
{
    return onWayland() || windowManagerTiles();
}

bool windowSystemKeepsAbove()
{
    return !onWayland();
}

QMargins frameMargins(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
