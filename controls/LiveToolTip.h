#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>

class QWidget;

// A tooltip whose text is made only when it is asked for, by a hover or by a
// screen reader reading the control's description: a control that changes
// every second pays nothing for it. A tip that stays up follows its text once
// a second (a date across midnight, the memory figures).
class LiveToolTip : public QObject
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
    LiveToolTip(QWidget* control, std::function<QString()> text);
    static const LiveToolTip* of(const QWidget* control);
    void show(const QString& text);
    void follow();

    std::function<QString()> text_;
    QTimer following_;
    QPoint at_;
    QString shown_;
};
