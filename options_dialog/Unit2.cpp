/*
 * Shows the panel's stay-on-top state as a check box; the button saves the choice and applies it
 * to the panel at once, through Form1 and IniFile.
 */
#include "options_dialog/Unit2.h"

#include "controls/EventBinding.h"
#include "main_window/Unit1.h"
#include "settings/IniFile.h"

TForm2::TForm2(QWidget* parent) : TForm(parent)
{
    setupUi(this);
    bindHandler(Button1, &TButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::FormCreate()
{
    CheckBox1->setChecked(Form1->FormStyle() != TFormStyle::fsNormal);
}

void TForm2::Button1Click()
{
    // Comes first: if the write raises, the panel keeps its style and the dialog stays open.
    IniFile->WriteBool("Options", "StayOnTop", CheckBox1->isChecked());
    Form1->SetFormStyle(CheckBox1->isChecked() ? TFormStyle::fsStayOnTop : TFormStyle::fsNormal);
    Close();
}
