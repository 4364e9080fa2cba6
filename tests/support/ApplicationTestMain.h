#pragma once

#include "controls/Application.h"
#include "desktop/Platform.h"
#include "desktop/QtOptions.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The settings folder of this test program, empty when it starts.
inline QString settingsFolder()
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
        usePlatform(choosePlatform(QProcessEnvironment::systemEnvironment(),                       \
                                   splitQtArguments(argc, argv)));                                 \
        TApplication application(argc, argv);                                                      \
        Application->Title = QStringLiteral("Orbiphon");                                           \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
