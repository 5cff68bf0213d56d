#pragma once

#include "library/scanrules.h"
#include "library/songwriter.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/tags/resultcode.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

class CoverBatch;
class DataControl;
class FileListBox;
class FolderCovers;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextBrowser;
namespace db {
class Database;
class Recordset;
} // namespace db
namespace forms {
class Label;
}
namespace tags {
class TagComponent;
}

// The scanner window: one window for every library task, each on a panel of its own at
// the window's top-left corner. form1's `tagmode` names the task: the opener shows the
// task's panel, and every activation fills it. Its own tasks here: adding a folder of
// music, the full rescan of the music folder, and reading a file's tags into the editor's
// boxes.
class tagscan : public forms::Form {
    Q_OBJECT
public:
    tagscan();
    ~tagscan() override;

    // The task panels.
    QFrame* Picture3 = nullptr; // tag editor
    QFrame* genrebox = nullptr; // album genre
    QFrame* Picture4 = nullptr; // the scan page
    QFrame* Picture5 = nullptr; // rename album
    QFrame* Picture6 = nullptr; // delete album or song
    QFrame* Picture7 = nullptr; // add music
    QFrame* Frame4 = nullptr;   // cover art

    // Labels that every task showing them moves onto its own panel.
    forms::Label* Label2 = nullptr; // add page: the hint; rename page: the album's comment
    forms::Label* Label3 = nullptr; // the album (or the track's path) in hand

    // Add page.
    QPushButton* Command22 = nullptr; // "Browse"
    QPushButton* Command21 = nullptr; // "Rebuild Library"
    QPushButton* Command20 = nullptr; // "Add to Library"
    QPushButton* Command19 = nullptr; // "Close"
    QLineEdit* textpath2 = nullptr;   // the folder to add
    forms::Label* Label11 = nullptr;
    forms::Label* Label12 = nullptr;
    forms::Label* Label17 = nullptr; // progress and result

    // Scan page.
    QPushButton* cmdSelectFile = nullptr; // "SCAN"
    QPushButton* Command10 = nullptr;     // "Browse to Music Folder"
    QPushButton* Command8 = nullptr;      // "Done"
    QLineEdit* textpath = nullptr;        // the music folder
    QCheckBox* Check2 = nullptr;          // cover from the folder's pictures
    QCheckBox* Check6 = nullptr;          // file "The Band" under "Band"
    QLineEdit* Text3 = nullptr;           // status
    QLineEdit* Text5 = nullptr;           // start and time taken
    QLineEdit* Text9 = nullptr;           // the album being catalogued
    FileListBox* File1 = nullptr;         // the pictures of the folder being catalogued
    forms::Label* Label1 = nullptr;       // the title being catalogued
    forms::Label* Label19 = nullptr;
    forms::Label* Label20 = nullptr;
    forms::Label* Label25 = nullptr;
    forms::Label* Label26 = nullptr;
    QFrame* Picture9 = nullptr; // tips, and the summary at the end
    forms::Label* Label21 = nullptr;
    forms::Label* Label22 = nullptr;
    forms::Label* Label23 = nullptr;
    forms::Label* Label24 = nullptr;

    // Tag editor: the boxes that a file's tags fill and the row's columns they show.
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QFrame* Picture8 = nullptr; // "please wait"
    forms::Label* Label18 = nullptr;
    QTableWidget* grid = nullptr;
    QLineEdit* txtAlbum = nullptr;
    QLineEdit* txtArtist = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtTrackNum = nullptr;
    QLineEdit* cboGenre = nullptr;
    QLineEdit* txtyear = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtCopyright = nullptr;
    QPlainTextEdit* txtlyric = nullptr;
    QLineEdit* txtencodedby = nullptr;
    QLineEdit* txtURL = nullptr;
    QLineEdit* txtOriginalArtist = nullptr;
    QLineEdit* txtComposer = nullptr;
    QLineEdit* Combotxt = nullptr; // DisplayName
    QLineEdit* rootpath = nullptr;
    QLineEdit* Text6 = nullptr; // RootPath
    QLineEdit* Text7 = nullptr; // AlbumArt
    QLineEdit* textimg = nullptr;
    forms::Label* txtSourceFile = nullptr; // Path: the file whose tags are shown
    forms::Label* Label16 = nullptr;       // ID
    forms::Label* lblartist = nullptr;
    forms::Label* lblalbum = nullptr;
    forms::Label* lbltitle = nullptr;
    forms::Label* lbltracknum = nullptr;
    forms::Label* lblgenre = nullptr;
    forms::Label* lblyear = nullptr;
    forms::Label* Label4 = nullptr; // how the album will be displayed
    forms::Label* Label13 = nullptr;
    forms::Label* Label14 = nullptr;
    forms::Label* Label15 = nullptr;
    forms::Label* lblnumofpics = nullptr;
    QCheckBox* Check1 = nullptr;      // multi-artist compilation
    QCheckBox* Check4 = nullptr;      // file without a leading "The"
    forms::Image* LocImage = nullptr; // the album's cover file
    forms::Image* ImgCover = nullptr; // the file's tag picture
    QPushButton* Command3 = nullptr;  // "Done"
    QPushButton* Command11 = nullptr; // "Cancel"
    // The save buttons, one per attribute.
    QPushButton* Command15 = nullptr; // album
    QPushButton* Command16 = nullptr; // title
    QPushButton* Command17 = nullptr; // genre
    QPushButton* Command18 = nullptr; // track number
    QPushButton* Command9 = nullptr;  // year
    QPushButton* cmdSaveArtist = nullptr;

    // Cover art.
    QTextBrowser* WebBrowser1 = nullptr; // the start page
    QLabel* imagecoll = nullptr;         // the picture that "Okay" makes the cover
    forms::Label* Labelcoll = nullptr;
    QPushButton* Command1 = nullptr;  // "Google"
    QPushButton* Command2 = nullptr;  // "Cancel"
    QPushButton* Command4 = nullptr;  // "Paste from Clipboard"
    QPushButton* Command5 = nullptr;  // "Browse PC"
    QPushButton* Command6 = nullptr;  // "<< Back"
    QPushButton* Command7 = nullptr;  // "Okay"
    QPushButton* Command25 = nullptr; // "Auto Scan"

    // The tag editor's picture menus: the tag picture's and the cover file's.
    QMenu* imgmnu = nullptr;
    QAction* mnuimgtag = nullptr;  // "Add an Image to Tag"
    QAction* mnudeltag = nullptr;  // "Delete an Image from tag"
    QAction* mnusavetag = nullptr; // "Save Tag Image to Disk"
    QMenu* mnuimg2 = nullptr;
    QAction* mnueditimg = nullptr; // "Add/Edit Image"

    // Rename.
    QLineEdit* Text2 = nullptr;
    forms::Label* Label8 = nullptr;
    forms::Label* Label9 = nullptr;
    forms::Label* Label35 = nullptr;
    QCheckBox* Check8 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // Delete album or song.
    QLineEdit* Text4 = nullptr;
    forms::Label* Label10 = nullptr;
    forms::Label* Label28 = nullptr;
    QCheckBox* Check5 = nullptr;
    QPushButton* Command12 = nullptr; // "OK"
    QPushButton* Command13 = nullptr; // "Cancel"

    // Genre.
    QComboBox* Combo2 = nullptr;
    QPushButton* Command23 = nullptr; // "OK"
    QPushButton* Command24 = nullptr; // "Cancel"
    forms::Label* Label31 = nullptr;
    forms::Label* Label32 = nullptr;
    forms::Label* Label33 = nullptr;
    forms::Label* Label34 = nullptr;

    // The window's data control and its tag component (a new one at every activation).
    DataControl* DBsong = nullptr;
    std::unique_ptr<tags::TagComponent> cTags;

    // Scan state, set by the callers of SearchForFiles.
    QString scanRoot;    // ends with "/"
    QString scanPattern; // "*.mp3;*.wma; *.ogg" or "*.mp3;*.wma"
    long trackCount = 0; // files catalogued
    long entryCount = 0; // folder entries visited
    long pictureCount = 0;
    bool hasPicture = false;
    // What the walk passed over: folders it could not list, and folders and audio files
    // whose names are not UTF-8.
    long unreadableFolders = 0;
    long unnamedEntries = 0;

    // Reading a file's tags into the boxes; the result code of the read.
    tags::ResultCode ReadTags(const QString& sFileName);
    void ReadBinariesTags(const QString& sFileName);
    void cTags_ReadTags(int wIndex, const QString& sName, const QString& sType, const QString& sValue);
    void cTags_ReadBinaryTags(int wIndex, const QString& pwszAttribName, const QByteArray& picture);
    // The message for a tag component's result code; "" for a code it does not know.
    static QString errortext(quint32 code);
    // The index of the attribute a box shows, as text ("" when none was read).
    static QString Tag(const QWidget* control);
    static void setTag(QWidget* control, const QString& tag);

    // Catalogues the audio files below `sRoot` (ending with "/") into the library.
    void SearchForFiles(const QString& sRoot);
    void labelchange();
    void LocalImage();
    void showLocalImage(const QString& coverFile);
    // Rebuilds the main window's grid from the library (on the page it showed) and closes.
    void updater();
    // Whether a folder walk is running: nothing may then start another, switch the task
    // or close a window.
    bool walking() const { return walk != nullptr; }

    // The cover art task: the album in hand (`selalbum`) gets a new cover picture.
    void showCoverPage();
    void Command1_Click();  // an image search in the web browser
    void Command6_Click();  // back to the page shown before
    void Command4_Click();  // the picture on the clipboard
    void Command5_Click();  // a picture file
    void Command7_Click();  // the picture becomes the album's cover
    void Command2_Click();  // closes without a change
    void Command25_Click(); // the web cover finder, beside this window

    // The tag editor's pictures.
    void ImgCover_Click();
    void LocImage_Click();
    void mnuimgtag_Click();
    void mnudeltag_Click();
    void mnusavetag_Click();
    void mnueditimg_Click();

    void Form_Activate() override;
    void Form_Paint();
    void cmdSelectFile_Click();
    void Command8_Click();
    void Command10_Click();
    void Command13_Click();
    void Command19_Click();
    void Command20_Click();
    void Command21_Click();
    // The openers of the tasks: each sets the window's size and caption, shows its own
    // panel alone and colours it. The caller writes form1's `tagmode` and shows the window.
    // The scan page, with the music folder last chosen.
    void showScanPage();
    // The add page; with an empty library it offers only the rebuild. `album` is the
    // caption of the cover last clicked, when there is one.
    void showAddPage(bool emptyLibrary, const std::optional<QString>& album);
    // The tag editor, on the album in hand (`selalbum`), coloured like the main window.
    void showEditorPage();
    // Deleting the album in hand, or with `oneSong` the track chosen in the main window.
    void showDeletePage(bool oneSong);
    // Renaming the album in hand, or setting its genre; `album` as showAddPage's.
    void showRenamePage(const std::optional<QString>& album);
    void showGenrePage(const std::optional<QString>& album);
    // Hides every task panel.
    void hidePanels();
    void Command22_Click();
    void CancelButton_Click();

    // The tag editor: each save writes one attribute into the file, then the row follows.
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();
    void Command9_Click();
    void cmdSaveArtist_Click();
    // Keeps the display name and the compilation mark in step with artist and album;
    // false when the file's comment could not be written (nothing then changes).
    bool checks();
    // Writes the comment box into the file; false (after telling the user) on failure.
    bool savecomment();
    // Writes the row in hand and shows the album's tracks again.
    void fresher();
    void grid_Click();
    void Check1_Click();
    void Check4_Click();
    void txtAlbum_Click();
    void txtTitle_Click();
    void txtArtist_Click();
    void Command3_Click();
    void Command11_Click();
    void Combotxt_Change();

    // Album maintenance.
    // Moves one file to the desktop's trash; never deletes it for good.
    bool MoveToRecycleBin(const QString& FileSpec, bool NoConfirm);
    void Command12_Click();
    void Command23_Click();
    void Command24_Click();
    void OKButton_Click();

protected:
    void Form_Unload(int& Cancel) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Walk;

    void createAddPage();
    void createScanPage();
    void createEditor();
    void createEditorBoxes();
    void createCoverPage();
    void createRenamePage();
    void createDeletePage();
    void createGenrePage();
    void placeSharedLabels(QWidget* panel);
    void rebuildGridKeepingPage();
    // Shows `panel` at the window's top-left corner.
    void showPanel(QFrame* panel);
    void paintIfColoursChanged();
    void newTagComponent();

    void setupEditor();
    void createSaveButtons();
    void connectEditor();
    bool saveAttribute(QLineEdit* box, const QString& name, int column);
    bool writeAttribute(QLineEdit* box, const QString& name);
    void setGridCell(int column, const QString& text);
    void showTagWriteFailure(tags::ResultCode result, const QString& file);
    static bool noRoomToRewrite(const QString& file);
    void showDisplayNamePreview();
    void filingBoxClicked(QCheckBox* box);
    void deleteTrack(bool fromDisk);
    void deleteAlbum(bool fromDisk);
    void tellTrashFailures(const QStringList& stayed);
    void setupCover();
    void setupFromQuery(const QString& sql, const std::function<void(db::Recordset&)>& fill);
    void setupGenre();

    // Reads the attributes; the pictures too, from the same reading, when the file has some
    // and `picturesWanted`, asked once the attributes are in, answers true.
    tags::ResultCode readAttributes(const QString& sFileName,
                                    const std::function<bool()>& picturesWanted = {});
    scanrules::TagTexts readTexts() const;
    void clearPicture();
    // The boxes of the attributes, in the order of readValues.
    std::array<QWidget*, 13> boxes() const;
    // The boxes of the attributes that have no column in the library.
    std::array<QWidget*, 6> unboundBoxes() const;

    // The walk.
    long catalogueFolder(const QString& typed, const QString& patterns, const QString& library,
                         SongWriter::Target target);
    void removeLeftover(const QString& folder, const QString& name);
    void catalogue(const QString& folder, const QString& name, FolderCovers& covers);
    QString coverFor(const scanrules::SongFields& row, FolderCovers& covers);
    QString folderPicture(const QString& folder);
    void nameFolderPictures(const QStringList& unwrittenCovers, const QString& libraryFile);
    void afterEntry();
    void showProgress();
    bool readableFolder(const QString& folder);
    void reportUnsaved(long saved);

    // One value read from the file: the value and the attribute's index.
    using ReadValue = std::optional<std::pair<QString, int>>;
    std::array<ReadValue, 13> readValues; // in the order of the attribute-to-box table
    QByteArray coverData; // the bytes of the picture in ImgCover (during a walk, of the last picture read)

    Walk* walk = nullptr;
    std::unique_ptr<SongWriter> writer;
    std::unique_ptr<CoverBatch> newCovers; // the cover files the walk writes
    std::set<std::pair<unsigned long long, unsigned long long>> visitedFolders;
    QElapsedTimer progressClock;
    QElapsedTimer eventClock;
    QString lastTitle; // the title and album of the track catalogued last, as the progress shows them
    QString lastAlbum;
    QString paintedColours;    // the colours Form_Paint last applied
    int albumxHold = 0;        // the first album of the page the main window showed before its rebuild
    bool filingTicked = false; // the user changed a filing box of the editor since it opened

    // Cover art and the tag pictures.
    void createPictureMenus();
    // The picture filter of the window's open-file dialogs.
    static QString pictureFilter();
    // Shows `picture` (a picture file's bytes; empty for none) in imagecoll.
    void setCandidate(const QByteArray& picture);
    // Writes the candidate as the album's cover file and points the album's rows at it;
    // the failure's message, or nothing.
    std::optional<QString> commitCover();
    // Every row of the album in hand names `cover`: all of them or none.
    bool setAlbumCover(db::Database& library, const QString& cover);
    // Writes a hidden cover file; false after telling the user why it could not be written.
    bool writeCoverFile(const QString& path, const QByteArray& picture);
    void showPictureFailure(const QString& message);
    QByteArray candidate; // the picture shown in imagecoll
};
