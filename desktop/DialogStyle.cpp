#include "desktop/DialogStyle.h"

#include <QApplication>
#include <QEvent>
#include <QStyleFactory>
#include <QWidget>
#include <utility>

namespace {

QString& deferredStyle()
{
    static QString name;
    return name;
}

// A style may draw an active window's controls otherwise (Breeze its default
// button), but Qt repaints a window on activation only where its palette's
// active and inactive colours differ, and the dialogs' pinned ones do not.
class RepaintOnActivation : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange)
            static_cast<QWidget*>(watched)->update();
        return false;
    }
};

} // namespace

void deferDialogStyle(const QString& name)
{
    deferredStyle() = name;
}

void styleDialog(QWidget* window)
{
    static RepaintOnActivation repaint;
    window->installEventFilter(&repaint);
    const QString name = std::exchange(deferredStyle(), QString());
    // Not installed: the application's style stays.
    if (!name.isEmpty())
        if (QStyle* style = QStyleFactory::create(name))
            QApplication::setStyle(style);
}
