#pragma once

#include "platform/forms/form.h"

class QTextBrowser;

// The help window: the help page installed beside the program.
class Help : public forms::Form {
    Q_OBJECT
public:
    Help();

    // Loads the window, or brings it forward when it is open, modeless above `owner`.
    static Help& open(forms::Form& owner);

    QTextBrowser* WebBrowser1 = nullptr;

protected:
    void Form_Load() override;
};
