#include "controls/Form.h"

#include "controls/Click.h"
#include "controls/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TForm::TForm(QWidget* parent) : FontControl(parent)
{
    applyWindowFlags();
    TrackClicks(this);
}

void TForm::applyWindowFlags()
{
    Qt::WindowFlags flags = (dialogFrame_ ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimizeBox_);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizeBox_);
    flags.setFlag(Qt::WindowStaysOnTopHint, formStyle_ == TFormStyle::fsStayOnTop);
    setWindowFlags(flags);
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == formStyle_)
        return;
    formStyle_ = style;
    const bool showing = isVisible();
    const QPoint position = pos();
    // Qt hides the window and discards its native window when the flags change.
    applyWindowFlags();
    if (showing) {
        move(position);
        show();
    }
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
    show();
    raise();
    activateWindow();
    loop.exec();
    modalLoop_ = nullptr;
}

void TForm::centreOnScreen()
{
    const QSize frame = frameOfOtherForm();
    const QRect screen = this->screen()->geometry();
    const QSize outer = size() + frame;
    move(screen.x() + std::max(0, (screen.width() - outer.width()) / 2),
         screen.y() + std::max(0, (screen.height() - outer.height()) / 2));
}

QSize TForm::frameOfOtherForm() const
{
    // The frame is not known before the window is mapped; that of a form
    // already showing, drawn by the same window manager, stands in for it.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && qobject_cast<const TForm*>(window))
            return window->frameGeometry().size() - window->size();
    }
    return {};
}

void TForm::showEvent(QShowEvent* event)
{
    // A fixed dialog border: the window manager offers no resizing. A tiling
    // window manager floats a window of fixed size instead of laying it out;
    // elsewhere the sizing border stays and the size snaps back.
    if (dialogFrame_ || WindowManagerTiles())
        setFixedSize(size());
    if (screenCenter_ && !event->spontaneous()) {
        screenCenter_ = false;
        centreOnScreen();
    }
    QWidget::showEvent(event);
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
    // Queued, so that a resize by the window manager finishes before a handler
    // puts the size back.
    if (resizePending_)
        return;
    resizePending_ = true;
    QTimer::singleShot(0, this, [this] {
        resizePending_ = false;
        emit Resize();
    });
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Some window managers maximize on a title double click even without a
    // maximize box.
    if (event->type() == QEvent::WindowStateChange && !maximizeBox_ &&
        windowState().testFlag(Qt::WindowMaximized)) {
        QTimer::singleShot(0, this,
                           [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
    }
}

void TForm::closeEvent(QCloseEvent* event)
{
    emit Closing();
    event->accept();
}
