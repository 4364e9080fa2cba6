/*
 * Makes a control's tooltip text through a callback and keeps a visible tip current. The event
 * filter catches the tooltip event, shows the text and starts the timer, whose ticks refresh, hide
 * or give up the tip. The text last shown is kept so that a tick can compare against it.
 */
#include "controls/LiveToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

LiveToolTip::LiveToolTip(QWidget* control, std::function<QString()> text)
    : QObject(control), text_(std::move(text))
{
    control->installEventFilter(this);
    following_.setInterval(1000);
    connect(&following_, &QTimer::timeout, this, &LiveToolTip::follow);
}

void LiveToolTip::install(QWidget* control, std::function<QString()> text)
{
    new LiveToolTip(control, std::move(text));
    // A panel beside the user's work is seldom the active window.
    control->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

bool LiveToolTip::has(const QWidget* control)
{
    return of(control) != nullptr;
}

QString LiveToolTip::textOf(const QWidget* control)
{
    const LiveToolTip* tip = of(control);
    return tip ? tip->text_() : QString();
}

const LiveToolTip* LiveToolTip::of(const QWidget* control)
{
    // Direct children only, or a container would report the tip of a control nested in it.
    return control->findChild<const LiveToolTip*>(QString(), Qt::FindDirectChildrenOnly);
}

bool LiveToolTip::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const QString text = text_();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        at_ = static_cast<QHelpEvent*>(event)->globalPos();
        show(text);
        following_.start();
    }
    return true;
}

void LiveToolTip::show(const QString& text)
{
    shown_ = text;
    QToolTip::showText(at_, text, static_cast<QWidget*>(parent()));
}

void LiveToolTip::follow()
{
    // Qt shows one tooltip per application, so a different text means that another tip has
    // replaced this one.
    if (!QToolTip::isVisible() || QToolTip::text() != shown_) {
        following_.stop();
        return;
    }
    const QString text = text_();
    if (text.isEmpty())
        QToolTip::hideText();
    else if (text != shown_)
        show(text);
}
