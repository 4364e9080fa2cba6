#pragma once

#include "controls/Form.h"
#include "controls/Timer.h"
#include "settings/IniFile.h"
#include "system/HeapInfo.h"
#include "ui_Unit1.h"

#include <cstdint>
#include <memory>

// The badge panel: picture, time of day and free-resource meter.
// Controls and handlers are public, as a window description publishes them.
class TForm1 : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    void FormCreate();
    void FormResize();
    void FormClose();
    void Image1Click();
    void Image1DblClick();
    void Timer1Timer();

    TTimer* Timer1;
};

extern TForm1* Form1;

// The options dialog, which the program entry makes (options_dialog/Unit2.h).
// That unit builds on this one: the panel knows the dialog as the form it shows.
extern TForm* Form2;

extern std::int16_t FixedWidth;
extern std::int16_t FixedHeight;

// The free system resources, as the latest tick found them.
extern SYSHEAPINFO HeapInfo;
extern std::uint16_t FreeResources;

// The settings file, open from the panel's creation to its close.
extern std::unique_ptr<TIniFile> IniFile;
