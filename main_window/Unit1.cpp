#include "main_window/Unit1.h"

#include "platform/EventBinding.h"

TForm1* Form1 = nullptr;

std::int16_t FixedWidth = 0;
std::int16_t FixedHeight = 0;

TForm1::TForm1(QWidget* parent) : TForm(parent), Timer1(new TTimer(this))
{
    setupUi(this);
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);

    Bind(Image1, &TImage::Click, this, &TForm1::Image1Click);
    Bind(Timer1, &TTimer::Timer, this, &TForm1::Timer1Timer);
    Bind(this, &TForm::Resize, this, &TForm1::FormResize);
    Bind(this, &TForm::Click, this, &TForm1::Image1DblClick);
    Bind(this, &TForm::Closing, this, &TForm1::FormClose);
    FormCreate();
}

void TForm1::FormCreate()
{
    FixedHeight = static_cast<std::int16_t>(Form1->height());
    FixedWidth = static_cast<std::int16_t>(Form1->width());
}

void TForm1::FormResize()
{
    SetWidth(FixedWidth);
    SetHeight(FixedHeight);
}

void TForm1::FormClose() {}

void TForm1::Image1Click() {}

void TForm1::Image1DblClick() {}

void TForm1::Timer1Timer() {}
