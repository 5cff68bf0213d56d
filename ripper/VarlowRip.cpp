/*
 * Builds the ripper window from absolutely placed controls, wires them to their handlers and
 * connects two components: a ripper that lists drives and WMA codecs, works the tray and reports
 * rip progress, and a disc lookup that reports status, disc id, artist, album and tracks.
 * Form_Load takes the music root from the stored settings or the system music folder before
 * calling allinfo. The artist and album boxes feed destination, and trackFile builds each track's
 * path from it, with names cleaned by safeName and cut by fitted to a byte limit. Track rows are
 * addressed from 1 through item.
 */
#include "ripper/VarlowRip.h"

#include "app/modules.h"
#include "controls/progress.h"
#include "controls/slider.h"
#include "options/skins.h"
#include "platform/cd/caudiocdripper.h"
#include "platform/cd/cfreedb.h"
#include "platform/forms/builders.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "platform/prompts/prompts.h"
#include "tables/settingsrow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using forms::newBox;
using forms::newButton;
using forms::newCheck;
using forms::newCombo;
using forms::newLabel;
using forms::place;

namespace {

// Form_Load starts the album type on the first entry.
const QStringList albumTypes = {QStringLiteral("Standard Album"), QStringLiteral("Multi-artist compilation")};

// The genre combo is editable with no insertion, so a typed genre stays as its text without
// joining the list; Form_Load's "Pop/Rock", not among these, is set that way.
const QStringList genres = {"Ambient",    "Beats",       "Blues",
                            "Classical",  "Comedy",      "Country",
                            "Dance",      "Disco",       "Easy Listening",
                            "Electronic", "Ethnic",      "Films & Musicals",
                            "Folk",       "Funk",        "Glam",
                            "Gothic",     "Grunge",      "Hip-Hop",
                            "House",      "Indie",       "Industrial",
                            "Jazz",       "Latin",       "Metal",
                            "New Wave",   "Oldies",      "Opera",
                            "Other",      "Pop",         "Punk",
                            "R&B",        "Raga",        "Rap",
                            "Reggae",     "Rock",        "Rock'n'Roll",
                            "Ska",        "Spoken Word", "Swing"};

// Shared by the bitrate and the maximum VBR combos.
const QStringList bitRates = {"32",  "40",  "48",  "56",  "64",  "80",  "96",
                              "112", "128", "160", "192", "224", "256", "320"};

const QStringList vbrQualities = {"very high",        "pretty high", "high",       "almost high", "middle",
                                  "less then middle", "almost low",  "pretty low", "ground"};

} // namespace

// Sizes are in twips, and the size is then fixed because every control sits at an absolute
// position. cboDevices_Click needs the lookup component, which is only made afterwards; the device
// combo stays empty until then, so its signal cannot fire early.
VarlowRip::VarlowRip() {
    setCaption(QStringLiteral("Varlow Ripper"));
    setWidth(10200);
    setHeight(8280);
    setFixedSize(size());
    createControls();
    connectComponents();
}

VarlowRip::~VarlowRip() = default;

void VarlowRip::createControls() {
    cboDevices = newCombo(this, {}, 120, 120, 4680);
    Command1 = newButton(this, QStringLiteral("Refresh"), 4920, 105, 1200, 360);
    cmdOpenCD = newButton(this, QStringLiteral("Open Tray"), 6240, 105, 1200, 360);
    cmdCloseCD = newButton(this, QStringLiteral("Close Tray"), 7560, 105, 1200, 360);
    lblID = newLabel(this, QString(), 8880, 165, 1200);

    // Coordinates are twips; newBox takes its text after the width and its height last.
    Text2 = newBox(this, 120, 600, 3720, QString(), 330);
    Text2->setToolTip(QStringLiteral("Artist"));
    Text1 = newBox(this, 3960, 600, 3720, QString(), 330);
    Text1->setToolTip(QStringLiteral("Album"));
    Label6 = newLabel(this, QStringLiteral("Year:"), 7800, 645, 600);
    txtyear = newBox(this, 8400, 600, 1680, QString(), 330);
    Combo1 = newCombo(this, albumTypes, 120, 1050, 3720);
    Combo2 = newCombo(this, genres, 3960, 1050, 3720);
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);

    createTrackList();
    Command2 = newButton(this, QStringLiteral("Uncheck All"), 120, 5205, 1440, 360);
    Label1 = newLabel(this, QStringLiteral("Rip To:"), 7920, 5265, 840);
    cboConvertTo = newCombo(this, {}, 8760, 5220, 1320);
    createMp3Frame();
    createWmaFrame();
    // Both encoder frames share one place, so at most one should show; cboConvertTo_Click picks
    // it.
    HideEncoderFrames(); // until a format is chosen

    Label2 = newLabel(this, QStringLiteral("Save in:"), 120, 6435, 840);
    txtdest = newLabel(this, QString(), 960, 6435, 8520);
    Command4 = newButton(this, QStringLiteral("..."), 9600, 6375, 480, 360);
    createStatusPanel();

    // These lists and the text box are never shown here, and the timer is not started here.
    List1 = new forms::ListBox(this);
    List1->hide();
    List2 = new forms::ListBox(this);
    List2->hide();
    txtAllReceivedData = new QPlainTextEdit(this);
    txtAllReceivedData->hide();
    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    connectControls();
}

void VarlowRip::connectControls() {
    // Clearing the combo, as Command1_Click does, reports index -1; the guard keeps that from
    // handing an empty drive name to the lookup.
    connect(cboDevices, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cboDevices_Click();
    });
    // Clearing this combo reports empty text, which hides both encoder frames.
    connect(cboConvertTo, &QComboBox::currentTextChanged, this, &VarlowRip::cboConvertTo_Click);
    // Same guard as for the drives: a cleared codec combo asks for no formats.
    connect(cboWMACodecs, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) cboWMACodecs_Click();
    });
    connect(cmdOpenCD, &QPushButton::clicked, this, &VarlowRip::cmdOpenCD_Click);
    connect(cmdCloseCD, &QPushButton::clicked, this, &VarlowRip::cmdCloseCD_Click);
    connect(Command1, &QPushButton::clicked, this, &VarlowRip::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VarlowRip::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &VarlowRip::Command4_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &VarlowRip::cmdCancel_Click);
    connect(cmdRip, &QPushButton::clicked, this, &VarlowRip::cmdRip_Click);
    connect(cmdStop, &QPushButton::clicked, this, &VarlowRip::cmdStop_Click);
    connect(Text1, &QLineEdit::textChanged, this, &VarlowRip::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &VarlowRip::Text2_Change);
    connect(Timer1, &QTimer::timeout, this, &VarlowRip::Timer1_Timer);
}

void VarlowRip::createTrackList() {
    lvwTracks = new QTreeWidget(this);
    place(lvwTracks, 120, 1500, 9960, 3600);
    lvwTracks->setRootIsDecorated(false);
    lvwTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwTracks->setHeaderLabels({QStringLiteral("Track"), QStringLiteral("Title"), QStringLiteral("Length"),
                                QStringLiteral("Type"), QStringLiteral("Progress")});
    // Widths in twips, turned into pixels; the array is indexed by column number, so it lines up
    // only while colTrack to colProgress are 0 to 4.
    const int widths[] = {900, 4800, 1050, 1050, 1500};
    for (int column = colTrack; column <= colProgress; ++column)
        lvwTracks->setColumnWidth(column, forms::px(widths[column]));
}

void VarlowRip::createMp3Frame() {
    froToMP3 = forms::newPictureBox(this);
    place(froToMP3, 120, 5700, 9960, 570);
    lblMP3Bit = newLabel(froToMP3, QStringLiteral("Bitrate:"), 120, 165, 840);
    cboMP3Bit = newCombo(froToMP3, bitRates, 960, 120, 960);
    lblMP3VBRMaxBit = newLabel(froToMP3, QStringLiteral("Max VBR:"), 2160, 165, 960);
    cboMP3VBRBit = newCombo(froToMP3, bitRates, 3120, 120, 960);
    // The check box has no text; Label5 beside it carries "VBR".
    chkMP3VBR = newCheck(froToMP3, QString(), 4320, 120, 300, 330);
    Label5 = newLabel(froToMP3, QStringLiteral("VBR"), 4620, 165, 480);
    lblMP3VBRQ = newLabel(froToMP3, QStringLiteral("VBR:"), 5400, 165, 600);
    cboQualityMP3 = newCombo(froToMP3, vbrQualities, 6000, 120, 2280);
}

void VarlowRip::createWmaFrame() {
    froToWMA = forms::newPictureBox(this);
    place(froToWMA, 120, 5700, 9960, 570);
    lblWMACodec = newLabel(froToWMA, QStringLiteral("Codec:"), 120, 165, 720);
    cboWMACodecs = newCombo(froToWMA, {}, 840, 120, 3360);
    lblWMAFormat = newLabel(froToWMA, QStringLiteral("Format:"), 4440, 165, 840);
    cboWMAFormat = newCombo(froToWMA, {}, 5280, 120, 4560);
}

void VarlowRip::createStatusPanel() {
    PicStatus = forms::newPictureBox(this);
    place(PicStatus, 120, 6870, 9960, 1260);
    Label7 = newLabel(PicStatus, QStringLiteral("Progress:"), 120, 150, 960);
    Progc = newProgress(PicStatus, 1080, 120, 4800);
    PrgTotal = newProgress(PicStatus, 1080, 480, 4800);
    Label4 = newLabel(PicStatus, QStringLiteral("Checking..."), 120, 870, 5760);
    cmdRip = newButton(PicStatus, QStringLiteral("Rip !"), 6120, 120, 1800, 600);
    // Rip and Stop start disabled; Command1_Click disables them again on every refresh.
    cmdRip->setEnabled(false);
    cmdStop = newButton(PicStatus, QStringLiteral("Stop"), 8040, 120, 1800, 600);
    cmdStop->setEnabled(false);
    cmdCancel = newButton(PicStatus, QStringLiteral("Cancel"), 8040, 780, 1800, 360);
    cmdCancel->setToolTip(QStringLiteral("Stop asking the CD database"));
}

void VarlowRip::connectComponents() {
    // Both components have the window as parent, so they go with it; the destructor has nothing of
    // its own to free.
    cAudioCDRipper1 = new cAudioCDRipper(this);
    connect(cAudioCDRipper1, &cAudioCDRipper::RipProgress, this, &VarlowRip::cAudioCDRipper1_RipProgress);
    connect(cAudioCDRipper1, &cAudioCDRipper::TrackRipped, this, &VarlowRip::cAudioCDRipper1_TrackRipped);
    connect(cAudioCDRipper1, &cAudioCDRipper::RipStopped, this, &VarlowRip::cAudioCDRipper1_RipStopped);
    connect(cAudioCDRipper1, &cAudioCDRipper::RipError, this, &VarlowRip::cAudioCDRipper1_RipError);

    cFreeDB1 = new cFreeDB(this);
    connect(cFreeDB1, &cFreeDB::StatusText, this, &VarlowRip::cFreeDB1_StatusText);
    connect(cFreeDB1, &cFreeDB::DiscId, this, &VarlowRip::cFreeDB1_DiscId);
    connect(cFreeDB1, &cFreeDB::ArtistFound, this, &VarlowRip::cFreeDB1_ArtistFound);
    connect(cFreeDB1, &cFreeDB::AlbumFound, this, &VarlowRip::cFreeDB1_AlbumFound);
    connect(cFreeDB1, &cFreeDB::TrackFound, this, &VarlowRip::cFreeDB1_TrackFound);
    connect(cFreeDB1, &cFreeDB::DataReceived, this, &VarlowRip::cFreeDB1_DataReceived);
}

void VarlowRip::Form_Load() {
    CDPresent = true;
    Combo1->setCurrentText(albumTypes.first());
    Combo2->setCurrentText(QStringLiteral("Pop/Rock"));
    if (const auto stored = app::readSettings()) RipRoot = stored->musicFolder.value_or(QString());
    // An empty or absent stored folder falls back to the system music folder.
    if (RipRoot.isEmpty()) RipRoot = app::SpecialFolderPath(shell::CSIDL_MYMUSIC);
    txtdest->setCaption(RipRoot);
    allinfo();
}

void VarlowRip::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Cancel is never set, so closing always goes ahead after the ripper is shut down and the
    // lookup's connection closed.
    cAudioCDRipper1->Shutdown();
    cFreeDB1->CloseConnection();
}

void VarlowRip::applyLook() {
    using app::setBack, app::setFore;
    // Combos, boxes and some labels get text and panel colours, the remaining labels text colour
    // only, the frames and rip buttons the panel back, and the other buttons the window back.
    setBack(this, app::backcolour);
    app::sliderColours(Progc);
    app::sliderColours(PrgTotal);
    for (QWidget* control : std::initializer_list<QWidget*>{
             cboDevices, Combo1, Combo2, cboWMACodecs, cboWMAFormat, cboMP3Bit, cboMP3VBRBit, cboQualityMP3,
             cboConvertTo, Label2, txtdest, Label4, Label6, Text1, Text2, txtyear, Label7}) {
        setFore(control, app::textcolour);
        setBack(control, app::panelcolour);
    }
    for (QWidget* label : std::initializer_list<QWidget*>{lblWMACodec, lblWMAFormat, Label5, lblMP3Bit,
                                                          lblMP3VBRMaxBit, lblMP3VBRQ})
        setFore(label, app::textcolour);
    for (QWidget* control :
         std::initializer_list<QWidget*>{froToMP3, froToWMA, chkMP3VBR, Command4, cmdRip, cmdStop, PicStatus})
        setBack(control, app::panelcolour);
    for (QWidget* button :
         std::initializer_list<QWidget*>{Command2, cmdCancel, cmdCloseCD, cmdOpenCD, Command1})
        setBack(button, app::backcolour);

    // A panel colour of 0 gives the track list the tooltip background instead.
    const QColor listBack = app::colourNumber(app::panelcolour) == 0
                                ? QApplication::palette().color(QPalette::ToolTipBase)
                                : app::colourFromText(app::panelcolour);
    forms::setBackColor(lvwTracks, listBack);
    setFore(lvwTracks, app::textcolour);
    // A rip picture that loads replaces the list's base brush, so it is drawn tiled behind the
    // rows instead of the plain colour.
    if (const auto picture = forms::LoadPicture(app::rippicpath)) {
        QPalette palette = lvwTracks->palette();
        palette.setBrush(QPalette::Base, QBrush(*picture));
        lvwTracks->setPalette(palette);
    }
    app::keepTextReadable(this);
}

void VarlowRip::cboDevices_Click() {
    cFreeDB1->SetDrive(cboDevices->currentText());
}

void VarlowRip::HideEncoderFrames() {
    froToMP3->hide();
    froToWMA->hide();
}

void VarlowRip::cboConvertTo_Click() {
    HideEncoderFrames();
    // Any other format leaves both frames hidden.
    if (cboConvertTo->currentText() == QLatin1String("MP3"))
        froToMP3->show();
    else if (cboConvertTo->currentText() == QLatin1String("WMA"))
        froToWMA->show();
}

void VarlowRip::cboWMACodecs_Click() {
    // Formats are asked for by the codec's index in the combo.
    FillWMAFormats();
}

void VarlowRip::cmdOpenCD_Click() {
    cAudioCDRipper1->OpenTray();
}

void VarlowRip::cmdCloseCD_Click() {
    cAudioCDRipper1->CloseTray();
}

void VarlowRip::Command2_Click() {
    // Afterwards tickedCount gives 0.
    for (int i = 0; i < lvwTracks->topLevelItemCount(); ++i)
        lvwTracks->topLevelItem(i)->setCheckState(colTrack, Qt::Unchecked);
}

void VarlowRip::cmdCancel_Click() {
    cFreeDB1->CancelQuery();
}

void VarlowRip::Text1_Change() {
    settleNames();
}

void VarlowRip::Text2_Change() {
    settleNames();
}

// Neither name box stays empty, and the destination follows them.
void VarlowRip::settleNames() {
    // Filling an empty box raises textChanged again, which re-enters here once and then finds both
    // boxes filled. So a box cleared while it held text is refilled at once.
    if (Text2->text().isEmpty()) Text2->setText(QStringLiteral("Unknown Artist"));
    if (Text1->text().isEmpty()) Text1->setText(QStringLiteral("Unknown Album"));
    txtdest->setCaption(destination());
}

void VarlowRip::Command4_Click() {
    // The browser starts at the current root; the choice is kept in the stored settings as the
    // music folder.
    const QString folder =
        prompts::BrowseForFolder(QStringLiteral("Locate the area to save your music files"), RipRoot, this);
    if (folder.isEmpty()) return; // cancelled: the music root stays as it was
    RipRoot = folder;
    txtdest->setCaption(destination());
    app::saveSettings({{settings::column::musicFolder, folder}}, this);
}

void VarlowRip::Command1_Click() {
    // Clearing each combo and box fires its change signal: the guards above skip the empty device
    // and codec, the format frames hide, and a name box that held text is refilled by settleNames.
    // allinfo then starts over with CDPresent true.
    cmdRip->setEnabled(false);
    cmdStop->setEnabled(false);
    Text1->clear();
    Text2->clear();
    cAudioCDRipper1->Shutdown();
    lvwTracks->clear();
    List1->Clear();
    List2->Clear();
    cboDevices->clear();
    CDPresent = true;
    cboConvertTo->clear();
    cboWMACodecs->clear();
    cboWMAFormat->clear();
    Text1->clear();
    Text2->clear();
    allinfo();
}

void VarlowRip::FillDrives() {
    // A first drive, once current, reaches the lookup through cboDevices_Click; with no drive
    // nothing is selected.
    cboDevices->addItems(cAudioCDRipper1->GetDrives());
    if (cboDevices->count() > 0) cboDevices->setCurrentIndex(0);
}

void VarlowRip::FillWMACodecs() {
    // Making the first codec current refills the formats through cboWMACodecs_Click.
    cboWMACodecs->addItems(cAudioCDRipper1->GetWMACodecs());
    if (cboWMACodecs->count() > 0) cboWMACodecs->setCurrentIndex(0);
}

void VarlowRip::FillWMAFormats() {
    const QStringList formats = cAudioCDRipper1->GetWMAFormats(cboWMACodecs->currentIndex());
    // The old formats go before the new ones are added, so a codec change never mixes two lists.
    cboWMAFormat->clear();
    cboWMAFormat->addItems(formats);
    if (cboWMAFormat->count() > 0) cboWMAFormat->setCurrentIndex(0);
}

namespace {

// The most bytes a folder or file name may have; a track's file also needs room for the
// ripper's ".part" while it is written.
constexpr qsizetype longestName = 255;
constexpr qsizetype partSuffix = 5;

// "/" would split a name and NUL cut it short; the other control characters (a newline or
// a tab from the CD database) have no place in a file name either.
QString safeName(QString name) {
    // For example "AC/DC" becomes "AC-DC", and a tab or newline becomes "-" as well.
    for (QChar& character : name)
        if (character == u'/' || character.category() == QChar::Other_Control) character = u'-';
    return name;
}

// `name` cut to at most `bytes` bytes as the file system spells it, in whole characters.
QString fitted(const QString& name, qsizetype bytes) {
    // With UTF-8 names, 300 ASCII characters and a limit of 255 stop at 255 here and the loop does
    // nothing; 200 two-byte characters give 400 bytes, and the loop drops one at a time down to
    // 127 characters, 254 bytes. A surrogate pair is dropped whole, and a high surrogate left
    // alone at the end by left() is dropped too.
    QString cut = name.left(bytes); // a character takes at least one byte
    while (!cut.isEmpty() && (QFile::encodeName(cut).size() > bytes || cut.back().isHighSurrogate()))
        cut.chop(cut.size() > 1 && cut.back().isLowSurrogate() ? 2 : 1);
    return cut;
}

} // namespace

QString VarlowRip::destination() const {
    QString root = RipRoot;
    // Trailing slashes go so exactly one separates root and album: "/music/" gives "/music/Artist
    // - Album/", and a root of "/" alone gives "/Artist - Album/".
    while (root.endsWith(u'/'))
        root.chop(1);
    // Artist first, then album; each is cleaned, and the joined folder name is cut to 255 bytes.
    const QString album = safeName(Text2->text()) + QStringLiteral(" - ") + safeName(Text1->text());
    return root + u'/' + fitted(album, longestName) + u'/';
}

QString VarlowRip::trackFile(QTreeWidgetItem* track, const QString& extension) const {
    const QString number = track->text(colTrack) + QStringLiteral(".  ");
    // With track "3" and extension ".mp3", the name begins "3.  " and room is 255 - 5 - 8 = 242
    // bytes for the title, so the whole name with ".part" stays within 255.
    const qsizetype room = longestName - partSuffix - QFile::encodeName(number + extension).size();
    return destination() + number + fitted(safeName(track->text(colTitle)), room) + extension;
}

QTreeWidgetItem* VarlowRip::item(int index) const {
    // Indexes from 1: item(1) is the first row, and item(0) asks for row -1, which Qt answers with
    // null.
    return lvwTracks->topLevelItem(index - 1);
}

int VarlowRip::tickedCount() const {
    int ticked = 0;
    // A row counts when its track column is checked.
    for (int i = 1; i <= lvwTracks->topLevelItemCount(); ++i)
        ticked += item(i)->checkState(colTrack) == Qt::Checked ? 1 : 0;
    return ticked;
}
