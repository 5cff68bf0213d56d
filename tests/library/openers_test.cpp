#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/media/player.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QWindow>

namespace {

using forms::px;

// The main window's entries that open the scanner on a task, as a user reaches them.
class Openers : public ScannerTest {
protected:
    // Two albums catalogued by the scanner, "Band's - Live" and "Other - One", each with
    // two tracks, and the main window on them.
    form1& library() {
        const auto album = [](const QString& artist, const QString& name, const QString& folder) {
            for (int track = 1; track <= 2; ++track)
                makeTrack(music(folder + QStringLiteral("/%1.mp3").arg(track)),
                          {{QStringLiteral("Author"), artist},
                           {QStringLiteral("WM/AlbumTitle"), name},
                           {QStringLiteral("Title"), QStringLiteral("%1 %2").arg(name).arg(track)},
                           {QStringLiteral("WM/TrackNumber"), QString::number(track)}});
        };
        album(QStringLiteral("Band's"), QStringLiteral("Live"), QStringLiteral("live"));
        album(QStringLiteral("Other"), QStringLiteral("One"), QStringLiteral("one"));
        form1& main = startWithOneTrack();
        scanPage(music()).cmdSelectFile_Click();
        forms::Unload(forms::get<tagscan>());
        main.show();
        return main;
    }
    static int slotOf(const form1& main, const QString& album) {
        for (int i = 0; i < main.X; ++i)
            if ((*main.Label1)[i]->Caption() == album) return i;
        return -1;
    }
    // The album menu opened on the album's cover and `entry` chosen from it.
    static void choose(form1& main, const QString& album, QAction* entry) {
        main.Image1_MouseDown(slotOf(main, album), 2);
        main.mnumain->hide();
        entry->trigger();
    }
};

// Each entry opens the one scanner window on its task's page alone, with its caption and
// size, modeless over the main window; the next entry turns the same window to its task.
TEST_F(Openers, AlbumMenuEntriesTurnTheScannerToTheirTask) {
    form1& main = library();
    const QString album = QStringLiteral("Band's - Live");
    const struct {
        QAction* form1::*entry;
        const char* task;
        QFrame* tagscan::*panel;
        const char* caption;
        int width, height;
        bool namesAlbum; // the page shows the album clicked
    } entries[] = {
        {&form1::mnudelalb, "Delete", &tagscan::Picture6, "Varlow: Delete Album.", 9015, 2695, false},
        {&form1::mnuren, "Rename", &tagscan::Picture5, "Varlow: Rename Album.", 9015, 2695, true},
        {&form1::mnugenre, "Genre", &tagscan::genrebox, "Varlow: Genre Update.", 9015, 2695, true},
        {&form1::muncover, "Cover", &tagscan::Frame4, "Varlow - Cover Art", 12015, 9135, false},
        {&form1::mnualbumtags, "Tag", &tagscan::Picture3, "Varlow Editor", 13155, 7970, false},
        {&form1::mnuaddnew, "TagNew", &tagscan::Picture7, "Varlow: Add New Album(s).", 9015, 2695, true},
        {&form1::mnuren, "Rename", &tagscan::Picture5, "Varlow: Rename Album.", 9015, 2695, true},
    };
    const tagscan* first = nullptr;
    for (const auto& e : entries) {
        choose(main, album, main.*e.entry);
        ASSERT_TRUE(forms::isLoaded<tagscan>()) << e.task;
        tagscan& scanner = forms::get<tagscan>();
        if (!first) first = &scanner;
        EXPECT_EQ(&scanner, first) << e.task;
        EXPECT_EQ(main.tagmode, QString::fromLatin1(e.task));
        EXPECT_EQ(app::selalbum, album) << e.task;
        EXPECT_EQ(scanner.Caption(), QString::fromLatin1(e.caption)) << e.task;
        EXPECT_EQ(scanner.size(), QSize(px(e.width), px(e.height))) << e.task;
        for (QFrame* panel : {scanner.Picture3, scanner.genrebox, scanner.Picture4, scanner.Picture5,
                              scanner.Picture6, scanner.Picture7, scanner.Frame4})
            EXPECT_EQ(panel->isVisible(), panel == scanner.*e.panel) << e.task;
        EXPECT_EQ((scanner.*e.panel)->pos(), QPoint(0, 0)) << e.task;
        if (e.namesAlbum) {
            EXPECT_EQ(scanner.Label3->Caption(), album) << e.task;
        }
        EXPECT_TRUE(scanner.isVisible()) << e.task;
        EXPECT_FALSE(scanner.isModal()) << e.task;
        EXPECT_EQ(scanner.windowHandle()->transientParent(), main.windowHandle()) << e.task;
    }
    EXPECT_TRUE(prompter->prompts().empty());
}

// The tag editor opens in every mode but the jukebox, which refuses it and opens nothing.
TEST_F(Openers, TaggerInEachMode) {
    form1& main = library();
    const QString album = QStringLiteral("Other - One");
    for (const QString& mode :
         {app::mode::Normal, app::mode::Shuffle, app::mode::Playlist, app::mode::Jukemode}) {
        if (forms::isLoaded<tagscan>()) forms::Unload(forms::get<tagscan>());
        main.tagmode = QStringLiteral("before");
        main.marker = slotOf(main, album);
        main.Mode = mode;
        const bool refused = mode == app::mode::Jukemode;
        if (refused) prompter->answerMsgBox(prompts::vbOK);

        main.tagger();

        EXPECT_EQ(forms::isLoaded<tagscan>(), !refused) << mode.toStdString();
        EXPECT_EQ(main.tagmode, refused ? QStringLiteral("before") : QStringLiteral("Tag"))
            << mode.toStdString();
        if (!refused) {
            EXPECT_TRUE(forms::get<tagscan>().Picture3->isVisible()) << mode.toStdString();
        }
    }
    ASSERT_EQ(prompter->prompts().size(), 1U);
    EXPECT_EQ(prompter->prompts()[0].text, QStringLiteral("Sorry - can't edit tags in JukeBox Mode!"));
    EXPECT_EQ(prompter->prompts()[0].buttons, prompts::vbOKOnly);
    EXPECT_EQ(prompter->prompts()[0].title, QStringLiteral("Varlow"));

    // The jukebox mode as the user enters it refuses the album menu's "Edit Tags" too.
    forms::Unload(forms::get<tagscan>());
    main.Mode = app::mode::Normal;
    main.mnujukebox->trigger();
    prompter->answerMsgBox(prompts::vbOK);
    choose(main, album, main.mnualbumtags);
    EXPECT_FALSE(forms::isLoaded<tagscan>());
    EXPECT_EQ(prompter->prompts().size(), 2U);
}

// Editing the album whose tracks play stops the player first; another album's play goes on.
TEST_F(Openers, EditingTheAlbumPlayingStopsIt) {
    form1& main = library();
    main.Image1_MouseDown(slotOf(main, QStringLiteral("Band's - Live")), 1);
    const QString playing = main.media1->URL();
    ASSERT_FALSE(playing.isEmpty());

    choose(main, QStringLiteral("Other - One"), main.mnualbumtags);
    EXPECT_EQ(main.media1->URL(), playing);

    choose(main, QStringLiteral("Band's - Live"), main.mnualbumtags);
    EXPECT_TRUE(main.media1->URL().isEmpty());
    EXPECT_TRUE(forms::get<tagscan>().isVisible());
}

} // namespace
