#pragma once

#include "platform/cd/toc.h"
#include "platform/forms/form.h"

#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class Slider;
class cAudioCDRipper;
class cFreeDB;
namespace forms {
class Label;
class ListBox;
} // namespace forms

// The ripper window: lists the drives and the disc's tracks, names them from the CD
// database, rips the ticked tracks one after another to tagged MP3 or WMA files in an
// album folder under the music root, and adds each finished file to the library.
class VarlowRip : public forms::Form {
    Q_OBJECT
public:
    VarlowRip();
    ~VarlowRip() override;

    // Window state.
    QString RipRoot;      // music root; album folders are made below it
    int CurrentTrack = 0; // 1-based item of the track being ripped
    int rippedThisRun = 0;
    int TimerTicks = 0;   // ticks of Timer1 since the lookup began
    bool CDPresent = true;

    // Handlers and procedures.
    void cboDevices_Click();
    void cboConvertTo_Click();
    void cboWMACodecs_Click();
    void cmdOpenCD_Click();
    void cmdCloseCD_Click();
    void Command1_Click(); // "Refresh"
    void Command2_Click(); // "Uncheck All"
    void Command4_Click(); // "...": the music root
    void cmdCancel_Click();
    void Text1_Change();
    void Text2_Change();
    void FillDrives();
    void FillWMACodecs();
    void FillWMAFormats();
    void HideEncoderFrames();
    // The window's colours from the colour values, and the ripper picture behind the track list.
    void applyLook();

    // Reading and naming the disc.
    void allinfo();
    void identify();
    void Timer1_Timer();

    // The rip run.
    void cmdRip_Click();
    void cmdStop_Click();
    void RipTracks();
    void ConvertTask(int track);

    // Controls.
    QTreeWidget* lvwTracks = nullptr; // "Track", "Title", "Length", "Type", "Progress"
    QComboBox* cboDevices = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdOpenCD = nullptr;
    QPushButton* cmdCloseCD = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* Text2 = nullptr;     // artist
    QLineEdit* Text1 = nullptr;     // album
    forms::Label* Label6 = nullptr; // "Year:"
    QLineEdit* txtyear = nullptr;
    QComboBox* Combo1 = nullptr;    // album type
    QComboBox* Combo2 = nullptr;    // genre
    forms::Label* Label1 = nullptr; // "Rip To:"
    QComboBox* cboConvertTo = nullptr;
    QFrame* froToMP3 = nullptr;
    forms::Label* lblMP3Bit = nullptr;
    QComboBox* cboMP3Bit = nullptr;
    forms::Label* lblMP3VBRMaxBit = nullptr;
    QComboBox* cboMP3VBRBit = nullptr;
    QCheckBox* chkMP3VBR = nullptr;
    forms::Label* Label5 = nullptr; // "VBR"
    forms::Label* lblMP3VBRQ = nullptr;
    QComboBox* cboQualityMP3 = nullptr;
    QFrame* froToWMA = nullptr;
    forms::Label* lblWMACodec = nullptr;
    QComboBox* cboWMACodecs = nullptr;
    forms::Label* lblWMAFormat = nullptr;
    QComboBox* cboWMAFormat = nullptr;
    forms::Label* Label2 = nullptr; // "Save in:"
    forms::Label* txtdest = nullptr;
    QPushButton* Command4 = nullptr;
    QFrame* PicStatus = nullptr;
    forms::Label* Label7 = nullptr; // "Progress:"
    Slider* Progc = nullptr;        // the current track
    Slider* PrgTotal = nullptr;     // the run
    forms::Label* Label4 = nullptr; // status line
    forms::Label* lblID = nullptr;  // disc id
    QPushButton* cmdRip = nullptr;
    QPushButton* cmdStop = nullptr;
    forms::ListBox* List1 = nullptr; // received titles
    forms::ListBox* List2 = nullptr; // received track numbers
    QPlainTextEdit* txtAllReceivedData = nullptr;
    QTimer* Timer1 = nullptr;
    cAudioCDRipper* cAudioCDRipper1 = nullptr;
    cFreeDB* cFreeDB1 = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    enum Column { colTrack, colTitle, colLength, colType, colProgress };

    // The library row of the track being ripped, added once its file is complete.
    struct SongRow {
        QString trackNo, album, title, artist, genre, comment, dated, displayName, rootPath, path;
    };

    void createControls();
    void createTrackList();
    void createMp3Frame();
    void createWmaFrame();
    void createStatusPanel();
    void connectControls();
    void connectComponents();

    // Reading and naming the disc.
    void noDisc();
    void offline();
    void prepareLookup();
    void giveUp(const QString& message);
    void settleNames();
    void fallbackTitles();
    void fillTitles();
    void enableRip();

    // The rip run.
    bool discUnchanged();
    QString chooseFormat();
    void stripArticle();
    void setRunning(bool running);
    void endRun(const QString& message, int icon);
    void setProgress(int track, const QString& text);
    // False when the row could not be written.
    bool addSong(const SongRow& row);

    void cFreeDB1_StatusText(const QString& text);
    void cFreeDB1_DiscId(const QString& id);
    void cFreeDB1_ArtistFound(const QString& artist);
    void cFreeDB1_AlbumFound(const QString& album);
    void cFreeDB1_TrackFound(const QString& discId, int number, const QString& title);
    void cFreeDB1_DataReceived(const QString& text);
    void cAudioCDRipper1_RipProgress(int percent);
    void cAudioCDRipper1_TrackRipped();
    void cAudioCDRipper1_RipStopped();
    void cAudioCDRipper1_RipError(int code, const QString& text);

    // The album folder and the file of a track as the user typed the names, a "/" or a
    // control character in a name becoming "-" so that it stays one folder or file, and a
    // name too long for the file system cut short.
    QString destination() const;
    QString trackFile(QTreeWidgetItem* item, const QString& extension) const;
    QTreeWidgetItem* item(int index) const;
    int tickedCount() const;

    // The disc as it was listed, to tell a disc swapped since.
    std::optional<cd::Toc> listedToc;
    SongRow rippingRow;
};
