#include "desktop/WindowStretch.h"

#include "desktop/Xcb.h"

#include <QWindow>
#include <algorithm>
#include <array>

namespace {

constexpr Qt::WindowStates QtStretching = Qt::WindowMaximized | Qt::WindowFullScreen;

struct StretchAtoms
{
    xcb_atom_t state;
    // Paired as a message to the window manager carries them.
    std::array<std::array<xcb_atom_t, 2>, 2> stretching;
};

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

bool holds(const std::vector<xcb_atom_t>& states, xcb_atom_t atom)
{
    return atom != XCB_ATOM_NONE && std::ranges::find(states, atom) != states.end();
}

xcb_window_t nativeWindow(const QWindow* window)
{
    return static_cast<xcb_window_t>(window->winId());
}

} // namespace

bool windowStretched(const QWindow* window)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection)
        return (window->windowStates() & QtStretching) != 0;
    const StretchAtoms atoms = stretchAtoms(connection);
    const auto states = xcb::atomList(connection, nativeWindow(window), atoms.state);
    return std::ranges::any_of(atoms.stretching, [&](const auto& pair) {
        return holds(states, pair[0]) || holds(states, pair[1]);
    });
}

void unstretchWindow(QWindow* window)
{
    xcb_connection_t* connection = xcb::connection();
    if (!connection) {
        window->setWindowStates(window->windowStates() & ~QtStretching);
        return;
    }
    const StretchAtoms atoms = stretchAtoms(connection);
    const auto states = xcb::atomList(connection, nativeWindow(window), atoms.state);
    constexpr std::uint32_t Remove = 0;
    constexpr std::uint32_t FromApplication = 1;
    for (const auto& pair : atoms.stretching) {
        if (!holds(states, pair[0]) && !holds(states, pair[1]))
            continue;
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = nativeWindow(window);
        message.type = atoms.state;
        message.data.data32[0] = Remove;
        message.data.data32[1] = holds(states, pair[0]) ? pair[0] : xcb_atom_t{XCB_ATOM_NONE};
        message.data.data32[2] = holds(states, pair[1]) ? pair[1] : xcb_atom_t{XCB_ATOM_NONE};
        message.data.data32[3] = FromApplication;
        xcb_send_event(connection, false, xcb::rootWindow(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}
