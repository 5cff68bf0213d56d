/*
 * Checks the main window's pop-up menus and the windows and shell calls their entries lead to, by
 * driving form1 through the UiTest fixture. Each test calls start(), which fills a fresh library
 * with one track per album before fetching the main window, so the window's first page shows those
 * albums. setFolder rewrites the library rows behind the window's back, albumMenu plays the right
 * click that picks an album, and the entry is then triggered directly. The folder tests swap in a
 * shell opener that records or refuses what it is handed; message boxes are answered in advance
 * through prompter and read back afterwards.
 */
#include "tests/support/testenv.h"
#include "tests/support/uitest.h"

#include "app/form1.h"
#include "options/Options.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"
#include "windows/Genres.h"
#include "windows/Help.h"
#include "windows/Searchform.h"
#include "windows/Statistics.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QWindow>

#include <functional>

namespace {

class Menus : public UiTest {
protected:
    // The opener is reset before the base teardown because the test lambdas capture locals such as
    // opened and started by reference; left installed, it would point at variables that no longer
    // exist.
    void TearDown() override {
        shell::setOpener({});
        UiTest::TearDown();
    }
    // A library of the albums named, one track each, and the main window on it.
    form1& start(const QStringList& albums) {
        // The albums are added before the main window is fetched, so the window is built from a
        // library that already holds them.
        prepareLibrary();
        for (const QString& album : albums)
            addSong({album, QStringLiteral("Track")});
        return forms::get<form1>();
    }
    // Every row of `album` takes `folder` as its folder; a null folder leaves it Null.
    void setFolder(const QString& album, const QVariant& folder) const {
        auto library = db::Database::OpenDatabase(libraryPath());
        // db::SqlQuote escapes the album name inside the quoted literal, which the "It's here"
        // album needs, since its apostrophe would otherwise end the string early.
        auto rows = library->OpenRecordset(QStringLiteral("SELECT * FROM Song WHERE DisplayName = '") +
                                           db::SqlQuote(album) + u'\'');
        // The rows check means a recordset that fails to open, or an album with no rows, leaves
        // the library untouched without failing here.
        for (; rows && !rows->eof(); rows->MoveNext()) {
            // An ASSERT inside this void helper returns only from the helper, so a failed edit
            // stops the loop but lets the calling test go on to its own checks.
            ASSERT_TRUE(rows->Edit());
            rows->setField(QStringLiteral("RootPath"), folder);
            ASSERT_TRUE(rows->Update());
        }
    }
    // The slot that shows `album` on the first page.
    static int slotOf(const form1& main, const QString& album) {
        // Compares each Label1 caption for indices below main.X and returns the first match; an
        // album not shown gives -1, which albumMenu then passes on unchanged.
        for (int i = 0; i < main.X; ++i)
            if ((*main.Label1)[i]->Caption() == album) return i;
        return -1;
    }
    // A right click on the album's cover, as the user opens the album menu.
    static void albumMenu(form1& main, const QString& album) {
        // The 2 passed as the button is what the right click described above uses.
        main.Image1_MouseDown(slotOf(main, album), 2);
        // The pop-up opened by the click is hidden again, so the test can trigger an entry
        // directly with no menu left open.
        main.mnumain->hide();
    }
    // Returns the action texts in menu order; a Qt separator would show up as an empty string, so
    // the expected lists below also prove that these menus have none.
    static QStringList entries(const QMenu* menu) {
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << action->text();
        return captions;
    }
};

TEST_F(Menus, PopUpsHoldTheirEntriesInOrder) {
    form1& main = start({QStringLiteral("A")});
    // A doubled ampersand is how a Qt menu text shows one literal ampersand, so this entry reads
    // "Rip CD & Add to Library" on screen.
    EXPECT_EQ(entries(main.mnuset), QStringList({"Settings", "Search", "Add new Music",
                                                 "Rip CD && Add to Library", "Statistics", "Help"}));
    EXPECT_EQ(entries(main.mnumode),
              QStringList({"Normal Play", "Jukebox Mode", "Shuffle All", "Playlist", "Play from genre"}));
    EXPECT_EQ(entries(main.mnumain),
              QStringList({"List Tracks", "Play this album shuffled", "Get Cover Art", "Edit Tags",
                           "Skip this Album in Shuffle Mode", "Explore Folder", "Rename Album",
                           "Update Genre", "Delete Album"}));
    EXPECT_EQ(entries(main.mnupop),
              QStringList({"Edit Tag for this Song", "Add to Playlist", "Delete this Song", "Cancel"}));
    // Every entry of all four menus must be enabled; the entry's text goes into the failure
    // message, so a greyed entry is named.
    for (const QMenu* menu : {main.mnuset, main.mnumode, main.mnumain, main.mnupop})
        for (const QAction* entry : menu->actions())
            EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
}

// Each entry and button opens its window modeless over the main window, at its size.
TEST_F(Menus, EntriesOpenTheirWindowsOverTheMainWindow) {
    form1& main = start({QStringLiteral("A")});
    main.show();
    // Each case pairs a way of choosing an entry with a way of fetching the window it should open;
    // the help button and the Help entry share one window.
    const struct {
        const char* name;
        std::function<void()> choose;
        std::function<forms::Form*()> window;
        QString caption;
        int width, height; // 0 x 0: the window's own layout sizes it
    } cases[] = {
        {"Settings", [&] { main.mnuOpt->trigger(); }, [] { return &forms::get<Options>(); },
         "Varlow Settings", 0, 0},
        {"Search", [&] { main.mnusearch->trigger(); }, [] { return &forms::get<Searchform>(); },
         "Varlow - Search", 7110, 6030},
        {"Play from genre", [&] { main.mnugenreplay->trigger(); }, [] { return &forms::get<Genres>(); },
         "Select by Genre", 6030, 3420},
        {"Statistics", [&] { main.mnustats->trigger(); }, [] { return &forms::get<Statistics>(); },
         "Varlow Stats", 11400, 9900},
        {"Help", [&] { main.mnuhelp->trigger(); }, [] { return &forms::get<Help>(); }, "Varlow Help", 12000,
         9600},
        {"help button", [&] { emit main.Image10->Click(); }, [] { return &forms::get<Help>(); },
         "Varlow Help", 12000, 9600},
    };
    // Each window is checked and then unloaded before the next case, so the second Help case has
    // to open the window again instead of finding it still visible.
    for (const auto& c : cases) {
        c.choose();
        forms::Form* window = c.window();
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_FALSE(window->isModal()) << c.name;
        // A transient parent equal to the main window's handle means the window belongs to, and
        // stays over, the main window.
        EXPECT_EQ(window->windowHandle()->transientParent(), main.windowHandle()) << c.name;
        EXPECT_EQ(window->Caption(), c.caption) << c.name;
        // Sizes are compared in the same units Width() and Height() report; a zero width skips the
        // check.
        if (c.width) {
            EXPECT_EQ(window->Width(), c.width) << c.name;
            EXPECT_EQ(window->Height(), c.height) << c.name;
        }
        forms::Unload(*window);
    }
    // The settings window takes the colour of the right-hand panel.
    main.mnuOpt->trigger();
    // The colours are compared after a fresh open, once the loop above has unloaded the earlier
    // settings window.
    EXPECT_EQ(forms::BackColor(&forms::get<Options>()), forms::BackColor(main.Frame2));
}

// Opened in jukebox mode the search window says so once, however often it is opened.
TEST_F(Menus, SearchInJukeboxModeSaysSoOnce) {
    form1& main = start({QStringLiteral("A")});
    // Jukebox mode is chosen first, and search is then opened twice: a second opening must not
    // append the mode to the caption again.
    main.mnujukebox->trigger();
    main.mnusearch->trigger();
    main.mnusearch->trigger();
    EXPECT_EQ(forms::get<Searchform>().Caption(), QStringLiteral("Varlow - Search: JukeBox Mode"));
}

// The album names cover double blanks, an apostrophe and double quotes; the opener must receive
// each folder exactly as stored, neither quoted nor with its blanks collapsed.
TEST_F(Menus, ExploreFolderHandsTheAlbumFolderToTheFileManager) {
    const QStringList albums = {QStringLiteral("Plain"), QStringLiteral("With  blanks"),
                                QStringLiteral("It's here - \"quoted\"")};
    form1& main = start(albums);
    QStringList opened;
    shell::setOpener([&opened](const QString& what) {
        opened << what;
        return true;
    });
    for (const QString& album : albums) {
        const QString folder = testenv::home() + QStringLiteral("/Music/") + album + u'/';
        // The folder is created on disk because Explore Folder reports a folder that does not
        // exist instead of opening it.
        ASSERT_TRUE(QDir().mkpath(folder));
        setFolder(album, folder);
        albumMenu(main, album);
        main.mnuexp->trigger();
        // Asserted first, since takeLast on an empty list is not allowed.
        ASSERT_FALSE(opened.isEmpty()) << album.toStdString();
        // takeLast also empties the list, so each album is checked only against its own call.
        EXPECT_EQ(opened.takeLast(), folder);
    }
    EXPECT_TRUE(prompter->prompts().empty());
}

TEST_F(Menus, ExploreFolderWithoutAFolderSaysSoAndStartsNothing) {
    // Gone gets a folder path that is never created, and Nowhere gets a Null folder: these are the
    // two ways an album can lack a folder.
    form1& main = start({QStringLiteral("Gone"), QStringLiteral("Nowhere")});
    setFolder(QStringLiteral("Gone"), testenv::home() + QStringLiteral("/Music/Gone/"));
    setFolder(QStringLiteral("Nowhere"), QVariant());
    bool started = false;
    // The assignment sets the flag and yields true, so the opener reports success if it is ever
    // called at all.
    shell::setOpener([&started](const QString&) { return started = true; });
    // Two answers are queued, one for each of the two expected messages.
    prompter->answerMsgBox(1).answerMsgBox(1);

    albumMenu(main, QStringLiteral("Gone"));
    main.mnuexp->trigger();
    albumMenu(main, QStringLiteral("Nowhere"));
    main.mnuexp->trigger();

    EXPECT_FALSE(started);
    ASSERT_EQ(prompter->prompts().size(), 2U);
    // For a missing folder the message adds the path after a blank line; for a Null folder there
    // is no path, so the second message stops at the album's name.
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Varlow cannot find the folder of \"Gone\".\n\n") +
                                               testenv::home() + QStringLiteral("/Music/Gone/"));
    EXPECT_EQ(prompter->prompts()[1].text, QStringLiteral("Varlow cannot find the folder of \"Nowhere\"."));
    EXPECT_EQ(prompter->prompts()[1].title, QStringLiteral("Varlow"));
}

// A desktop with no file manager to start is reported, not passed over in silence; the
// album is named as its cover's caption shows it.
TEST_F(Menus, ExploreFolderWithNoFileManagerSaysSo) {
    // The caption keeps the doubled ampersand, the folder on disk has a single one, and the
    // message must show the single form that the caption displays.
    form1& main = start({QStringLiteral("Rock && Roll")});
    const QString folder = testenv::home() + QStringLiteral("/Music/Rock & Roll/");
    ASSERT_TRUE(QDir().mkpath(folder));
    setFolder(QStringLiteral("Rock && Roll"), folder);
    // The opener refuses, as it does when no file manager can be started.
    shell::setOpener([](const QString&) { return false; });
    prompter->answerMsgBox(1);

    albumMenu(main, QStringLiteral("Rock && Roll"));
    main.mnuexp->trigger();

    ASSERT_EQ(prompter->prompts().size(), 1U);
    EXPECT_EQ(prompter->prompts()[0].text,
              QStringLiteral("Varlow could not start a file manager on the folder of \"Rock & Roll\".\n\n") +
                  folder);
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));
}

} // namespace
