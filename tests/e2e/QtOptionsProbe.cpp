// Prints the table of Qt's options (`--table`), or what QApplication leaves of
// its command line, one argument a line.
#include "desktop/QtOptions.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--table") == 0) {
        for (const QtOption& option : qtOptions())
            std::printf("%.*s %d %d %d\n", int(option.name.size()), option.name.data(),
                        option.takesValue, option.takesAttachedValue, option.x11Only);
        return 0;
    }
    const QApplication application(argc, argv);
    for (int index = 1; index < argc; ++index)
        std::printf("%s\n", argv[index]);
    return 0;
}
