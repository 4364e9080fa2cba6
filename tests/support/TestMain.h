#pragma once

#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "support/ApplicationTestMain.h"

// Creates the windows as the program entry does; the application keeps them.
inline void createForms()
{
    Application->CreateForm(Form1);
    Application->CreateForm<TForm2>(Form2);
}

// The dialog as its own class; the panel knows it only as a form.
inline TForm2* dialog()
{
    return static_cast<TForm2*>(Form2);
}
