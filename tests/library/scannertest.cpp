/*
 * Helpers for scanner window tests: they build track files from a fixture and write attributes and
 * pictures through TagComponent, read text attributes back through its ReadTags signal, add and
 * query Song rows in the database at libraryPath(), and bring the main and tagscan windows into a
 * known state. Files from makeTrack and picture and rows from addTrackRow are what fileTags, rows
 * and albumArt read back.
 */
#include "tests/library/scannertest.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/tagscan.h"
#include "platform/db/database.h"
#include "platform/forms/controls.h"
#include "platform/tags/tagcomponent.h"
#include "tests/support/testenv.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>

// gtest uses this overload to print a QString in failure messages, quoted so leading or trailing
// blanks show.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void ScannerTest::writeFile(const QString& path, const QByteArray& bytes) {
    // The parent folder is made first so paths into new subfolders work; a failing ASSERT here
    // only leaves this helper, and the calling test goes on.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray ScannerTest::bytesOf(const QString& path) {
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void ScannerTest::makeTrack(const QString& path, const Tags& tags, const QList<QByteArray>& pictures) {
    // Only a case-insensitive .ogg ending picks the Ogg fixture; every other name, .wma included,
    // gets the MP3 bytes.
    const bool ogg = path.endsWith(QStringLiteral(".ogg"), Qt::CaseInsensitive);
    QFile fixture(testenv::dataFolder() +
                  (ogg ? QStringLiteral("/library/tone.ogg") : QStringLiteral("/library/tone.mp3")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    writeFile(path, fixture.readAll());
    tags::TagComponent component;
    for (const auto& [name, value] : tags)
        ASSERT_EQ(component.AddAttribute(path, name, value), tags::ResultCode::Success) << name.toStdString();
    // AddPicture takes a file path, so each picture goes through one temporary file, overwritten
    // per picture and removed at the end.
    const QString pictureFile = testenv::home() + QStringLiteral("/picture.tmp");
    for (const QByteArray& bytes : pictures) {
        writeFile(pictureFile, bytes);
        ASSERT_EQ(component.AddPicture(path, pictureFile, QStringLiteral("Cover Comment.")),
                  tags::ResultCode::Success);
    }
    QFile::remove(pictureFile);
}

ScannerTest::Tags ScannerTest::fileTags(const QString& path) {
    Tags found;
    tags::TagComponent component;
    // Tags are gathered from ReadTags emitted while ReadAttributes runs; BINARY entries are left
    // out.
    QObject::connect(&component, &tags::TagComponent::ReadTags,
                     [&found](int, const QString& name, const QString& type, const QString& value) {
                         if (type != QLatin1String("BINARY")) found << std::pair(name, value);
                     });
    component.ReadAttributes(path);
    return found;
}

QString ScannerTest::addTrackRow(const QString& path, const QString& displayName, const QString& title,
                                 const QString& artist, const QString& comment) const {
    auto library = db::Database::OpenDatabase(libraryPath());
    // A failure to open the database or recordset, add a row or update gives an empty string
    // instead of an ID.
    auto songs = library ? library->OpenRecordset(QStringLiteral("SELECT * FROM Song")) : nullptr;
    if (!songs || !songs->AddNew()) return QString();
    // An empty artist or comment is stored as null, not as empty text.
    const auto text = [](const QString& value) { return value.isEmpty() ? QVariant() : QVariant(value); };
    songs->setField(QStringLiteral("Path"), path);
    // For /m/a/x.mp3 the RootPath is /m/a/, with its trailing slash.
    songs->setField(QStringLiteral("RootPath"), QFileInfo(path).path() + u'/');
    songs->setField(QStringLiteral("DisplayName"), displayName);
    songs->setField(QStringLiteral("Title"), title);
    songs->setField(QStringLiteral("Artist"), text(artist));
    songs->setField(QStringLiteral("Comment"), text(comment));
    songs->setField(QStringLiteral("TrackNo"), QStringLiteral("01"));
    songs->setField(QStringLiteral("AlbumArt"), QStringLiteral("No Picture"));
    if (!songs->Update()) return QString();
    // The ID is read from the last row, taken to be the one just added.
    songs->MoveLast();
    return songs->text(QStringLiteral("ID"));
}

QByteArray ScannerTest::picture(const QColor& colour, const char* format) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

form1& ScannerTest::startWithOneTrack() {
    prepareLibrary();
    Song old;
    old.displayName = QStringLiteral("Old - Album");
    old.title = QStringLiteral("Old");
    addSong(old);
    return forms::get<form1>();
}

tagscan& ScannerTest::scanPage(const QString& folder) {
    tagscan& scanner = forms::get<tagscan>();
    forms::get<form1>().cleantagscan();
    scanner.Picture4->setVisible(true);
    scanner.textpath->setText(folder);
    return scanner;
}

tagscan& ScannerTest::openTask(const QString& task, const QString& album,
                               const std::function<void(tagscan&)>& opener) {
    form1& main = forms::get<form1>();
    // A loaded scanner is unloaded and pending deferred deletions are sent, so a window queued for
    // deletion is gone before get below fetches the scanner for this task.
    if (forms::isLoaded<tagscan>()) forms::Unload(forms::get<tagscan>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Task and album are set before the scanner is fetched and opened, so the opener and the
    // activation see them.
    main.tagmode = task;
    app::selalbum = album;
    tagscan& scanner = forms::get<tagscan>();
    opener(scanner);
    scanner.Show(&main);
    // EXPECT rather than ASSERT, so the scanner is still returned when activation never comes.
    EXPECT_TRUE(waitFor([&scanner] { return scanner.isActiveWindow(); })) << task.toStdString();
    return scanner;
}

QList<QStringList> ScannerTest::rows(const QString& sql) const {
    QList<QStringList> result;
    auto library = db::Database::OpenDatabase(libraryPath());
    auto found = library ? library->OpenRecordset(sql) : nullptr;
    if (!found) return result;
    for (; !found->eof(); found->MoveNext()) {
        QStringList fields;
        for (int i = 0; i < found->fieldCount(); ++i)
            fields << (found->field(i) ? found->text(i) : QStringLiteral("<null>"));
        result << fields;
    }
    return result;
}

QString ScannerTest::music(const QString& relative) {
    const QString root = testenv::home() + QStringLiteral("/Music/scan");
    // music("a/b") gives home + /Music/scan/a/b; no argument gives the root without a trailing
    // slash.
    return relative.isEmpty() ? root : root + u'/' + relative;
}

QStringList ScannerTest::albumArt(const QString& album) const {
    QStringList covers;
    // The album goes through SqlQuote inside single quotes; each row holds only AlbumArt, so
    // front() is that value.
    for (const QStringList& row : rows(QStringLiteral("SELECT AlbumArt FROM Song where DisplayName = '") +
                                       app::SqlQuote(album) + QStringLiteral("'")))
        covers << row.front();
    return covers;
}
