#pragma once

#include <QString>

#include <span>

namespace options {

// A whole look in one choice of the settings window's "Themes" menu.
struct Theme {
    QString caption;
    QString background; // a picture under the program folder, or "None"
    long long panel;    // colour numbers &H00BBGGRR
    long long text;
    long long window;
    QString skin;   // button-skin folder, written as it stands (folders are found without regard to case)
    bool borders;   // raised panels
    QString ripper; // the ripper window's picture, under the program folder
    bool settingsWindowToo; // the settings window takes the window colour as well
};

// The themes in menu order.
std::span<const Theme> themes();

} // namespace options
