#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

class QWindow;

// What the desktop layer's X11 code shares; not seen outside it.
namespace xcb {

template <typename Value> using Reply = std::unique_ptr<Value, decltype(&std::free)>;

// The application's X connection; null off X11 (the offscreen platform offers
// the interface without one).
xcb_connection_t* connection();

// Made where no client has named it yet: an atom lasts as long as the server,
// so it can be kept.
xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name);
// The atom asked for; XCB_ATOM_NONE when the server did not answer.
xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie);

// The atoms of all the names, asked together: one round trip.
template <std::size_t Count>
std::array<xcb_atom_t, Count> internAtoms(xcb_connection_t* connection,
                                          const std::array<std::string_view, Count>& names)
{
    std::array<xcb_intern_atom_cookie_t, Count> cookies{};
    for (std::size_t at = 0; at < Count; ++at)
        cookies[at] = internAtom(connection, names[at]);
    std::array<xcb_atom_t, Count> atoms{};
    for (std::size_t at = 0; at < Count; ++at)
        atoms[at] = atomOf(connection, cookies[at]);
    return atoms;
}

xcb_window_t rootWindow(xcb_connection_t* connection);

// The native window of a Qt window; QWindow::winId() makes it if need be.
xcb_window_t nativeWindow(const QWindow* window);

// The source a request names: an application, not a pager.
constexpr std::uint32_t FromApplication = 1;

// A request about `window` to the window manager, as the freedesktop window-manager
// standards (EWMH) have clients send it: a client message to the root window.
void sendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data);

// The 32-bit values of a property of `type`; empty when it is unset or of
// another type.
std::vector<std::uint32_t> propertyValues(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type);

// The atoms of a property of type ATOM; empty when it is unset.
std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property);

} // namespace xcb
