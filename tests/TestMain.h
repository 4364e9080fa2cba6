#pragma once

#include "platform/Application.h"

#include <QTest>

// Runs a Qt Test class inside the program's own application object, titled as
// the program entry titles it.
#define ORBIPHON_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TApplication application(argc, argv);                                                      \
        Application->Title = QStringLiteral("Orbiphon");                                           \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
