#pragma once

#include <QObject>
#include <functional>

// Runs one event handler. This is the only place where an error raised by a
// handler is caught: it ends the handler and goes to the application's error box,
// so no exception ever unwinds through Qt's own frames.
void callHandler(const std::function<void()>& handler) noexcept;

// Binds a form's handler to a control's event, as a window description does by name.
template <class Sender, class Signal, class Form>
void bindHandler(Sender* sender, Signal event, Form* form, void (Form::*handler)())
{
    QObject::connect(sender, event, form,
                     [form, handler] { callHandler([form, handler] { (form->*handler)(); }); });
}
