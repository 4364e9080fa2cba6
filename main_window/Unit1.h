#pragma once

#include "platform/Form.h"
#include "platform/Timer.h"
#include "ui_Unit1.h"

#include <cstdint>

// The badge panel: picture, time of day and free-resource meter.
class TForm1 : public TForm, private Ui::TForm1
{
    Q_OBJECT
    friend class TestMainWindow;

public:
    explicit TForm1(QWidget* parent = nullptr);

private:
    void FormCreate();
    void FormResize();
    void FormClose();
    void Image1Click();
    void Image1DblClick();
    void Timer1Timer();

    TTimer* Timer1;
};

extern TForm1* Form1;

extern std::int16_t FixedWidth;
extern std::int16_t FixedHeight;
