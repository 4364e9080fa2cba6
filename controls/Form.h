#pragma once

#include "controls/Font.h"

#include <QEventLoop>
#include <QScreen>
#include <QWidget>

enum class TFormStyle { fsNormal, fsStayOnTop };

// A top-level window built from a window description. Sizes are those of the
// client area; the window manager draws the frame.
class TForm : public FontControl<QWidget>
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(bool minimizeBox READ minimizeBox WRITE setMinimizeBox)
    Q_PROPERTY(bool maximizeBox READ maximizeBox WRITE setMaximizeBox)
    Q_PROPERTY(bool dialogFrame READ dialogFrame WRITE setDialogFrame)
    Q_PROPERTY(bool screenCenter READ screenCenter WRITE setScreenCenter)
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TForm(QWidget* parent = nullptr);

    TFormStyle FormStyle() const { return formStyle_; }
    // Changes the style of the living window: its native window, place, size,
    // contents and the states the window manager gave it stay.
    void SetFormStyle(TFormStyle style);

    // Shows the form and dispatches messages until it is hidden again; other
    // windows of the application take no input meanwhile. A loop of its own,
    // not QDialog's: the panel shares this base, and QDialog would close on
    // Escape and place its first showing over its owner.
    void ShowModal();
    void Close() { close(); }

    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }

    // Frame of the window description.
    QColor color() const { return palette().color(QPalette::Window); }
    void setColor(const QColor& color);
    bool minimizeBox() const { return minimizeBox_; }
    void setMinimizeBox(bool on);
    bool maximizeBox() const { return maximizeBox_; }
    void setMaximizeBox(bool on);
    bool dialogFrame() const { return dialogFrame_; }
    void setDialogFrame(bool on);
    // Centred on the monitor of the form it is opened from the first time it is
    // shown, by its outer size; later where it was closed, while that monitor is there.
    bool screenCenter() const { return screenCenter_; }
    void setScreenCenter(bool on) { screenCenter_ = on; }

signals:
    void Click();
    void Resize();
    void Closing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Qt::WindowFlags windowFlagsForStyle() const;
    void applyWindowFlags();
    void bringToFront();
    bool stretchedToUndo() const;
    void undoStretch();
    void watchScreen(QScreen* monitor);
    void keepOnScreenSoon();
    void keepOnScreen();
    void centreOnScreen();
    QMargins frameInDevicePixels() const;
    void fitSizeSteps();
    void fitToPainting();
    bool onAnyScreen() const;
    const TForm* otherShownForm() const;

    TFormStyle formStyle_ = TFormStyle::fsNormal;
    bool minimizeBox_ = true;
    bool maximizeBox_ = true;
    bool dialogFrame_ = false;
    bool resizePending_ = false;
    bool unstretchPending_ = false;
    bool screenCenter_ = false;
    bool placed_ = false;
    bool placing_ = false;
    QRect reopenAt_;
    QSize centringSize_;
    QMargins centringFrame_;
    QEventLoop* modalLoop_ = nullptr;
};
