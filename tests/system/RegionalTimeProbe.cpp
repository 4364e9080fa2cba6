// Starts the application object as the program does and prints two times of day
// in the long time format it has read.
#include "controls/Application.h"
#include "system/TimeFormat.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    for (const TTimeOfDay time : {TTimeOfDay{7, 5, 9, 0}, TTimeOfDay{23, 59, 59, 0}})
        std::printf("%s\n", TimeToStr(time).toUtf8().constData());
    return 0;
}
