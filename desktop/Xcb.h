#pragma once

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

// What the desktop layer's X11 code shares; not seen outside it.
namespace xcb {

template <typename Value> using Reply = std::unique_ptr<Value, decltype(&std::free)>;

// The application's X connection; null off X11 (the offscreen platform offers
// the interface without one).
xcb_connection_t* connection();

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name);
// The atom asked for; XCB_ATOM_NONE when no client has named it yet.
xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie);

xcb_window_t rootWindow(xcb_connection_t* connection);

// The atoms of a property of type ATOM; empty when it is unset.
std::vector<xcb_atom_t> atomList(xcb_connection_t* connection, xcb_window_t window,
                                 xcb_atom_t property);

} // namespace xcb
