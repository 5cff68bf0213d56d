#pragma once

#include "platform/forms/form.h"

class QLabel;
class QPushButton;
namespace forms {
class Label;
}

// The getting-started window, shown on the first start with an empty library.
class DialogStart : public forms::Form {
    Q_OBJECT
public:
    DialogStart();

    QLabel* Image1 = nullptr;
    forms::Label* Label1 = nullptr;
    QPushButton* OKButton = nullptr;

    void OKButton_Click();
    void Label1_Click();

protected:
    void Form_Load() override;
};
