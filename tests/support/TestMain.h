#pragma once

#include "controls/Application.h"
#include "desktop/Platform.h"
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Creates the windows as the program entry does; the application keeps them.
inline void CreateForms()
{
    Application->CreateForm(Form1);
    Application->CreateForm<TForm2>(Form2);
}

// The dialog as its own class; the panel knows it only as a form.
inline TForm2* Dialog()
{
    return static_cast<TForm2*>(Form2);
}

// The settings folder of this test program, empty when it starts.
inline QString SettingsFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// Runs a Qt Test class inside the program's own application object, on the
// platform and titled as the program entry chooses and titles it, with a
// settings folder of its own.
#define ORBIPHON_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QTemporaryDir settings;                                                                    \
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());                                 \
        usePlatform(choosePlatform(QProcessEnvironment::systemEnvironment()));                     \
        TApplication application(argc, argv);                                                      \
        Application->Title = QStringLiteral("Orbiphon");                                           \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
