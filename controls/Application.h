#pragma once

#include "controls/DoubleClickGuard.h"
#include "controls/Form.h"

#include <QApplication>
#include <QString>
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

// The application object: owns the forms, runs the message loop and shows the
// errors that handlers raise. Made once the platform is chosen and its display
// checked (desktop/Platform.h).
class TApplication
{
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    QString Title;

    // Constructs a form of class T from its window description, assigns it to
    // the reference and then runs its creation handler, which may already use
    // the reference. T is the reference's class unless given: a reference to
    // the form base takes a form of any class. The application keeps the form
    // until it ends.
    template <class T = void, class Reference> void CreateForm(Reference*& reference);

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form, then dispatches messages until it is closed: by the
    // user, or by SIGTERM, SIGINT or SIGHUP.
    void Run();

    void HandleException(const std::exception& error);

private:
    void adopt(std::unique_ptr<TForm> form);
    // The window an error box belongs to and stands in front of: the active
    // one, else the main form.
    QWidget* ownerWindow() const;

    QApplication qt_;
    DoubleClickGuard doubleClickGuard_;
    TForm* mainForm_ = nullptr;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

template <class T, class Reference> void TApplication::CreateForm(Reference*& reference)
{
    using Form = std::conditional_t<std::is_void_v<T>, Reference, T>;
    auto form = std::make_unique<Form>();
    Form* created = form.get();
    reference = created;
    adopt(std::move(form));
    created->FormCreate();
}
