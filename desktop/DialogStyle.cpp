#include "desktop/DialogStyle.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QWidget>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool& plasmaStyleDeferred()
{
    static bool deferred = false;
    return deferred;
}

// As Plasma's theme reads it: the user's settings first, then the system's.
QString plasmaStyleName()
{
    for (const QString& path :
         QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, u"kdeglobals"_s)) {
        const QString name =
            QSettings(path, QSettings::IniFormat).value("KDE/widgetStyle"_L1).toString();
        if (!name.isEmpty())
            return name;
    }
    return u"Breeze"_s;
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

void deferPlasmaStyle(bool deferred)
{
    plasmaStyleDeferred() = deferred;
}

void styleDialog(QWidget* window)
{
    static RepaintOnActivation repaint;
    window->installEventFilter(&repaint);
    // Not installed: the application's style stays.
    if (std::exchange(plasmaStyleDeferred(), false))
        if (QStyle* style = QStyleFactory::create(plasmaStyleName()))
            QApplication::setStyle(style);
}
