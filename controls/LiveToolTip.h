#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// A tooltip whose text is made only when it is asked for, by a hover or by a
// screen reader reading the control's description: a control that changes
// every second pays nothing for it.
class TLiveToolTip : public QObject
{
    Q_OBJECT

public:
    // Gives the control a tooltip made by `text`; the control owns it.
    static void install(QWidget* control, std::function<QString()> text);
    static bool has(const QWidget* control);
    // The control's tooltip as of now; empty for a control without one.
    static QString textOf(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLiveToolTip(QWidget* control, std::function<QString()> text);
    static const TLiveToolTip* of(const QWidget* control);

    std::function<QString()> text_;
};
