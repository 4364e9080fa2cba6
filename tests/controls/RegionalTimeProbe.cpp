// Starts the application object as the program does and prints two times of day
// in the long time format it has read, a date in its long date format and an
// amount in its number format.
#include "controls/Application.h"
#include "system/Calendar.h"
#include "system/MemoryText.h"
#include "system/RegionalFormats.h"
#include "system/TimeFormat.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    for (const TimeOfDay time : {TimeOfDay{7, 5, 9, 0}, TimeOfDay{23, 59, 59, 0}})
        std::printf("%s\n", TimeToStr(time).toUtf8().constData());
    GetDate = [] { return QDate(2026, 12, 24); };
    std::printf("%s\n", todayText().toUtf8().constData());
    std::printf("%s\n",
                formatBinaryAmount(regionalFormats().numbers, 1048524).toUtf8().constData());
    return 0;
}
