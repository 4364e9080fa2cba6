/*
 * Notes what a message box shows and dismisses it, through an event filter on qApp, so the
 * application object must exist first.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Records every error box that opens and closes it with its OK button.
class BoxWatcher : public QObject
{
public:
    BoxWatcher() { qApp->installEventFilter(this); }

    QStringList texts;
    // Of the latest box:
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    qsizetype buttons = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            texts.append(box->text());
            title = box->windowTitle();
            icon = box->icon();
            format = box->textFormat();
            buttons = box->buttons().size();
            // The box is still being shown here, so the click waits for the event loop. With the
            // box as context, the timer is dropped if the box goes first.
            QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }
};
