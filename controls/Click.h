#pragma once

#include <QObject>

class QWidget;

// Turns a control's mouse input into clicks: a click is a left press and a
// release inside the same control, outside its children; the press that makes
// a double click starts none. The control sees none of these mouse events itself.
class ClickTracker : public QObject
{
    Q_OBJECT

public:
    explicit ClickTracker(QWidget* control);

    // A click that comes from elsewhere than the mouse (an assistive tool):
    // like the mouse's, it goes nowhere while a modal window blocks the control.
    void click();

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* control_;
    bool armed_ = false;
};

// Emits the control's Click event for each click on it.
template <class Control> void trackClicks(Control* control)
{
    QObject::connect(new ClickTracker(control), &ClickTracker::clicked, control, &Control::Click);
}
