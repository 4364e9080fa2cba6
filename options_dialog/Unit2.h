#pragma once

#include "controls/Form.h"
#include "ui_Unit2.h"

// The dialog that explains the panel and offers to keep it on top.
// Controls and handlers are public, as a window description publishes them.
class TForm2 : public TForm, public Ui::TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormCreate();
    void Button1Click();
};
