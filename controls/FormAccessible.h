#pragma once

#include "controls/ClickAccessible.h"

class TForm;

// What a screen reader announces for a form: a dialog for a form with a dialog
// border, a frame for any other; named by its caption, with the press action
// where a click on its surface does something.
class FormAccessible : public ClickAccessible
{
public:
    explicit FormAccessible(TForm* form);

    // Registers the interface for every form.
    static void install();

    // Asked each time: the interface may be made before the window description
    // has given the form its border.
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
};
