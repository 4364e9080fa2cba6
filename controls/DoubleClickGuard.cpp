/*
 * Filters mouse events on their way to a QWindow, returning true for those it must not get. A left
 * press is compared with the remembered one, then replaces it, and swallowing_ carries the verdict
 * to the double click and release that follow. A swallowed press is remembered too, so the next
 * one in that window passes.
 */
#include "controls/DoubleClickGuard.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <cmath>

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Only a QWindow gets past here, which makes the cast below valid.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto& press = static_cast<const QMouseEvent&>(*event);
        if (press.button() != Qt::LeftButton)
            return false;
        auto* window = static_cast<QWindow*>(watched);
        // Must come before the fields below are overwritten: it reads the previous press from
        // them.
        swallowing_ = endsADoubleClickElsewhere(window, press);
        pressWindow_ = window;
        pressTime_ = press.timestamp();
        pressAt_ = press.globalPosition();
        return swallowing_;
    }
    case QEvent::MouseButtonDblClick:
        return swallowing_;
    case QEvent::MouseButtonRelease:
        if (!swallowing_ || static_cast<const QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        swallowing_ = false;
        return true;
    default:
        return false;
    }
}

bool DoubleClickGuard::endsADoubleClickElsewhere(const QWindow* window,
                                                 const QMouseEvent& press) const
{
    // Qt's own rule for a double click: soon enough after the first press, and
    // close enough to it.
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = press.globalPosition() - pressAt_;
    const qreal distance = hints->mouseDoubleClickDistance();
    // The pointer is null before the first press and once that window is destroyed; nothing is
    // swallowed then.
    return pressWindow_ && pressWindow_ != window &&
           press.timestamp() - pressTime_ < quint64(hints->mouseDoubleClickInterval()) &&
           std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
}
