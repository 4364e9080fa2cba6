/*
 * Runs an event handler and hands whatever it throws to Application, since an exception leaving
 * this noexcept function would end the program.
 */
#include "platform/EventBinding.h"

#include "platform/Application.h"
#include "platform/Exception.h"

void CallHandler(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application->HandleException(error);
    } catch (...) {
        Application->HandleException(Exception(QStringLiteral("Unbekannter Fehler")));
    }
}
