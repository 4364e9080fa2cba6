#pragma once

#include <QLabel>

// A picture control; with AutoSize it takes the size of its picture.
class TImage : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    explicit TImage(QWidget* parent = nullptr);

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    void setPixmap(const QPixmap& picture);
    // The picture from a file, read in the format its name ends with; on a
    // denser screen, from the rendering prepared for it beside the file.
    void setPicture(const QString& path);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pictureFor(qreal ratio);

    bool autoSize_ = false;
    QString path_;
    QPixmap dense_; // for the ratio last drawn at, when that is not the picture's
};
