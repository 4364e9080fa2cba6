/*
 * Filters a control's mouse events and turns them into a clicked signal. A left press arms the
 * tracker, and the next left release fires or drops the click and disarms it either way.
 */
#include "controls/Click.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

ClickTracker::ClickTracker(QWidget* control) : QObject(control), control_(control)
{
    control->installEventFilter(this);
}

void ClickTracker::click()
{
    // A call made from code bypasses the input blocking of a modal window, so it is checked here.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == control_->window())
        emit clicked();
}

bool ClickTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        armed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt sends this event in place of the second press, so the release after it finds nothing
        // armed.
        armed_ = false;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton)
            return true;
        const QPoint at = release->position().toPoint();
        const bool clicked = armed_ && control_->rect().contains(at) && !control_->childAt(at);
        armed_ = false;
        if (clicked)
            emit this->clicked();
        return true;
    }
    default:
        return false;
    }
}
