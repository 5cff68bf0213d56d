#pragma once

#include "platform/forms/form.h"

// The settings window.
class Options : public forms::Form {
    Q_OBJECT
public:
    Options();

    // Opens the scanner modally on its scan page with the last music folder; returns
    // when the scanner window has been closed.
    void loadscanner();
};
