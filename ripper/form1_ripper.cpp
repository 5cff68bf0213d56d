#include "app/form1.h"

#include "options/skins.h"
#include "ripper/VarlowRip.h"

// "Rip CD && Add to Library": the ripper window, coloured from the current look.
void form1::mnurip_Click() {
    app::ripskin();
    forms::get<VarlowRip>().Show(this);
}
