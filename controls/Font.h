#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// A control whose window description gives its font as a character height in
// pixels and a text colour. moc reads no templates: each control declares the
// two Q_PROPERTYs itself.
template <class Widget> class FontControl : public Widget
{
public:
    using Widget::Widget;

    int fontHeight() const { return this->font().pixelSize(); }
    void setFontHeight(int pixels)
    {
        QFont font = this->font();
        font.setPixelSize(pixels);
        this->setFont(font);
    }

    QColor fontColor() const { return this->palette().color(QPalette::WindowText); }
    // The colour of captions and texts; a check box keeps its mark in the
    // colour of its box, so that the mark shows on the white box whatever the
    // caption's colour.
    void setFontColor(const QColor& color)
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::ButtonText, color);
        this->setPalette(palette);
    }
};
