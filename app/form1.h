#pragma once

#include "platform/forms/controlarray.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/itemlist.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class Fader;
class MediaStrip;
class Slider;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class tagscan;
namespace forms {
class Label;
class ListBox;
class MenuArray;
} // namespace forms
namespace media {
class Player;
}

// The main window: the album grid, the track list and the player. Its start-up and
// shut-down and the album browser live under app/, its player half under player/.
class form1 : public forms::Form {
    Q_OBJECT
public:
    form1();
    ~form1() override;

    // Public variables, in the order the other windows know them.
    int albumx = 0;
    QString tagmode;
    int marker = 0;
    bool autoplay = false;
    QString Mode;
    bool playlistshuff = false;
    QString mnuvarname;
    QString genre;
    int MarkPlay = 0;
    int X = 0;

    // Procedures the other windows call.
    void UnloadAll(quintptr CallingWindowHandle);
    void cleantagscan();
    // While the scanner walks a folder: the grid and the button strip (the album menu, the
    // options that open the scanner, the ripper and the settings) are locked; the player,
    // the track list and the genre banner stay live.
    void lockLibrary(bool locked);
    void playlistsload();
    void playlistMenuRefresh();
    void albumlister();
    void Thumbs();
    void display();
    void loadletter();
    void unloader();
    // The grid rebuilt under the genre filter now in `genre`, and the banner naming it.
    void genreFilterChanged();
    void picker();
    void player();
    void RandomSub();
    void shuffleGo();
    void Jukeplayer();
    void jukeskip();
    void JukeBoxshuffle();
    void JukeBoxmode();
    void notjukemode();
    // Appends a track to the jukebox queue and starts it when the queue was empty; the
    // random refill marks its entries, whose plays are not counted.
    void queueTrack(const QString& text, const QString& path, bool randomRefill = false);
    // Queues the track selected in the track list, unless it was the last one queued.
    void queueListedTrack();
    // Fills the track list with the most played tracks; false when the library cannot be read.
    bool top100fill();
    void mnujukebox_Click();
    void mnunormal_Click();
    void mnushuff_Click();
    void mnuplayshuff_Click();
    void mnuskip_Click();
    void mnutop100_Click();
    void mnuaddnew_Click();
    void mnurip_Click();
    // The tag editor's opener, for the album menu's and the track list menu's entries.
    void tagger();
    void mnualbumtags_Click();
    void mnutagedit_Click();
    void muncover_Click();
    void mnudelalb_Click();
    void mnuren_Click();
    void mnugenre_Click();
    void mnuOpt_Click();
    void mnusearch_Click();
    void mnugenreplay_Click();
    void mnustats_Click();
    void mnuhelp_Click();
    void mnuexp_Click();
    void mnuadd_Click(int Index);
    void mnucreatenew_Click();
    void mnuplaylists_Click(int Index);
    void mnuplaydel_Click();
    void mnudelplays_Click(int Index);
    void mnult_Click();
    void mnudelsong_Click();
    // Adds the track `title` of `album` to the playlist `name`: a row in the library, and a
    // line of the track list when that playlist is on show. `owner` owns the messages.
    void addToPlaylist(const QString& name, const QString& album, const QString& title, QWidget* owner);
    // Ends any shuffled run (albumshuff, shuffdone, shufflist): called wherever the track
    // list gets a new source (a cover click, a playlist, the top-100 list, a random pick,
    // a change of mode), so that a shuffled album or playlist never carries into the
    // next. "Play this album shuffled" passes true: its run starts here, and listing the
    // album then fills shufflist.
    void newTrackSource(bool shuffledAlbum = false);
    // The grid rebuilt from the library after tracks were added or the library rebuilt.
    void libraryChanged();
    // An album's cover file holds a new picture: the grid's covers of that album, and the
    // large cover while its tracks are listed, show it at once, without a rebuild.
    void coverChanged(const QString& album, const QString& coverFile);
    // The window's colours and skin pictures from the colour and skin values, and its
    // panels flat (QFrame::Plain) or raised.
    void applyLook();
    void setPanelLook(QFrame::Shadow look);
    // Looks that the settings window changes at once, before its row is saved.
    void paintPanels(const QColor& colour); // the right-hand frame, both main panels, the track list
    void paintWindow(const QColor& colour);
    void paintText(const QColor& colour); // every album name, the track list, the album listed
    void setAlbumNameSize(qreal points);  // the first album name: the grid build gives it to the others
    void setTrackListSize(qreal points);
    QPixmap background() const;
    void setBackground(const QPixmap& picture); // a null picture clears the background
    void showRightPanelPicture(bool shown);     // the background shown now, or nothing
    void useOwnInterface(bool own);             // the media player's own strip in place of ours
    void setFirstCoverSize(int twips);

    // Event handlers of the player.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void ImagePic_Click();
    void media1_PlayStateChange(int NewState);
    void media1_MediaError(const QString& url);
    void Timer2_Timer();
    void Slider1_Scroll();
    void Slider1_MouseUp(int Button, int Shift, float X, float Y);
    void Fader1_Scrolling();

    // Event handlers of the jukebox.
    void Jukelist_MouseDown(int Button, int Shift, float X, float Y);
    void jukepic_Click();
    void mnujbdel_Click();
    void mnutop_Click();

    // The top-100 list is on show (the caption carries its mark) and its plays are not counted.
    bool top100list = false;

    // Event handlers of the track list.
    void SongsTidy_MouseDown(int Button, int Shift, float X, float Y);
    // The index of the track-list entry under a point in twips of the list, or -1 when the
    // point lies outside it. `ListBox` is not used: the track list is asked.
    int ListBoxHit(QWidget* ListBox, float X, float Y) const;

    // Event handlers of the album browser.
    void Label4_Click();
    void mnuglist_Click(int Index);
    void Image2_Click();
    void Image3_Click();
    void Form_KeyDown(int KeyCode, int Shift);
    void Charlabel_Click(int Index);
    void Charlabel_MouseMove(int Index);
    void Label6_MouseMove();
    void Image4_Click();
    void Image5_Click();
    void Image10_Click();
    void Image1_MouseDown(int Index, int Button);
    void Image1_OLEDragDrop(int Index, const QStringList& files);
    void Image1_MouseMove(int Index);
    void Image6_MouseMove();
    void Label1_MouseMove(int Index);
    void Picture2_MouseMove();
    void Image7_MouseMove();
    void Image8_MouseMove();

    // Controls.
    QFrame* Frame2 = nullptr;   // right-hand panel
    QLabel* Image9 = nullptr;   // right-hand panel picture
    QFrame* Picture1 = nullptr; // cover grid panel
    forms::Image* Image6 = nullptr;                            // grid background picture
    std::unique_ptr<forms::ControlArray<forms::Image>> Image1; // covers
    std::unique_ptr<forms::ControlArray<forms::Label>> Label1; // album names under the covers
    std::unique_ptr<forms::ControlArray<QFrame>> Shape2;       // the covers' shadows
    QFrame* letterbar = nullptr;
    std::unique_ptr<forms::ControlArray<forms::Label>> Charlabel; // "#" and "A" to "Z"
    forms::Label* Label6 = nullptr;        // strip at the top of the grid that shows the letter bar
    forms::PictureBox* Picture2 = nullptr; // button strip under the grid
    forms::Image* Image2 = nullptr;        // page back, down
    forms::Image* Image3 = nullptr;        // page forward, down
    forms::Image* Image4 = nullptr;        // options menu, down
    forms::Image* Image5 = nullptr;        // mode menu, down
    forms::Image* Image7 = nullptr;        // page back, up
    forms::Image* Image8 = nullptr;        // page forward, up
    forms::Image* Image10 = nullptr;       // help, down
    forms::Image* Image11 = nullptr;       // help, up
    forms::Image* Image12 = nullptr;       // mode menu, up
    forms::Image* Image13 = nullptr;       // options menu, up
    QFrame* Picture3 = nullptr;  // the program's own player panel
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QFrame* Shape3 = nullptr;
    Slider* Slider1 = nullptr; // the seek bar
    Fader* Fader1 = nullptr;   // the volume
    forms::Image* ImagePic = nullptr; // the large cover
    QLabel* ImageBank1 = nullptr;     // holds the stand-by cover
    forms::Label* LblPlaying = nullptr; // the album listed
    forms::Label* Label4 = nullptr;     // the genre banner
    forms::Label* passedOverNote = nullptr; // names the file last passed over as unplayable
    forms::Label* Label2 = nullptr;     // hidden: random track when the queue runs out
    forms::Label* Label3 = nullptr;     // hidden: shuffle the queue
    forms::ListBox* SongsTidy = nullptr; // the track list
    // hidden: the album names in order
    const std::unique_ptr<forms::ItemList> ListAlbums = std::make_unique<forms::ItemList>();
    forms::ListBox* shufflist = nullptr;  // hidden: titles still to play shuffled
    // hidden: Playlist mode, the file of each track-list entry
    const std::unique_ptr<forms::ItemList> playlistpath = std::make_unique<forms::ItemList>();
    forms::ListBox* Artistcount = nullptr;  // hidden: artist names, filled by the statistics window
    forms::ListBox* artist2 = nullptr;      // hidden: each artist's play count as text
    forms::ListBox* Jukelist = nullptr;     // the jukebox queue, entry 0 playing
    forms::ListBox* jukepathlist = nullptr; // hidden: the file of each queue entry
    forms::Image* jukepic = nullptr;        // the cover of the queue entry playing
    forms::Label* Label8 = nullptr;         // hidden: the title last queued
    QTimer* Timer2 = nullptr;         // seek-bar timer
    QTimer* noteTimer = nullptr;      // hides passedOverNote again
    media::Player* media1 = nullptr;  // the media player
    MediaStrip* media1View = nullptr; // the media player's own interface (settings column wmp)

    // Menus, shown as pop-ups: the genre banner's, the options button's, the mode
    // button's and the album cover's.
    QMenu* mnujbgenre = nullptr;
    forms::MenuArray* mnuglist = nullptr;
    QMenu* mnuset = nullptr;
    QAction* mnuOpt = nullptr;
    QAction* mnusearch = nullptr;
    QAction* mnuaddnew = nullptr;
    QAction* mnurip = nullptr;
    QAction* mnustats = nullptr;
    QAction* mnuhelp = nullptr;
    QMenu* mnumode = nullptr;
    QAction* mnunormal = nullptr;
    QAction* mnujukebox = nullptr;
    QAction* mnushuff = nullptr;
    QMenu* mnuplaylist = nullptr;
    QAction* mnugenreplay = nullptr;
    QMenu* mnumain = nullptr;
    QAction* mnult = nullptr;
    QAction* mnuplayshuff = nullptr;
    QAction* muncover = nullptr;
    QAction* mnualbumtags = nullptr;
    QAction* mnuskip = nullptr;
    QAction* mnuexp = nullptr;
    QAction* mnuren = nullptr;
    QAction* mnugenre = nullptr;
    QAction* mnudelalb = nullptr;
    QAction* mnutop100 = nullptr;
    QMenu* mnujuke = nullptr; // the queue's menu
    QAction* mnutop = nullptr;
    QAction* mnujbdel = nullptr;
    // The playlist menus: play (under "Playlist"), delete, and add (under the track list's
    // pop-up), each one entry per playlist; and the pop-up of a playlist's entries.
    forms::MenuArray* mnuadd = nullptr;
    QAction* mnucreatenew = nullptr;
    QMenu* mnudelplay = nullptr;
    forms::MenuArray* mnudelplays = nullptr;
    QMenu* mnupop = nullptr;
    QAction* mnutagedit = nullptr;
    QMenu* mnuplay2 = nullptr;
    forms::MenuArray* mnuplaylists = nullptr;
    QAction* mnudelsong = nullptr;
    QAction* mnucanc = nullptr;
    QMenu* mnuplaylist1 = nullptr;
    QAction* mnuplaydel = nullptr;

    // A cover as a grid slot shows it: the picture, and its stretch to the slot (null when
    // it is stretched as it is painted).
    struct SlotPicture {
        QPixmap picture;
        QPixmap stretched;
    };

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createGrid();
    void createButtons();
    void createRightPanel();
    void createMenus();
    void createPlayer();
    void createPlaylistMenus();
    void createTrackListMenus();
    void layoutToScreen();
    void findLibrary();
    static QString makeLibrary(const QString& folder, const QString& library);
    void readStartMode();
    void firstRun();
    // Whether the library holds no track (false when it cannot be opened).
    bool libraryEmpty() const;

    std::optional<QStringList> readAlbumNames() const;
    void applySettings();
    int largestCover() const;
    void layoutLetterBar();
    void layoutGrid();
    void layoutSlots();
    void loadSlot(int slot);
    bool jumpToLetter(const QString& letter);
    void showTrackListing();
    void openScannerTask(const QString& task, const std::function<void(tagscan&)>& arrange);
    // The caption of the cover slot last clicked; nothing when that slot is gone.
    std::optional<QString> markedAlbum() const;

    bool playPlaylistEntry();
    void trackNotFound();
    int playingIndex() const;
    void nameGenreFilter();
    void showGenreBanner();
    static bool screenHasRoomForBanner();
    void showPlayState(int state);
    void pausedbuttons();
    void playListedTrack();
    void playPlaylist(const QString& name);
    bool listPlaylist(const QString& name);
    bool showsPlaylist(const QString& name) const;
    static QString entryLine(const QString& title, const QString& displayName);
    void playAlbumTrack();
    void shuffledPick();
    void showCover(QLabel* image, const QString& albumArt);
    void seekToEnd();
    void createJukebox();
    bool isRandomRefill(int index) const;
    int menuEntryIndex() const;
    void removeFromQueue(int index);
    void selectQueueHead();
    void queueMovesOn(bool mayRefill);
    void clearListing();
    void refreshGrid();
    void leaveFor(const QString& mode);
    void refillQueue(const QString& album, const QString& title);
    void startTop100(bool notice);
    std::optional<QString> trackPath(const QString& album, const QString& title);
    // How a track left the player: played to its end, or passed over because its file
    // cannot be played. Either way what follows it starts by play mode; only a played
    // track is counted.
    enum class TrackEnd { Played, PassedOver };
    void trackFinished(TrackEnd how);
    bool trackEnded(TrackEnd how);
    bool jukeboxTrackEnded(TrackEnd how);
    void notePassedOver(const QString& url);
    bool countPlay(const QString& sql);
    void audioOutputFailed(const QString& reason);

    // Grid sizes in twips; 32-bit so that wide screens cannot overflow the sums.
    int thumbsize = 2300;
    int thumbgap = 140;
    bool noscroll = true;
    bool bouncevar = false;
    int lastthumb = 0;
    bool firstthumbs = true;
    bool albumshuff = false;
    bool shuffdone = false;
    int mediaended = 0;
    std::optional<int> gridHeight; // the grid's height before the queue took its foot
    int skipcount = 0;        // random picks in a row that fell on albums set to skip
    int passedOverInARow = 0; // files passed over since a track last started to play
    qulonglong queuedEntries = 0; // entries ever queued: each entry's number
    qulonglong menuEntry = 0;     // the number of the entry the queue's menu was opened on
    // The entry playing (a playlist's or an album's), kept apart from the track list's
    // selection, which the user moves: the end of the track counts this entry and moves
    // on from it.
    struct PlayingEntry {
        int index = -1;
        QString path;  // a playlist entry's file
        QString title; // an album track's title
    };
    PlayingEntry playingEntry;
    // The grid's album list as last read: the library it was read from, that file's stamp
    // then (see shell::fileStamp) and the genre filter it was read under.
    struct KeptAlbums {
        QString library;
        QString stamp;
        QString genre;
        QStringList names;
    };
    std::optional<KeptAlbums> keptAlbums;
    // The covers of the page last shown, by their files as they were then and the sizes
    // they were made at: a rebuild that shows them again (a rescan of an unchanged
    // collection, a change of mode) shows them without decoding them again.
    QHash<QString, SlotPicture> keptCovers;
};
