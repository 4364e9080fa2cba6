/*
 * Detects and undoes maximized and full-screen states. Both functions fetch the atoms, read the
 * window's _NET_WM_STATE list and compare the two; without an X connection they fall back on Qt's
 * own window states. Nothing is cached, so each call sees the states as they are at that moment.
 */
#include "desktop/WindowStretch.h"

#include "desktop/Xcb.h"

#include <QWindow>
#include <algorithm>
#include <array>

namespace {

constexpr Qt::WindowStates QtStretching = Qt::WindowMaximized | Qt::WindowFullScreen;

// The state property's atom, with the two maximize axes as one pair and full screen, padded with
// XCB_ATOM_NONE, as the other.
struct StretchAtoms
{
    xcb_atom_t state;
    // Paired as a message to the window manager carries them.
    std::array<std::array<xcb_atom_t, 2>, 2> stretching;
};

// All four requests are sent before the first reply is awaited, so the lookup costs about one
// round trip.
StretchAtoms stretchAtoms(xcb_connection_t* connection)
{
    const auto state = xcb::internAtom(connection, "_NET_WM_STATE");
    const auto vertical = xcb::internAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const auto horizontal = xcb::internAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    const auto fullScreen = xcb::internAtom(connection, "_NET_WM_STATE_FULLSCREEN");
    return {xcb::atomOf(connection, state),
            {{{xcb::atomOf(connection, vertical), xcb::atomOf(connection, horizontal)},
              {xcb::atomOf(connection, fullScreen), xcb_atom_t{XCB_ATOM_NONE}}}}};
}

// Rejecting XCB_ATOM_NONE keeps the padding and atoms that do not exist from ever matching.
bool holds(const std::vector<xcb_atom_t>& states, xcb_atom_t atom)
{
    return atom != XCB_ATOM_NONE && std::ranges::find(states, atom) != states.end();
}

} // namespace

bool windowStretched(const QWindow* window)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return (window->windowStates() & QtStretching) != 0;
    const StretchAtoms atoms = stretchAtoms(connection);
    const auto states = xcb::atomList(connection, xcb::nativeWindow(window), atoms.state);
    // One held atom is enough, so a window maximized on a single axis counts as stretched.
    return std::ranges::any_of(atoms.stretching, [&](const auto& pair) {
        return holds(states, pair[0]) || holds(states, pair[1]);
    });
}

void unstretchWindow(QWindow* window)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection) {
        // Clears just the two stretching flags; others, such as minimized, stay set.
        window->setWindowStates(window->windowStates() & ~QtStretching);
        return;
    }
    const StretchAtoms atoms = stretchAtoms(connection);
    const auto states = xcb::atomList(connection, xcb::nativeWindow(window), atoms.state);
    constexpr std::uint32_t Remove = 0;
    for (const auto& pair : atoms.stretching) {
        if (!holds(states, pair[0]) && !holds(states, pair[1]))
            continue;
        // One message can carry two states, so both axes are released together. A window maximized
        // only vertically sends {0, vertical atom, XCB_ATOM_NONE, 1, 0}.
        xcb::sendToWindowManager(connection, xcb::nativeWindow(window), "_NET_WM_STATE",
                                 {Remove,
                                  holds(states, pair[0]) ? pair[0] : xcb_atom_t{XCB_ATOM_NONE},
                                  holds(states, pair[1]) ? pair[1] : xcb_atom_t{XCB_ATOM_NONE},
                                  xcb::FromApplication, 0});
    }
    xcb_flush(connection);
}
