/*
 * Learns a window's state from X properties and changes it with client messages to the root window
 * or direct requests to the server, through the helpers in xcb. The atoms are interned at
 * construction, and the methods then work from them and the connection, which is kept but not
 * closed here. A read waits for the server's answer, while a request is only queued, so each
 * method that sends one flushes afterwards. Failed reads come back as empty lists, which the
 * methods take as "not stated".
 */
#include "desktop/X11WindowSystem.h"

#include "desktop/DevicePixels.h"
#include "desktop/Xcb.h"

#include <QDeadlineTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace {

// The none atom is never found: it fills the empty slot beside full screen and stands for an atom
// the server did not give, so it must not match a zero in a list.
bool holds(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom)
{
    return atom != XCB_ATOM_NONE && std::ranges::find(atoms, atom) != atoms.end();
}

// A window manager that announces it answers within this time, or not at all.
constexpr std::chrono::milliseconds FrameAnswerTime{1000};

} // namespace

X11WindowSystem::X11WindowSystem(xcb_connection_t* connection)
    : connection_(connection), atoms_(internAtoms(connection))
{
}

X11WindowSystem::Atoms X11WindowSystem::internAtoms(xcb_connection_t* connection)
{
    // The bindings take the atoms by position, so their order must stay that of the names below.
    const auto [supported, state, above, vertical, horizontal, fullScreen, requestFrameExtents,
                frameExtents] =
        xcb::internAtoms(
            connection,
            std::to_array<std::string_view>(
                {"_NET_SUPPORTED", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE",
                 "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                 "_NET_WM_STATE_FULLSCREEN", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"}));
    return {supported,
            state,
            above,
            {{{vertical, horizontal}, {fullScreen, XCB_ATOM_NONE}}},
            requestFrameExtents,
            frameExtents};
}

// Read from the root window at each call rather than kept, so a window manager started later is
// seen.
std::vector<xcb_atom_t> X11WindowSystem::announced() const
{
    return xcb::atomList(connection_, xcb::rootWindow(connection_), atoms_.supported);
}

bool X11WindowSystem::windowSizeMustBeFixed() const
{
    // Tiling window managers announce their states without the above state; one
    // that announces nothing is not taken for a tiling one.
    const auto atoms = announced();
    return !atoms.empty() && !holds(atoms, atoms_.above);
}

bool X11WindowSystem::stretched(const QWindow* window) const
{
    const auto states = xcb::atomList(connection_, xcb::nativeWindow(window), atoms_.state);
    // One state is enough: a window maximized only vertically holds pair[0] of the first pair and
    // counts as stretched.
    return std::ranges::any_of(atoms_.stretching, [&](const auto& pair) {
        return holds(states, pair[0]) || holds(states, pair[1]);
    });
}

void X11WindowSystem::unstretch(QWindow* window) const
{
    const xcb_window_t native = xcb::nativeWindow(window);
    const auto states = xcb::atomList(connection_, native, atoms_.state);
    constexpr std::uint32_t Remove = 0;
    for (const auto& pair : atoms_.stretching) {
        if (!holds(states, pair[0]) && !holds(states, pair[1]))
            continue;
        // One message carries two states at most, hence one for each pair. A window maximized only
        // vertically gets {0, vertical, 0, 1, 0}; the full-screen pair is skipped.
        xcb::sendToWindowManager(connection_, native, atoms_.state,
                                 {Remove,
                                  holds(states, pair[0]) ? pair[0] : xcb_atom_t{XCB_ATOM_NONE},
                                  holds(states, pair[1]) ? pair[1] : xcb_atom_t{XCB_ATOM_NONE},
                                  xcb::FromApplication, 0});
    }
    xcb_flush(connection_);
}

QMargins X11WindowSystem::frameBeforeShowing(QWindow* window) const
{
    // Asked of the window manager, which answers in the window's frame
    // extents; the frame Qt reports before then is that of a frame window
    // still being made.
    if (!holds(announced(), atoms_.requestFrameExtents))
        return {};
    const xcb_window_t native = xcb::nativeWindow(window);
    xcb::sendToWindowManager(connection_, native, atoms_.requestFrameExtents, {});
    xcb_flush(connection_);
    const QDeadlineTimer deadline(FrameAnswerTime);
    // Polls the property and blocks the caller meanwhile, for about a second at most. It is read
    // before the deadline is checked, so an answer that came during the last sleep still counts.
    for (;;) {
        // Left, right, top, bottom.
        const auto frame =
            xcb::propertyValues(connection_, native, atoms_.frameExtents, XCB_ATOM_CARDINAL);
        // QMargins takes left, top, right, bottom, so the middle two swap: 2, 3, 24, 4 becomes
        // QMargins(2, 24, 3, 4).
        if (frame.size() == 4)
            return {int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3])};
        if (deadline.hasExpired())
            return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void X11WindowSystem::fitToPainting(QWindow* window) const
{
    const qreal ratio = window->devicePixelRatio();
    // Rounded to whole pixels on each axis: 101 at a ratio of 1.5 gives 152.
    const QSize made = window->size() * ratio;
    const QSize painted = paintedSize(window->size(), ratio);
    if (painted == made)
        return;
    // Only the window Qt made for this size: another size is on its way.
    const xcb_window_t native = xcb::nativeWindow(window);
    const xcb::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, native), nullptr),
        &std::free);
    if (!geometry || QSize(geometry->width, geometry->height) != made)
        return;
    // A window of fixed size: its hints, as Qt set them, say the painted size instead.
    std::vector<std::uint32_t> hints =
        xcb::propertyValues(connection_, native, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    constexpr std::uint32_t MinimumSize = 1u << 4, MaximumSize = 1u << 5;
    constexpr std::size_t Flags = 0, MinimumWidth = 5, MinimumHeight = 6, MaximumWidth = 7,
                          MaximumHeight = 8, Fields = 18;
    // The length is checked first, as an unreadable property gives an empty list. Only a minimum
    // and maximum that both equal the made size mark a fixed window; the hints of others stay as
    // they are.
    if (hints.size() >= Fields && (hints[Flags] & MinimumSize) && (hints[Flags] & MaximumSize) &&
        QSize(int(hints[MinimumWidth]), int(hints[MinimumHeight])) == made &&
        QSize(int(hints[MaximumWidth]), int(hints[MaximumHeight])) == made) {
        hints[MinimumWidth] = hints[MaximumWidth] = std::uint32_t(painted.width());
        hints[MinimumHeight] = hints[MaximumHeight] = std::uint32_t(painted.height());
        // Sent ahead of the resize, so that the window manager does not hold the window to the old
        // fixed size. The whole property is replaced, with the other fields as they were read.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, native, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, std::uint32_t(hints.size()), hints.data());
    }
    // Width comes before height, as the server reads the values in the order of the mask's bits.
    const std::array<std::uint32_t, 2> size = {std::uint32_t(painted.width()),
                                               std::uint32_t(painted.height())};
    xcb_configure_window(connection_, native, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size.data());
    xcb_flush(connection_);
}
