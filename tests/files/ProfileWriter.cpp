// Gives Options/StayOnTop in ORBIPHON.INI the values 1 and 0 in turn, as often
// as the argument says, and prints a line after each write, so that a test can
// kill it in the middle of one.
#include "files/ProfileFile.h"

#include <QByteArray>
#include <cstdio>

int main(int argc, char* argv[])
{
    const int writes = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    for (int write = 0; write < writes; ++write) {
        if (!WritePrivateProfileString("Options", "StayOnTop", write % 2 ? "0" : "1",
                                       QStringLiteral("ORBIPHON.INI")))
            return 1;
        std::printf("%d\n", write);
        std::fflush(stdout);
    }
    return 0;
}
