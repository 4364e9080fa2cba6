/*
 * Runs the panel: FormCreate sets the window style from the settings, a one-second timer refreshes
 * the time and the resource meter, and a click on the picture plays a random entry of sounds.lst.
 * Form1 must be set before FormCreate, which works through that pointer and opens IniFile for the
 * options dialog as well.
 */
#include "main_window/Unit1.h"

#include "controls/EventBinding.h"
#include "controls/LiveToolTip.h"
#include "files/StringList.h"
#include "system/Calendar.h"
#include "system/MMSystem.h"
#include "system/MemoryText.h"
#include "system/ModuleFileName.h"
#include "system/Random.h"
#include "system/TimeFormat.h"

TForm1* Form1 = nullptr;
TForm* Form2 = nullptr;

std::int16_t FixedWidth = 0;
std::int16_t FixedHeight = 0;

SYSHEAPINFO HeapInfo = {};
std::uint16_t FreeResources = 0;

std::unique_ptr<TIniFile> IniFile;

TForm1::TForm1(QWidget* parent) : TForm(parent), Timer1(new TTimer(this))
{
    setupUi(this);
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);

    bindHandler(Image1, &TImage::Click, this, &TForm1::Image1Click);
    bindHandler(Timer1, &TTimer::Timer, this, &TForm1::Timer1Timer);
    bindHandler(this, &TForm::Resize, this, &TForm1::FormResize);
    // The picture keeps its mouse events to itself, so this click comes from elsewhere on the
    // form; it opens the dialog.
    bindHandler(this, &TForm::Click, this, &TForm1::Image1DblClick);
    bindHandler(this, &TForm::Closing, this, &TForm1::FormClose);
    LiveToolTip::install(Label1, todayText);
    LiveToolTip::install(Gauge1, memoryAmountsText);
}

void TForm1::FormCreate()
{
    FixedHeight = static_cast<std::int16_t>(Form1->height());
    FixedWidth = static_cast<std::int16_t>(Form1->width());

    Randomize();

    IniFile = std::make_unique<TIniFile>(QStringLiteral("ORBIPHON.INI"));
    const bool stayOnTop = IniFile->ReadBool("Options", "StayOnTop", false);
    Form1->SetFormStyle(stayOnTop ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
}

void TForm1::FormResize()
{
    // Undoes a resize by going back to the size FormCreate recorded.
    SetWidth(FixedWidth);
    SetHeight(FixedHeight);
}

void TForm1::FormClose()
{
    // Leaves IniFile null, so the dialog's Button1Click, which writes through it, has to come
    // earlier.
    IniFile.reset();
}

void TForm1::Image1Click()
{
    const QByteArray FileName = ExtractFilePath(GetModuleFileName()) + "sounds.lst";
    auto List = std::make_unique<TStringList>();
    List->LoadFromFile(FileName);
    const int i = Random(List->Count());
    // Copied, because Strings returns a reference into the list, which is freed next. An empty
    // list raises the index error here, whatever the index.
    const QByteArray Entry = List->Strings(i);
    List.reset();
    sndPlaySound(Entry.constData(), SND_ASYNC);
}

void TForm1::Image1DblClick()
{
    Form2->ShowModal();
}

void TForm1::Timer1Timer()
{
    const TimeOfDay now = GetTime();
    Label1->setText(TimeToStr(now));

    HeapInfo.dwSize = 12;
    // When the figures cannot be read, the record keeps its former percentages and the meter stays
    // put.
    SystemHeapInfo(&HeapInfo);
    // The scarcer resource counts: 40 and 75 show as 40.
    if (HeapInfo.wUserFreePercent < HeapInfo.wGDIFreePercent)
        FreeResources = HeapInfo.wUserFreePercent;
    else
        FreeResources = HeapInfo.wGDIFreePercent;
    Gauge1->SetProgress(std::int32_t{FreeResources});
}
