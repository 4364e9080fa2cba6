#include "controls/Form.h"

#include "controls/Click.h"
#include "desktop/DevicePixels.h"
#include "desktop/DialogStyle.h"
#include "desktop/OnScreen.h"
#include "desktop/ScreenCentre.h"
#include "desktop/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

TForm::TForm(QWidget* parent) : FontControl(parent)
{
    applyWindowFlags();
    trackClicks(this);
    // Back on screen when a monitor goes or shrinks; queued, as Qt moves its
    // windows to the monitors left after telling.
    connect(qApp, &QGuiApplication::screenRemoved, this, &TForm::keepOnScreenSoon);
    connect(qApp, &QGuiApplication::screenAdded, this, &TForm::watchScreen);
    for (QScreen* monitor : QGuiApplication::screens())
        watchScreen(monitor);
}

void TForm::watchScreen(QScreen* monitor)
{
    connect(monitor, &QScreen::geometryChanged, this, &TForm::keepOnScreenSoon);
}

void TForm::keepOnScreenSoon()
{
    QTimer::singleShot(0, this, &TForm::keepOnScreen);
}

void TForm::keepOnScreen()
{
    if (!isVisible())
        return;
    QList<QRect> monitors;
    for (const QScreen* monitor : QGuiApplication::screens())
        monitors.append(monitor->geometry());
    if (const std::optional<QPoint> place = placeBackOnScreen(frameGeometry(), monitors))
        move(*place);
}

Qt::WindowFlags TForm::windowFlagsForStyle() const
{
    Qt::WindowFlags flags = (dialogFrame_ ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimizeBox_);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizeBox_);
    // No hint where it would do nothing: the style is kept all the same.
    flags.setFlag(Qt::WindowStaysOnTopHint,
                  formStyle_ == TFormStyle::fsStayOnTop && WindowSystem::current().keepsAbove());
    return flags;
}

void TForm::applyWindowFlags()
{
    setWindowFlags(windowFlagsForStyle());
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == formStyle_)
        return;
    formStyle_ = style;
    // Where the window system cannot keep it above, nothing changes on screen.
    const Qt::WindowFlags flags = windowFlagsForStyle();
    if (flags == windowFlags())
        return;
    // QWidget::setWindowFlags would replace the native window, and the window
    // manager would place and state the new one anew. The living window is
    // told instead: on X11 Qt asks the window manager to change its states.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void TForm::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TForm::setMinimizeBox(bool on)
{
    minimizeBox_ = on;
    applyWindowFlags();
}

void TForm::setMaximizeBox(bool on)
{
    maximizeBox_ = on;
    applyWindowFlags();
}

void TForm::setDialogFrame(bool on)
{
    dialogFrame_ = on;
    applyWindowFlags();
}

void TForm::ShowModal()
{
    QEventLoop loop;
    modalLoop_ = &loop;
    setWindowModality(Qt::ApplicationModal);
    // Transient for the window it is opened from, the active one, else the
    // form showing beside it, so that the window manager keeps it in front of
    // that one, also of one that stays on top; set anew for each showing, as
    // the active window can differ.
    QWidget* active = QApplication::activeWindow();
    const QWidget* owner = active ? active : otherShownForm();
    styleDialog(this);
    create();
    windowHandle()->setTransientParent(owner && owner != this ? owner->windowHandle() : nullptr);
    bringToFront();
    loop.exec();
    modalLoop_ = nullptr;
}

void TForm::bringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm::centreOnScreen()
{
    // On the monitor of the form it is opened from, which holds that form's
    // centre; the form's own screen is the first monitor until it is placed.
    const TForm* owner = otherShownForm();
    const QScreen* monitor = owner ? owner->screen() : screen();
    const QMargins frame = marginsAtRatio(centringFrame_, 1, monitor->devicePixelRatio());
    // Placed by its client area: before the window is mapped Qt cannot tell a
    // frame position from a client one.
    setGeometry(
        QRect(centredClientPosition(centringSize_, frame, monitor->geometry()), centringSize_));
}

QMargins TForm::frameInDevicePixels() const
{
    // Asked of the window manager before the window is mapped; where it cannot
    // tell, the frame of a form already showing, drawn by the same window
    // manager, stands in for it.
    QWindow* window = windowHandle();
    const QMargins asked = WindowSystem::current().frameBeforeShowing(window);
    if (!asked.isNull())
        return asked;
    const TForm* other = otherShownForm();
    return other
               ? marginsAtRatio(other->windowHandle()->frameMargins(), other->devicePixelRatio(), 1)
               : QMargins();
}

bool TForm::onAnyScreen() const
{
    const QRect frame = frameGeometry();
    return std::ranges::any_of(QGuiApplication::screens(), [&](const QScreen* monitor) {
        return monitor->geometry().intersects(frame);
    });
}

const TForm* TForm::otherShownForm() const
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && qobject_cast<const TForm*>(window))
            return static_cast<const TForm*>(window);
    }
    return nullptr;
}

void TForm::showEvent(QShowEvent* event)
{
    // A fixed dialog border: the window manager offers no resizing. A tiling
    // window manager floats a window of fixed size instead of laying it out,
    // and a Wayland compositor resizes it at will otherwise; elsewhere the
    // sizing border stays and the size snaps back.
    if (dialogFrame_ || WindowSystem::current().windowSizeMustBeFixed())
        setFixedSize(size());
    fitSizeSteps();
    // On a monitor of another scale the steps and the painted size change.
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm::fitSizeSteps,
            Qt::UniqueConnection);
    // Centred on its first showing, and again when the monitor it was closed
    // on has gone: when no monitor shows any of it; otherwise where it was
    // closed.
    if (screenCenter_ && !event->spontaneous()) {
        const bool centre = !placed_ || !onAnyScreen();
        placed_ = true;
        placing_ = true;
        reopenAt_ = centre ? QRect() : geometry();
        if (centre) {
            // The size it shows with: while it moves to a monitor of another
            // scale Qt can report its size in the other monitor's pixels.
            centringSize_ = size();
            centringFrame_ = frameInDevicePixels();
            centreOnScreen();
        }
    }
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &TForm::fitToPainting);
}

void TForm::paintEvent(QPaintEvent* event)
{
    // Mapped now: placed again once this paint is done, as a move to a
    // monitor of another scale repaints the window, and a window manager can
    // take the place asked before mapping for its frame's (i3 does).
    if (placing_) {
        placing_ = false;
        QTimer::singleShot(0, this, [this] {
            // Closed meanwhile: it stays where it was closed.
            if (!isVisible())
                return;
            if (reopenAt_.isNull())
                centreOnScreen();
            else
                setGeometry(reopenAt_);
            // Qt states its own size again with a new place.
            fitToPainting();
        });
    }
    QWidget::paintEvent(event);
}

void TForm::fitSizeSteps()
{
    // The window manager's size steps count from a base that reaches the size
    // painting covers. The window's own ratio: the widget's is rounded.
    const qreal ratio = windowHandle()->devicePixelRatio();
    setBaseSize(baseSizeReaching(size(), ratio, paintedSize(size(), ratio)));
}

void TForm::fitToPainting()
{
    if (testAttribute(Qt::WA_WState_Created))
        WindowSystem::current().fitToPainting(windowHandle());
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (modalLoop_ && !event->spontaneous())
        modalLoop_->quit();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A stretch is undone once its size has come, and the window manager puts
    // back place and size together: a size set while stretched, or before the
    // stretched size has come, would make it forget the place.
    if (stretchedToUndo()) {
        undoStretch();
        return;
    }
    // Queued, so that a resize by the window manager finishes before a handler
    // puts the size back.
    if (resizePending_)
        return;
    resizePending_ = true;
    QTimer::singleShot(0, this, [this] {
        resizePending_ = false;
        if (stretchedToUndo()) {
            undoStretch();
            return;
        }
        emit Resize();
        fitToPainting();
    });
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The name under the window's icon while it is minimized.
    if (event->type() == QEvent::WindowTitleChange)
        setWindowIconText(windowTitle());
    // A Wayland compositor states a window of fixed size stretched without
    // resizing it; on X11 the stretched size comes, and is undone then.
    if (event->type() == QEvent::WindowStateChange &&
        WindowSystem::current().statesStretchWithoutResize() && stretchedToUndo())
        undoStretch();
    // A window manager may let the user minimize a modal form on its own; a
    // click on the window it blocks, or that window's activation, brings it back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        auto* modal = qobject_cast<TForm*>(QApplication::activeModalWidget());
        if (modal && modal != this)
            modal->bringToFront();
    }
}

void TForm::undoStretch()
{
    if (unstretchPending_)
        return;
    unstretchPending_ = true;
    QTimer::singleShot(0, this, [this] {
        unstretchPending_ = false;
        WindowSystem::current().unstretch(windowHandle());
    });
}

bool TForm::stretchedToUndo() const
{
    // Some window managers maximize on a title double click even without a
    // maximize box, and any may stretch a window on one axis or over the
    // whole screen when asked.
    return !maximizeBox_ && testAttribute(Qt::WA_WState_Created) &&
           WindowSystem::current().stretched(windowHandle());
}

void TForm::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept();
}
