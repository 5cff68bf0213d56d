#include "windows/coverscan.h"

#include "app/modules.h"
#include "platform/prompts/prompts.h"
#include "tables/song.h"
#include "windows/PicForm.h"

namespace app {

void coverscan() {
    QString error;
    auto library = openLibrary();
    auto albums = library ? library->OpenRecordset(songs::albumsWithoutCover(), &error) : nullptr;
    if (!albums) {
        prompts::MsgBox(QStringLiteral("The library could not be read. ") + error,
                        prompts::vbOKOnly | prompts::vbExclamation, apptitle);
        return;
    }
    if (albums->eof()) {
        prompts::MsgBox(QStringLiteral("All recoverable covers appear to be filled"), prompts::vbOKOnly,
                        apptitle);
        return;
    }
    albums.reset();
    library.reset();
    // The window lists the albums again as it loads; it unloads itself when none is left.
    PicForm& finder = forms::get<PicForm>();
    if (forms::isLoaded<PicForm>()) finder.Show();
}

} // namespace app
