/*
 * Wraps the XCB calls the X11 code needs: finding Qt's connection, interning atoms, reading
 * properties and sending requests to the window manager. Interning is split into a request and a
 * wait, so that many names can be asked before the first answer is awaited. Replies are owned by
 * Reply, which frees them, and a missing one becomes an empty value.
 */
#include "desktop/Xcb.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

namespace xcb {

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    // The length goes along, so the name needs no terminating zero; false has the server make an
    // atom that does not exist yet.
    return xcb_intern_atom(connection, false, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    // The root of the first screen the server lists.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_window_t nativeWindow(const QWindow* window)
{
    return static_cast<xcb_window_t>(window->winId());
}

void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data)
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::ranges::copy(data, message.data.data32);
    // Queued only: the caller flushes. The mask directs the event to clients that selected these
    // events on the root, as a window manager does.
    xcb_send_event(connection, false, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

std::vector<std::uint32_t> propertyValues(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, window, property, type, 0, 4096),
                               nullptr),
        &std::free);
    // An unset property is answered with type none, so it fails this test too.
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 of them make 4 values. They are copied before the reply is freed.
    return {values, values + xcb_get_property_value_length(reply.get()) / sizeof(std::uint32_t)};
}

std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property)
{
    return propertyValues(connection, window, property, XCB_ATOM_ATOM);
}

} // namespace xcb
