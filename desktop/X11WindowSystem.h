#pragma once

#include "desktop/WindowSystem.h"

#include <vector>
#include <xcb/xcb.h>

// X11, where the program asks the window manager through the freedesktop
// window-manager standards (EWMH) as an application.
class X11WindowSystem : public WindowSystem
{
public:
    explicit X11WindowSystem(xcb_connection_t* connection) : connection_(connection) {}

    bool windowSizeMustBeFixed() const override;
    bool keepsAbove() const override { return true; }
    bool stretched(const QWindow* window) const override;
    void unstretch(QWindow* window) const override;
    bool statesStretchWithoutResize() const override { return false; }
    QMargins frameBeforeShowing(QWindow* window) const override;
    void fitToPainting(QWindow* window) const override;
    void endAtOnceWhereTeardownHangs(int) const override {}

private:
    // What the window manager announces it supports.
    std::vector<xcb_atom_t> announced() const;

    xcb_connection_t* connection_;
};
