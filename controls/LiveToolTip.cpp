#include "controls/LiveToolTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

TLiveToolTip::TLiveToolTip(QWidget* control, std::function<QString()> text)
    : QObject(control), text_(std::move(text))
{
    control->installEventFilter(this);
    following_.setInterval(1000);
    connect(&following_, &QTimer::timeout, this, &TLiveToolTip::follow);
}

void TLiveToolTip::install(QWidget* control, std::function<QString()> text)
{
    new TLiveToolTip(control, std::move(text));
    // A panel beside the user's work is seldom the active window.
    control->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}

bool TLiveToolTip::has(const QWidget* control)
{
    return of(control) != nullptr;
}

QString TLiveToolTip::textOf(const QWidget* control)
{
    const TLiveToolTip* tip = of(control);
    return tip ? tip->text_() : QString();
}

const TLiveToolTip* TLiveToolTip::of(const QWidget* control)
{
    return control->findChild<const TLiveToolTip*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TLiveToolTip::eventFilter(QObject*, QEvent* event)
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

void TLiveToolTip::show(const QString& text)
{
    shown_ = text;
    QToolTip::showText(at_, text, static_cast<QWidget*>(parent()));
}

void TLiveToolTip::follow()
{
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
