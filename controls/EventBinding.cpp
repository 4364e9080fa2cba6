/*
 * Turns whatever a handler throws into one HandleException call; being noexcept, it ends the
 * program if that call throws.
 */
#include "controls/EventBinding.h"

#include "controls/Application.h"
#include "files/Exception.h"

void callHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application->HandleException(error);
    } catch (...) {
        Application->HandleException(Exception(QStringLiteral("Unbekannter Fehler")));
    }
}
