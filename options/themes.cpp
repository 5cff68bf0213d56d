/*
 * Holds the themes of the Themes menu in one function-local static array of seven, built on the
 * first call and kept for the program's life. The returned span and any reference into it
 * therefore stay valid, which the menu's lambdas rely on. Each row gives caption, background,
 * three colour numbers, skin, borders, ripper picture and whether the settings window takes the
 * window colour.
 */
#include "options/themes.h"

#include <array>

namespace options {

std::span<const Theme> themes() {
    static const std::array<Theme, 7> all = {{
        {"Aqua", "files/aqua.jpg", 11299084, 16777215, 0, "Base-line", true, "files/aqua.jpg", false},
        {"Red or dead", "files/drape.jpg", 268390, 65535, 67109, "Red-fire", false, "files/drape.jpg", false},
        {"Cool Black", "None", 0, 16777215, 0, "Black-Vista", true, "files/fill1.jpg", true},
        {"Metal Box", "files/metal.jpg", 11053224, 4194368, 0, "metal-bar", true, "files/metal.jpg", false},
        {"Blue Shade", "files/gradient.jpg", 11534336, 16777215, 0, "default", false, "files/aqua.jpg",
         false},
        {"Pale", "files/vis.jpg", 12556358, 16777215, 7823400, "black-vista", true, "files/vis.jpg", false},
        {"Antique", "files/marble.jpg", 0, 12632256, 83, "base-line", false, "files/drape.jpg", false},
    }};
    return all;
}

} // namespace options
