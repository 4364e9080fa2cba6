#pragma once

#include "desktop/WindowSystem.h"

// A window system that only Qt's own window interface reaches: Wayland, and
// the offscreen platform of the tests.
class QtWindowSystem : public WindowSystem
{
public:
    explicit QtWindowSystem(bool wayland) : wayland_(wayland) {}

    bool windowSizeMustBeFixed() const override { return wayland_; }
    bool keepsAbove() const override { return !wayland_; }
    bool stretched(const QWindow* window) const override;
    void unstretch(QWindow* window) const override;
    bool statesStretchWithoutResize() const override { return wayland_; }
    QMargins frameBeforeShowing(QWindow*) const override { return {}; }
    void fitToPainting(QWindow*) const override {}
    void endAtOnceWhereTeardownHangs(int status) const override;

private:
    bool wayland_;
};
