// The scanner window's tasks: the set-up that every activation runs for the task in
// form1's `tagmode`, the window's colours, and its closing.
#include "library/tagscan.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/datacontrol.h"
#include "library/filelistbox.h"
#include "options/skins.h"
#include "platform/forms/caption.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"
#include "tables/song.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

namespace {

// The genre names offered for an album, in their order.
const QStringList genreNames =
    QStringLiteral("Alternative,Ambient,Beats,Blues,Classical,Comedy,Country,Dance,Disco,"
                   "Easy Listening,Electronic,Ethnic,Films & Musicals,Folk,Funk,Glam,Gothic,Grunge,"
                   "Hip-Hop,House,Indie,Industrial,Jazz,Latin,Metal,New Wave,Oldies,Opera,Other,Pop,"
                   "Punk,R&B,Raga,Rap,Reggae,Rock,Rock'n'Roll,Ska,Spoken Word,Swing")
        .split(u',');

QColor colour(const QString& text) {
    return app::colourFromText(text);
}

} // namespace

// Runs every time the window becomes active, so each return to it fills the task anew.
void tagscan::Form_Activate() {
    if (walking()) return;
    forms::setBackColor(Picture8, colour(app::panelcolour));
    Picture8->setVisible(true);
    forms::setForeColor(Label18, colour(app::textcolour));
    setCursor(Qt::WaitCursor);
    newTagComponent();
    for (QWidget* control : std::initializer_list<QWidget*>{cmdSelectFile, Command10, Check2, Check6})
        control->setEnabled(true);
    Label19->setCaption(
        QStringLiteral("Scanning can take a short while, especially if you have a large collection of music "
                       "- but you should "
                       "only need to do it once.  Varlow will search for music files, extract any "
                       "information from the tags, "
                       "and add it to the library.  It will also attempt to remove illegal characters from "
                       "tags, extract images "
                       "from tags, or if not available, from the folder in which the song resides."));
    Label20->setCaption(QStringLiteral(
        "On a typical PC, Varlow can catalogue around 500 to 1500 songs per minute, i.e. 200 albums may take "
        "around 2 - 4 minutes.  If your music files are all in one place then use the \"Browse\"  button to "
        "tell "
        "Varlow where your music is kept, to help speed things up. You should not interupt Varlow whilst it "
        "is "
        "scanning!  After scanning for music you can use the auto-scan for cover art on the Settings "
        "screen."));

    const form1& main = forms::get<form1>();
    const QString& mode = main.tagmode;
    const QString& album = app::selalbum;
    if (mode == QLatin1String("Tag")) {
        setupEditor();
    } else if (mode == QLatin1String("Cover")) {
        setupCover();
    } else if (mode == QLatin1String("Rename")) {
        setupFromQuery(songs::albumToRename(album), [this](db::Recordset& row) {
            if (const auto albumName = app::CStr(row.field(0)))
                Text2->setText(app::plainName(*albumName));
            // Label2 is also the add page's hint: an album without a comment shows none.
            const auto comment = app::CStr(row.field(1));
            Label2->setCaption(comment.value_or(QString()));
            if (comment == QLatin1String("Compilation")) Check8->setChecked(true);
        });
    } else if (mode == QLatin1String("Delete")) {
        setupFromQuery(songs::albumToDelete(album), [this](db::Recordset& row) {
            if (const auto name = app::CStr(row.field(0))) Text4->setText(app::plainName(*name));
        });
    } else if (mode == QLatin1String("DeleteSong")) {
        setupFromQuery(songs::albumTrackToDelete(album, main.SongsTidy->Text()), [this](db::Recordset& row) {
            if (const auto title = app::CStr(row.field(0))) Text4->setText(*title);
            // The label reads "&" as a mnemonic; the path shows as it is.
            if (const auto path = app::CStr(row.field(1))) Label3->setCaption(forms::literalCaption(*path));
        });
    } else if (mode == QLatin1String("Genre")) {
        setupGenre();
    }
    unsetCursor();
    File1->setPattern(QStringLiteral("*.jpg;*.bmp;*.gif"));
}

// The tag editor's first fill: the album's tracks in the grid, the selected track's row
// and tags in the boxes.
void tagscan::setupEditor() {
    DBsong->setDatabaseName(app::dbpathvar);
    DBsong->setRecordSource(songs::albumRowsByTrack(app::selalbum));
    DBsong->Refresh();
    const int widths[] = {0, 0, 600, 2000, 2000, 2000, 1000, 0, 0, 4000, 0, 0, 0, 0, 0};
    for (int column = 0; column < grid->columnCount() && column < std::ssize(widths); ++column) {
        grid->setColumnHidden(column, widths[column] == 0);
        // A heading wider than its column ("TrackNo") widens it rather than being cut.
        if (widths[column] > 0)
            grid->setColumnWidth(column, std::max(forms::px(widths[column]),
                                                  grid->horizontalHeader()->sectionSizeHint(column)));
    }
    // The grid's first row of tracks (row 1 under the headings), column 4.
    if (grid->rowCount() > 0) grid->setCurrentCell(0, 4);
    const QString selected = forms::get<form1>().SongsTidy->Text();
    if (!selected.isEmpty()) {
        DBsong->MoveFirst();
        DBsong->FindFirst(songs::titleIs(selected));
    }
    QCoreApplication::processEvents();
    ReadTags(txtSourceFile->Caption());
    LocalImage();
    if (txtDescription->text() == QLatin1String("Compilation")) Check1->setChecked(true);
    showDisplayNamePreview();
    Picture8->hide();
}

void tagscan::setupCover() {
    DBsong->setDatabaseName(app::dbpathvar);
    DBsong->setRecordSource(songs::albumRows(app::selalbum));
    if (DBsong->Refresh()) DBsong->Recordset()->Edit();
    WebBrowser1->setSource(QUrl::fromLocalFile(shell::assetPath(QStringLiteral("files/copy.htm"))));
    Labelcoll->setCaption(app::selalbum);
    Picture8->hide();
}

// The rename and delete set-ups: one query, its first row copied into the controls.
void tagscan::setupFromQuery(const QString& sql, const std::function<void(db::Recordset&)>& fill) {
    auto library = app::openLibrary();
    auto row = library ? library->OpenRecordset(sql) : nullptr;
    if (row && !row->eof()) fill(*row);
}

// The names are added at every activation and never cleared: each return to the window
// lists them once more.
void tagscan::setupGenre() {
    Combo2->addItems(genreNames);
    Combo2->setCurrentText(QStringLiteral("Pop/Rock"));
}

void tagscan::hidePanels() {
    for (QWidget* panel : {Picture3, genrebox, Picture4, Picture5, Picture6, Picture7, Frame4})
        panel->setVisible(false);
}

void tagscan::showPanel(QFrame* panel) {
    panel->setVisible(true);
    forms::setLeft(panel, 0);
    forms::setTop(panel, 0);
}

void tagscan::showAddPage(bool emptyLibrary, const std::optional<QString>& album) {
    setWidth(9015);
    setHeight(2695);
    forms::get<form1>().cleantagscan();
    if (emptyLibrary) {
        Command22->setEnabled(false);
        Command20->setEnabled(false);
    }
    showPanel(Picture7);
    if (album) Label3->setCaption(*album);
    Label11->setCaption(
        QStringLiteral("Use the \"Rebuild Library\" button to rescan and rebuild the database from scratch "
                       "(Slower), or browse to "
                       "where the new tracks are located and click on \"Add to Library\" (Faster)."));
    forms::setBackColor(Picture7, colour(app::panelcolour));
    for (QWidget* label : std::initializer_list<QWidget*>{Label11, Label12, Label17})
        forms::setForeColor(label, colour(app::textcolour));
    setCaption(QStringLiteral("Varlow: Add New Album(s)."));
}

void tagscan::showEditorPage() {
    setCaption(QStringLiteral("Varlow Editor"));
    hide();
    forms::get<form1>().cleantagscan();
    showPanel(Picture3);
    const QColor windowBack = forms::BackColor(&forms::get<form1>());
    const QColor panel = colour(app::panelcolour);
    const QColor text = colour(app::textcolour);
    forms::setBackColor(Picture3, windowBack);
    setHeight(7970);
    setWidth(13155);
    forms::setBackColor(Check1, panel);
    forms::setBackColor(this, windowBack);
    forms::setBackColor(txtSourceFile, panel);
    forms::setForeColor(txtSourceFile, text);
    for (QWidget* label :
         std::initializer_list<QWidget*>{lblartist, lblalbum, lbltitle, lbltracknum, lblgenre, lblyear,
                                         Label4, Label13, Label14, Label15})
        forms::setForeColor(label, text);
    forms::setBackColor(Picture1, panel);
    forms::setBackColor(Picture2, panel);
    // The grid: its cells and the area beside them, and its headings.
    for (QWidget* part : std::initializer_list<QWidget*>{grid, grid->horizontalHeader()}) {
        forms::setBackColor(part, panel);
        forms::setForeColor(part, text);
    }
    forms::setForeColor(Check1, text);
    Check1->setChecked(false);
    filingTicked = false;
}

void tagscan::showDeletePage(bool oneSong) {
    setWidth(9015);
    setHeight(2695);
    forms::get<form1>().cleantagscan();
    showPanel(Picture6);
    for (QWidget* control : std::initializer_list<QWidget*>{Picture6, Check5})
        forms::setBackColor(control, colour(app::panelcolour));
    for (QWidget* control : std::initializer_list<QWidget*>{Label10, Check5})
        forms::setForeColor(control, colour(app::textcolour));
    setCaption(oneSong ? QStringLiteral("Varlow: Delete Song.") : QStringLiteral("Varlow: Delete Album."));
}

void tagscan::showRenamePage(const std::optional<QString>& album) {
    setWidth(9015);
    setHeight(2695);
    forms::get<form1>().cleantagscan();
    showPanel(Picture5);
    if (album) Label3->setCaption(*album);
    for (QWidget* control : std::initializer_list<QWidget*>{Picture5, Check8})
        forms::setBackColor(control, colour(app::panelcolour));
    for (QWidget* control : std::initializer_list<QWidget*>{Label8, Label9, Check8})
        forms::setForeColor(control, colour(app::textcolour));
    setCaption(QStringLiteral("Varlow: Rename Album."));
}

void tagscan::showGenrePage(const std::optional<QString>& album) {
    setWidth(9015);
    setHeight(2695);
    forms::get<form1>().cleantagscan();
    showPanel(genrebox);
    forms::setBackColor(genrebox, colour(app::panelcolour));
    forms::setBackColor(Combo2, colour(app::panelcolour));
    forms::setForeColor(Combo2, colour(app::textcolour));
    if (album) Label3->setCaption(*album);
    setCaption(QStringLiteral("Varlow: Genre Update."));
}

void tagscan::LocalImage() {
    showLocalImage(Text7->text());
}

// What the album's cover file holds; the "No Cover" picture when there is none to read.
void tagscan::showLocalImage(const QString& coverFile) {
    auto picture = forms::LoadPicture(coverFile);
    if (!picture) picture = forms::LoadPicture(shell::assetPath(QStringLiteral("files/nocover.jpg")));
    if (picture) LocImage->setPixmap(*picture);
}

// A paint of the window or of the panel that covers it colours the window from the colour
// globals; they change seldom, so only when they differ from those last applied.
void tagscan::paintEvent(QPaintEvent* event) {
    paintIfColoursChanged();
    forms::Form::paintEvent(event);
}

void tagscan::paintIfColoursChanged() {
    const QString colours = app::panelcolour + u'/' + app::textcolour + u'/' + app::backcolour;
    if (colours == paintedColours) return;
    paintedColours = colours;
    Form_Paint();
}

void tagscan::Form_Paint() {
    const QColor panel = colour(app::panelcolour);
    const QColor text = colour(app::textcolour);
    const QColor back = colour(app::backcolour);
    for (QWidget* button : std::initializer_list<QWidget*>{
             Command1,  Command2,     Command4,  Command5,      Command6,  Command7,  Command12,
             Command13, CancelButton, OKButton,  Command19,     Command20, Command21, Command22,
             Command25, Command8,     Command10, cmdSelectFile, Command3,  Command11})
        forms::setBackColor(button, panel);
    for (QWidget* label :
         std::initializer_list<QWidget*>{Check6, Label25, Label26, lblnumofpics, Label28, Label35})
        forms::setForeColor(label, text);
    for (QWidget* check : std::initializer_list<QWidget*>{Check2, Check6, Check4}) {
        forms::setBackColor(check, panel);
        forms::setForeColor(check, text);
    }
    for (QWidget* control : std::initializer_list<QWidget*>{Label19, Label20, Label2, Label31, Label32,
                                                            Label1, textpath, Text3, Text5, Text9})
        forms::setForeColor(control, text);
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, textpath, Text3, Text5, Text9})
        forms::setBackColor(control, back);
    forms::setBackColor(Picture4, panel);
    app::keepTextReadable(this);
}

// What the editor changed in the row in hand is written as the window goes.
void tagscan::Form_Unload(int& Cancel) {
    if (walking())
        Cancel = 1;
    else
        DBsong->Close();
}

void tagscan::Command8_Click() {
    if (walking()) return;
    Picture4->hide();
    Picture9->hide();
    forms::Unload(*this);
}

void tagscan::Command13_Click() {
    forms::Unload(*this);
}

void tagscan::Command19_Click() {
    forms::Unload(*this);
}

void tagscan::CancelButton_Click() {
    if (walking()) return;
    hide();
    forms::Unload(*this);
}

// The main window's grid is rebuilt from the library; when it had moved on from the first
// page, it shows again the page it showed before.
void tagscan::updater() {
    forms::get<form1>().albumlister();
    rebuildGridKeepingPage();
    hide();
    forms::Unload(*this);
}

// The grid rebuilt from the library, showing again from the first album of the page it
// showed; the first page when no album is left there. The page's start is taken before
// the rebuild, as the number of slots may change with the number of albums.
void tagscan::rebuildGridKeepingPage() {
    form1& main = forms::get<form1>();
    albumxHold = main.albumx - main.X;
    main.unloader();
    if (albumxHold > 0 && albumxHold < main.ListAlbums->ListCount()) {
        main.albumx = albumxHold;
        main.display();
    }
}
