// Filling the library from the music folders: the full rescan, "Add to Library", their
// folder pickers, and the folder walk that both run.
#include "library/tagscan.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "library/coverbatch.h"
#include "library/filelistbox.h"
#include "library/foldercovers.h"
#include "library/folderlisting.h"
#include "library/rebuild.h"
#include "library/songwriter.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/media/player.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "platform/tags/sidecopy.h"
#include "player/playermodule.h"
#include "tables/song.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTime>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <functional>
#include <future>
#include <utility>
#include <vector>

namespace {

const QString pickerTitle = QStringLiteral("Locate the area that contains your music files");
// How often a walk shows its progress: often enough to look live, seldom enough that
// drawing does not slow the walk.
constexpr int progressIntervalMs = 50;
// How often it lets the windows handle what is waiting (the player, a click): often enough
// that nothing seems to wait, seldom enough that the asking costs the walk nothing.
constexpr int eventIntervalMs = 10;

// A count as "###,###,###,##0" shows it.
QString grouped(long count) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(static_cast<qlonglong>(count));
}

// Counted by SQLite without reading the rows out: the count runs while the main window
// rebuilds, and reading out every album's name took the cores that decode its covers.
int rowCount(const QString& sql) {
    auto library = app::openLibrary();
    const auto count = library ? library->CountRows(sql) : std::nullopt;
    return count ? static_cast<int>(*count) : 0;
}

struct LibraryCounts {
    int albums = 0;
    int artists = 0;
};

LibraryCounts countLibrary() {
    return {rowCount(songs::albumNamesToCount()), rowCount(songs::artistNames())};
}

QString countsCaption(const LibraryCounts& counts, long tracks) {
    return QStringLiteral("Albums scanned: %1.   Artists identified: %2.  Tracks catalogued: ")
               .arg(counts.albums)
               .arg(counts.artists) +
           grouped(tracks);
}

void enable(std::initializer_list<QWidget*> controls, bool enabled) {
    for (QWidget* control : controls)
        control->setEnabled(enabled);
}

// Does `work` (a step of the rebuild) on a worker thread while the windows take their new
// state: the main window shows locked at once, and stays drawn while a slow disk writes.
std::optional<QString> whileShowing(std::function<std::optional<QString>()> work) {
    QFutureWatcher<std::optional<QString>> done;
    done.setFuture(QtConcurrent::run(std::move(work)));
    while (!done.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done.result();
}

// How many entries a walk passed over, and why, as the end of its status; "" for none.
QString passedOverText(long unreadableFolders, long unnamed) {
    QStringList reasons;
    if (unreadableFolders > 0)
        reasons
            << (unreadableFolders == 1
                    ? QStringLiteral("1 folder that could not be read")
                    : QStringLiteral("%1 folders that could not be read").arg(grouped(unreadableFolders)));
    if (unnamed > 0)
        reasons << (unnamed == 1 ? QStringLiteral("1 name that is not UTF-8")
                                 : QStringLiteral("%1 names that are not UTF-8").arg(grouped(unnamed)));
    return reasons.isEmpty() ? QString()
                             : QStringLiteral(" - Passed over: ") + reasons.join(QStringLiteral(", "));
}

} // namespace

// While a walk runs the scanner refuses a second walk, a task switch and closing; the other
// windows, whose menus and buttons open the scanner's tasks, take no input and stay open.
// The main window keeps its player in the user's hands and locks only what could start
// another walk or change the library.
class tagscan::Walk : public QObject {
public:
    explicit Walk(tagscan& window) : window(window) {
        window.walk = this;
        window.setCursor(Qt::WaitCursor);
        for (forms::Form* other : forms::loadedForms()) {
            if (other == &window) continue;
            if (auto* main = qobject_cast<form1*>(other)) {
                main->lockLibrary(true);
            } else {
                others.emplace_back(other, other->isEnabled());
                other->setEnabled(false);
            }
            other->installEventFilter(this);
            guarded.emplace_back(other);
        }
    }
    ~Walk() override {
        window.walk = nullptr;
        window.unsetCursor();
        for (const QPointer<forms::Form>& other : guarded) {
            if (!other) continue;
            other->removeEventFilter(this);
            if (auto* main = qobject_cast<form1*>(other.data())) main->lockLibrary(false);
        }
        for (const auto& [other, wasEnabled] : others)
            if (other) other->setEnabled(wasEnabled);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
        event->ignore();
        return true;
    }

private:
    tagscan& window;
    std::vector<QPointer<forms::Form>> guarded;                 // kept from closing
    std::vector<std::pair<QPointer<forms::Form>, bool>> others; // disabled, with their state before
};

// "SCAN": the library is rebuilt keeping the settings and playlists, then the music
// folder is catalogued into it.
void tagscan::cmdSelectFile_Click() {
    if (walking()) return;
    Text3->setText(QStringLiteral("Clearing existing database"));
    const QString folder = textpath->text();
    if (folder.isEmpty()) return;
    if (!readableFolder(folder)) {
        Text3->setText(QStringLiteral("Status: Ready"));
        return;
    }
    const std::initializer_list<QWidget*> startControls = {cmdSelectFile, Command8, Check2, Check6,
                                                           Command10};
    enable(startControls, false);
    form1& main = forms::get<form1>();
    std::future<LibraryCounts> counts;
    {
        const Walk guard(*this);
        const auto failed = [&](const QString& failure) {
            Text3->setText(QStringLiteral("Status: Ready"));
            enable(startControls, true);
            prompts::MsgBox(
                QStringLiteral("Varlow could not rebuild its music library, so the library was left as "
                               "it was:\n\n") +
                    failure,
                prompts::vbExclamation, app::apptitle, this);
        };
        app::stopmedia();
        // The walk fills a new library, which takes the library's place only once it is whole.
        rebuild::NewLibrary library(app::dbpathvar);
        const QString rebuildTemplate = shell::assetPath(QStringLiteral("tracks.bak"));
        if (const auto failure = whileShowing([&] { return library.make(rebuildTemplate); })) {
            failed(*failure);
            return;
        }
        Text5->setText(QStringLiteral("Commenced: ") + QTime::currentTime().toString(Qt::TextDate));
        QElapsedTimer clock;
        clock.start();
        Text3->setText(QStringLiteral("Searching..."));
        const long saved = catalogueFolder(folder, QStringLiteral("*.mp3;*.wma; *.ogg"), library.path(),
                                           SongWriter::Target::NewLibrary);
        if (const auto failure = whileShowing([&] { return library.swapIn(); })) {
            failed(*failure);
            return;
        }
        const double seconds = std::round(static_cast<double>(clock.elapsed()) / 10.0) / 100.0;
        Text5->setText(QStringLiteral("Time taken: ") + app::timeformat(seconds) + u's');
        Text3->setText(QStringLiteral("Library complete - Tracks catalogued: ") + grouped(trackCount) +
                       passedOverText(unreadableFolders, unnamedEntries));
        // The counts are read on a thread of their own while the main window rebuilds on
        // the new library.
        counts = std::async(std::launch::async, countLibrary);
        Picture9->setVisible(true);
        Label21->setCaption(QStringLiteral("Finished! Click done to continue..."));
        Label23->setCaption(QStringLiteral(
            "* Don't forget to go to Settings to pick an album cover size and colour scheme that suits you"));
        Label24->setCaption(
            QStringLiteral("* Read the Help files for advice about dealing with bad tags - especially "
                           "from compilation albums.  Go to Settings to scan for artwork"));
        Command8->setEnabled(true);
        if (saved < trackCount) {
            // The message stands over the page whole.
            Label22->setCaption(countsCaption(counts.get(), trackCount));
            reportUnsaved(saved);
        }
    }
    main.libraryChanged();
    if (counts.valid()) Label22->setCaption(countsCaption(counts.get(), trackCount));
    app::saveSettings({{settings::column::article, Check6->isChecked() ? 1 : 0}}, this);
}

// "Add to Library": the music of one folder is added to the tracks already there.
void tagscan::Command20_Click() {
    if (walking()) return;
    const QString folder = textpath2->text();
    if (folder.isEmpty() || !readableFolder(folder)) return;
    if (!app::openLibrary()) {
        prompts::MsgBox(QStringLiteral("Varlow could not open its music library:\n\n") + app::dbpathvar,
                        prompts::vbExclamation, app::apptitle, this);
        return;
    }
    Command20->setEnabled(false);
    Label2->hide();
    {
        const Walk guard(*this);
        QElapsedTimer clock;
        clock.start();
        Label17->setCaption(QStringLiteral("Please wait - updating Library..."));
        const long saved = catalogueFolder(folder, QStringLiteral("*.mp3;*.wma"), app::dbpathvar,
                                           SongWriter::Target::Library);
        Label17->setCaption(QStringLiteral("Update complete - tracks catalogued: ") + grouped(trackCount) +
                            QStringLiteral(" - Time taken: ") +
                            QString::number(static_cast<double>(clock.elapsed()) / 1000.0, 'f', 2) +
                            QStringLiteral("  seconds") + passedOverText(unreadableFolders, unnamedEntries));
        reportUnsaved(saved);
    }
    forms::get<form1>().libraryChanged();
}

// The music folder of the scan page; a chosen folder is also kept as the settings' music folder.
void tagscan::Command10_Click() {
    const QString chosen = prompts::BrowseForFolder(pickerTitle, QString(), this);
    if (chosen.isEmpty()) return;
    textpath->setText(chosen);
    app::saveSettings({{settings::column::musicFolder, chosen}}, this);
}

// "Rebuild Library": the add page gives way to the scan page.
void tagscan::Command21_Click() {
    if (walking()) return;
    showScanPage();
}

// The scan page with the music folder last chosen, as the settings window and the add
// page's "Rebuild Library" open it.
void tagscan::showScanPage() {
    setCaption(QStringLiteral("Varlow Library Database"));
    forms::get<form1>().cleantagscan();
    showPanel(Picture4);
    forms::setBackColor(Picture4, app::colourFromText(app::backcolour));
    setHeight(7970);
    setWidth(13155);
    forms::setBackColor(Picture3, app::colourFromText(app::panelcolour));
    if (const auto stored = app::readSettings(); stored && stored->musicFolder)
        textpath->setText(*stored->musicFolder);
}

// "Browse" of the add page: a chosen folder goes into the box; either way the page can add.
void tagscan::Command22_Click() {
    if (walking()) return;
    const QString chosen = prompts::BrowseForFolder(pickerTitle, QString(), this);
    if (!chosen.isEmpty()) textpath2->setText(chosen);
    Command20->setEnabled(true);
}

bool tagscan::readableFolder(const QString& folder) {
    if (folderlisting::list(folder)) return true;
    prompts::MsgBox(QStringLiteral("Varlow cannot read the folder \"%1\", so the library was left as it was.")
                        .arg(folder),
                    prompts::vbExclamation, app::apptitle, this);
    return false;
}

void tagscan::reportUnsaved(long saved) {
    if (saved >= trackCount) return;
    prompts::MsgBox(
        QStringLiteral("Varlow could not save %1 of the %2 tracks it found into its music library.")
            .arg(trackCount - saved)
            .arg(trackCount),
        prompts::vbExclamation, app::apptitle, this);
}

// The walk of one search into the library file `library`, with the scan state set up for
// it; the number of rows saved.
long tagscan::catalogueFolder(const QString& typed, const QString& patterns, const QString& library,
                              SongWriter::Target target) {
    // The library keeps full paths: a folder typed relative to wherever the program was
    // started would name other files, or none, after a start from elsewhere.
    const QString folder =
        QDir::isRelativePath(typed) ? QDir::cleanPath(QDir::current().absoluteFilePath(typed)) : typed;
    scanRoot = folder.endsWith(u'/') ? folder : folder + u'/';
    scanPattern = patterns;
    trackCount = 0;
    entryCount = 0;
    unreadableFolders = 0;
    unnamedEntries = 0;
    visitedFolders.clear();
    writer = std::make_unique<SongWriter>(library, target);
    newCovers = std::make_unique<CoverBatch>();
    clearPicture();
    progressClock.start();
    eventClock.invalidate(); // the first entry lets them in at once
    SearchForFiles(scanRoot);
    showProgress();
    writer->flush(); // the last rows go in while the covers are made durable
    // The covers are on the disk before the caller shows the library whose rows name them.
    const QStringList unwritten = newCovers->commit();
    newCovers.reset();
    const long saved = writer->finish();
    writer.reset();
    nameFolderPictures(unwritten, library);
    return saved;
}

// Depth first, each folder's entries in name order; folders whose names begin with "."
// are left out, and a folder reached again through a link is not walked twice. What a
// walk killed midway left in a folder goes as the walk passes it.
void tagscan::SearchForFiles(const QString& sRoot) {
    const auto id = folderlisting::folderId(sRoot);
    if (!id || !visitedFolders.insert(*id).second) return;
    const auto entries = folderlisting::list(sRoot);
    if (!entries) {
        ++unreadableFolders;
        return;
    }
    FolderCovers covers(sRoot, *entries);
    for (const folderlisting::Entry& entry : *entries) {
        const bool folder = entry.kind == folderlisting::Entry::Kind::Folder;
        const bool file = entry.kind == folderlisting::Entry::Kind::File;
        if (folder && !entry.name.startsWith(u'.')) {
            if (entry.named)
                SearchForFiles(sRoot + entry.name + u'/');
            else
                ++unnamedEntries;
        } else if (file && scanrules::MatchSpec(entry.name, scanPattern)) {
            if (entry.named)
                catalogue(sRoot, entry.name, covers);
            else
                ++unnamedEntries;
        } else if (file && entry.named && entry.name.startsWith(u'.')) {
            removeLeftover(sRoot, entry.name);
        }
        afterEntry();
    }
    newCovers->folderDone(sRoot);
}

// A hidden file that a tag write, or a walk, killed midway left behind.
void tagscan::removeLeftover(const QString& folder, const QString& name) {
    if (CoverBatch::isLeftover(name))
        QFile::remove(folder + name);
    else
        tags::SideCopy::removeLeftover(folder, name);
}

void tagscan::catalogue(const QString& folder, const QString& name, FolderCovers& covers) {
    ++trackCount;
    std::optional<scanrules::SongFields> row;
    const auto derive = [&] { row = scanrules::deriveSong(readTexts(), folder, name, Check6->isChecked()); };
    // The tag's pictures are taken only for an album that has no cover file yet.
    readAttributes(folder + name, [&] {
        derive();
        return covers.coverOf(row->displayName).isEmpty();
    });
    if (!row) derive();
    File1->setPath(folder);
    row->albumArt = coverFor(*row, covers);
    lastTitle = row->title;
    lastAlbum = row->displayName;
    if (writer) writer->add(std::move(*row));
}

// The album's cover: its cover file in the folder, else the file's tag picture written as
// that cover file (hidden, so that the folder-picture rule of the folder's other albums
// passes it over), else (when asked for) the folder's first picture, else none. A cover
// file written from a later track's tag is named by the album's tracks of the folder
// catalogued before it too, so that the album shows its cover whichever track the picture
// is in.
QString tagscan::coverFor(const scanrules::SongFields& row, FolderCovers& covers) {
    if (QString existing = covers.coverOf(row.displayName); !existing.isEmpty()) return existing;
    const QString coverName = FolderCovers::coverName(row.displayName);
    if (!coverData.isEmpty() && newCovers->add(row.rootPath + coverName, coverData)) {
        covers.add(coverName);
        const QString cover = row.rootPath + coverName;
        if (const std::optional<QString> named = covers.takeLeftWithout(row.displayName); named && writer)
            writer->renameCover(row.rootPath, row.displayName, *named, cover);
        return cover;
    }
    const QString picture = folderPicture(row.rootPath);
    covers.leftWithout(row.displayName, picture);
    return picture;
}

// The folder's first picture when the walk is asked for one, else none; File1 lists the folder.
QString tagscan::folderPicture(const QString& folder) {
    if (Check2->isChecked() && File1->ListCount() > 0) return folder + File1->List(0);
    return songs::noPicture;
}

// The rows that name a cover the walk could not write name what they would have named
// without it. Seldom more than a few: a folder that takes no new file is found before its
// covers are written.
void tagscan::nameFolderPictures(const QStringList& unwrittenCovers, const QString& libraryFile) {
    if (unwrittenCovers.isEmpty()) return;
    auto library = db::Database::OpenDatabase(libraryFile);
    if (!library) return;
    const bool inTransaction = library->BeginTrans();
    for (const QString& cover : unwrittenCovers) {
        const QString folder = FolderCovers::folderOf(cover);
        File1->setPath(folder);
        const QString picture = folderPicture(folder);
        auto rows = library->OpenRecordset(songs::tracksNamingCover(cover));
        for (; rows && !rows->eof(); rows->MoveNext()) {
            rows->Edit();
            rows->setField(QStringLiteral("AlbumArt"), picture);
            rows->Update();
        }
    }
    if (inTransaction) library->CommitTrans();
}

void tagscan::afterEntry() {
    ++entryCount;
    if (trackCount == 1000) Picture9->setVisible(true);
    if (trackCount == 2000 || trackCount == 3000) labelchange();
    if (progressClock.hasExpired(progressIntervalMs)) {
        showProgress();
        progressClock.restart();
    }
    if (!eventClock.isValid() || eventClock.hasExpired(eventIntervalMs)) {
        QCoreApplication::processEvents();
        eventClock.start();
    }
}

void tagscan::showProgress() {
    Text3->setText(QStringLiteral("Building Tag Library - Tracks identified so far: ") + grouped(trackCount));
    Label1->setCaption(lastTitle);
    // The album as its folder names it: "&" once, not doubled as captions keep it.
    Text9->setText(app::plainName(lastAlbum));
}

void tagscan::labelchange() {
    if (trackCount == 2000) {
        Label21->setCaption(QStringLiteral("You can also:"));
        Label22->setCaption(QStringLiteral("* Right click on an Album Cover and select Get Cover Art to grab "
                                           "an image from Google in seconds!"));
        Label23->setCaption(QStringLiteral(
            "* If you have many albums, jump to a letter via the keyboard or on-screen letterbar"));
        Label24->setCaption(
            QStringLiteral("* Create a Playlist of your favourite songs.  * Edit tags via right click"));
    } else if (trackCount == 3000) {
        Label21->setCaption(QStringLiteral("Some more tips:"));
        Label22->setCaption(QStringLiteral(
            "* Try out one of the built in Themes on the settings screen - or create your own"));
        Label23->setCaption(QStringLiteral("* Search for tracks or artists using the Search screen"));
        Label24->setCaption(
            QStringLiteral("* Go and make a cup of tea!  You obviously have many songs on your PC... :-)"));
    }
}
