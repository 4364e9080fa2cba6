#pragma once

#include "controls/FaceColours.h"
#include "controls/FocusFrame.h"

#include <QPushButton>

// A push button; the form presses its default button on Enter.
class TButton
    : public FocusFramed<QPushButton, QStyle::SE_PushButtonFocusRect, QPalette::ButtonText>
{
    Q_OBJECT
    Q_PROPERTY(int fontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TButton(QWidget* parent = nullptr) : FocusFramed(parent) { pinFaceColours(this); }
};
