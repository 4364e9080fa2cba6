#include "app/CommandLine.h"
#include "controls/Application.h"
#include "desktop/Platform.h"
#include "desktop/SessionRestore.h"
#include "desktop/TerminationSignals.h"
#include "desktop/WindowSystem.h"
#include "main_window/Unit1.h"
#include "options_dialog/Unit2.h"
#include "system/FreedMemory.h"

#include <QProcessEnvironment>
#include <cstdio>

int main(int argc, char* argv[])
{
    shareOneHeap();
    // Before anything that takes time: a signal while starting ends the
    // program once its event loop runs, as a later one does.
    catchTerminationSignals();
    const std::variant<int, StartOptions> commandLine = readCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&commandLine))
        return *status;
    const StartOptions& options = std::get<StartOptions>(commandLine);
    // A failure while starting is the run-time's to report: on standard error.
    try {
        usePlatform(choosePlatform(QProcessEnvironment::systemEnvironment(), options.qtArguments));
        TApplication application(argc, argv);
        joinSessionSaves(options.restartBySession);
        Application->Title = QStringLiteral("Orbiphon");
        Application->CreateForm(Form1);
        Application->CreateForm<TForm2>(Form2);
        Application->Run();
        WindowSystem::current().endAtOnceWhereTeardownHangs(0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbiphon: %s\n", error.what());
        return 1;
    }
    return 0;
}
