#include "options/Options.h"

#include "app/form1.h"
#include "library/tagscan.h"

Options::Options() { setCaption(QStringLiteral("Varlow Settings")); }

void Options::loadscanner() {
    tagscan& scanner = forms::get<tagscan>();
    scanner.showScanPage();
    scanner.ShowModal(&forms::get<form1>());
}
