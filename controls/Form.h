#pragma once

#include "controls/Click.h"
#include "controls/Font.h"

#include <QEventLoop>
#include <QWidget>

enum class TFormStyle { fsNormal, fsStayOnTop };

// A top-level window built from a window description. Sizes are those of the
// client area; the window manager draws the frame.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    TFormStyle FormStyle() const { return formStyle_; }
    // Re-creates the native window when the style changes; position, size and
    // contents stay.
    void SetFormStyle(TFormStyle style);

    // Shows the form and dispatches messages until it is hidden again; other
    // windows of the application take no input meanwhile.
    void ShowModal();
    void Close() { close(); }

    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }

    // Frame of the window description.
    void setColor(const QColor& color);
    void setMinimizeBox(bool on);
    void setMaximizeBox(bool on);
    void setDialogFrame(bool on);
    void setFontHeight(int pixels) { SetFontHeight(this, pixels); }
    void setFontColor(const QColor& color) { SetFontColor(this, color); }
    // Centred on the screen the first time it is shown, by its outer size.
    void setScreenCenter(bool on) { screenCenter_ = on; }

signals:
    void Click();
    void Resize();
    void Closing();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ApplyWindowFlags();
    void CentreOnScreen();

    TFormStyle formStyle_ = TFormStyle::fsNormal;
    bool minimizeBox_ = true;
    bool maximizeBox_ = true;
    bool dialogFrame_ = false;
    bool resizePending_ = false;
    bool screenCenter_ = false;
    QEventLoop* modalLoop_ = nullptr;
    ClickTracker click_;
};
