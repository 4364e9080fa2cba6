#pragma once

#include <QMargins>

class QWindow;

// What differs between the window systems Qt's platforms talk to: X11, where
// the program asks the window manager through the freedesktop standards
// (EWMH), and the others (Wayland, and the offscreen platform of the tests),
// which only Qt's own window interface reaches. The one for the platform Qt
// runs on is chosen once, when first asked for, after the application object
// exists; no other code asks which platform runs.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    static const WindowSystem& current();

    // Whether a window keeps the size the program puts back only when it is
    // fixed (minimum = maximum): tiling window managers (sway, i3, dwm) lay out
    // every other window, and a Wayland client cannot size its window against
    // the compositor.
    virtual bool windowSizeMustBeFixed() const = 0;

    // Whether the window system can be asked to keep a window above the
    // others: the standard Wayland shell has no such request.
    virtual bool keepsAbove() const = 0;

    // Whether the window is maximized on one axis or both, or full screen: a
    // window manager stretches a window so on a request from the user or a
    // pager. Qt tells a maximize only of both axes.
    virtual bool stretched(const QWindow* window) const = 0;
    // Asks for those states to be taken back; the window manager puts back the
    // place and size the window had before.
    virtual void unstretch(QWindow* window) const = 0;
    // Whether a stretch is stated without a resize (a Wayland compositor does
    // so to a window of fixed size), so that it is undone when stated.
    virtual bool statesStretchWithoutResize() const = 0;

    // The frame the window manager will draw round a window not yet shown,
    // asked before it is mapped; empty where none is known then.
    virtual QMargins frameBeforeShowing(QWindow* window) const = 0;

    // Where Qt paints fewer device pixels of the window than its native window
    // has (see DevicePixels.h), asks for the native window painting covers; a
    // window of fixed size is fixed at that size.
    virtual void fitToPainting(QWindow* window) const = 0;

    // Ends the process at once with `status` where tearing Qt's platform down
    // can hang, and returns elsewhere, so that the caller ends as usual. Qt's
    // Wayland platform can deadlock at exit joining its event threads, one of
    // them left waiting on a read another prepared; once the windows are gone
    // the process has nothing left to tear down that the system does not.
    virtual void endAtOnceWhereTeardownHangs(int status) const = 0;
};
