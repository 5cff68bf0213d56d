// The main window's opener of the scanner's "Add new Music" task.
#include "app/form1.h"

#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"

#include <QPushButton>

void form1::mnuaddnew_Click() {
    tagmode = QStringLiteral("TagNew");
    tagscan& scanner = forms::get<tagscan>();
    scanner.setWidth(9015);
    scanner.setHeight(2695);
    cleantagscan();
    if (ListAlbums->ListCount() == 0) {
        scanner.Command22->setEnabled(false);
        scanner.Command20->setEnabled(false);
    }
    scanner.Picture7->setVisible(true);
    forms::setLeft(scanner.Picture7, 0);
    forms::setTop(scanner.Picture7, 0);
    if (const forms::Label* clicked = (*Label1)[marker]) scanner.Label3->setCaption(clicked->Caption());
    scanner.Label11->setCaption(
        QStringLiteral("Use the \"Rebuild Library\" button to rescan and rebuild the database from scratch "
                       "(Slower), or browse to "
                       "where the new tracks are located and click on \"Add to Library\" (Faster)."));
    forms::setBackColor(scanner.Picture7, app::colourFromText(app::panelcolour));
    for (QWidget* label : std::initializer_list<QWidget*>{scanner.Label11, scanner.Label12, scanner.Label17})
        forms::setForeColor(label, app::colourFromText(app::textcolour));
    scanner.setCaption(QStringLiteral("Varlow: Add New Album(s)."));
    scanner.Show(this);
}
