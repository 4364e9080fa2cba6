#pragma once

#include "controls/WindowSystem.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

class TForm;

// The application object: owns the forms, runs the message loop and shows the
// errors that handlers raise. The window system is chosen in a base class, so
// before the QApplication member is built.
class TApplication : private TWindowSystemChoice
{
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    QString Title;

    // Assigns the not yet constructed form to the reference before constructing it,
    // so that the form's creation handler may already use the reference.
    template <class T> void CreateForm(T*& reference);

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form, then dispatches messages until it is closed.
    void Run();

    void HandleException(const std::exception& error);

private:
    void Adopt(TForm* form, std::function<void()> destroy);

    QApplication qt_;
    TForm* mainForm_ = nullptr;
    std::vector<std::function<void()>> destroyForms_;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference)
{
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    try {
        ::new (storage) T();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    T* form = reference;
    Adopt(form, [form] {
        form->~T();
        ::operator delete(form);
    });
}
