// The main window's openers of the scanner's tasks.
#include "app/form1.h"

#include "library/tagscan.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"

void form1::mnuaddnew_Click() {
    tagmode = QStringLiteral("TagNew");
    tagscan& scanner = forms::get<tagscan>();
    const forms::Label* clicked = (*Label1)[marker];
    scanner.showAddPage(ListAlbums->ListCount() == 0,
                        clicked ? std::optional<QString>(clicked->Caption()) : std::nullopt);
    scanner.Show(this);
}

void form1::cleantagscan() {
    forms::get<tagscan>().hidePanels();
}
