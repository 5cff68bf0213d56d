#include "options/Options.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/forms/controls.h"

#include <QLineEdit>

Options::Options() { setCaption(QStringLiteral("Varlow Settings")); }

void Options::loadscanner() {
    tagscan& scanner = forms::get<tagscan>();
    scanner.setCaption(QStringLiteral("Varlow Library Database"));
    forms::get<form1>().cleantagscan();
    scanner.Picture4->setVisible(true);
    forms::setLeft(scanner.Picture4, 0);
    forms::setTop(scanner.Picture4, 0);
    forms::setBackColor(scanner.Picture4, app::colourFromText(app::backcolour));
    scanner.setHeight(7970);
    scanner.setWidth(13155);
    forms::setBackColor(scanner.Picture3, app::colourFromText(app::panelcolour));
    if (auto library = app::openLibrary()) {
        auto settings = library->OpenRecordset(QStringLiteral("SELECT * from Settings"));
        if (settings && !settings->eof())
            if (const db::Value val6 = settings->field(QStringLiteral("Val6")))
                scanner.textpath->setText(val6->toString());
    }
    scanner.ShowModal(&forms::get<form1>());
}
