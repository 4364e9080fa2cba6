#include "controls/FontConfigurationReader.h"

#include <clocale>
#include <fontconfig/fontconfig.h>
#include <system_error>

namespace {

void readConfiguration()
{
    // Numbers are read in the thread's locale: a locale of its own keeps the
    // reading apart from Qt setting the user's meanwhile.
    const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
    if (plain)
        uselocale(plain);
    FcInit();
    if (plain) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(plain);
    }
}

} // namespace

FontConfigurationReader::FontConfigurationReader()
{
    // Without a thread Qt reads it itself, when it first needs it.
    try {
        reading_ = std::jthread(readConfiguration);
    } catch (const std::system_error&) {
    }
}

void FontConfigurationReader::waitUntilRead()
{
    if (reading_.joinable())
        reading_.join();
}
