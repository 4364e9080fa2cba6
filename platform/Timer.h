/*
 * Declares a timer that emits Timer at every interval while enabled.
 */
#pragma once

#include <QObject>
#include <QTimer>

// An invisible timer control.
class TTimer : public QObject
{
    Q_OBJECT

public:
    explicit TTimer(QObject* parent = nullptr);

    void SetInterval(int milliseconds);
    // Enabling a running timer starts its interval over.
    void SetEnabled(bool on);

signals:
    void Timer();

private:
    QTimer timer_;
};
