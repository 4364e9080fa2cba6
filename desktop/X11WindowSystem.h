#pragma once

#include "desktop/WindowSystem.h"

#include <array>
#include <vector>
#include <xcb/xcb.h>

// X11, where the program asks the window manager through the freedesktop
// window-manager standards (EWMH) as an application.
class X11WindowSystem : public WindowSystem
{
public:
    explicit X11WindowSystem(xcb_connection_t* connection);

    bool windowSizeMustBeFixed() const override;
    bool keepsAbove() const override { return true; }
    bool stretched(const QWindow* window) const override;
    void unstretch(QWindow* window) const override;
    bool statesStretchWithoutResize() const override { return false; }
    QMargins frameBeforeShowing(QWindow* window) const override;
    void fitToPainting(QWindow* window) const override;
    void endAtOnceWhereTeardownHangs(int) const override {}

private:
    // The atoms its requests name, interned once.
    struct Atoms
    {
        xcb_atom_t supported;
        xcb_atom_t state;
        xcb_atom_t above;
        // Paired as a message to the window manager carries them.
        std::array<std::array<xcb_atom_t, 2>, 2> stretching;
        xcb_atom_t requestFrameExtents;
        xcb_atom_t frameExtents;
    };
    static Atoms internAtoms(xcb_connection_t* connection);

    // What the window manager announces it supports.
    std::vector<xcb_atom_t> announced() const;

    xcb_connection_t* connection_;
    Atoms atoms_;
};
