#pragma once

#include "tests/support/uitest.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <utility>

// Texts in test failures as text.
void PrintTo(const QString& text, std::ostream* out);

class form1;
class tagscan;

// A scanner window test: small tagged MP3 files made from the fixture, a main window on a
// library that already holds a track, and the library's rows read back.
class ScannerTest : public UiTest {
protected:
    using Tags = QList<std::pair<QString, QString>>;

    // Copies the fixture MP3 (an Ogg Vorbis file for a name ending in ".ogg") to `path`,
    // making its folders, and gives it these attributes and pictures (the bytes of
    // picture files), in order.
    static void makeTrack(const QString& path, const Tags& tags = {}, const QList<QByteArray>& pictures = {});
    // The text attributes of a file, as name and value, in the component's order.
    static Tags fileTags(const QString& path);
    // Adds a Song row for the file at `path` (the folder is its RootPath); the columns
    // not given stay empty. Returns the row's ID.
    QString addTrackRow(const QString& path, const QString& displayName, const QString& title,
                        const QString& artist = QString(), const QString& comment = QString()) const;
    // Writes `bytes` as a file, making its folders.
    static void writeFile(const QString& path, const QByteArray& bytes);
    // A file's bytes; none when it cannot be read.
    static QByteArray bytesOf(const QString& path);
    // A small picture of one colour as a JPEG or PNG file's bytes.
    static QByteArray picture(const QColor& colour, const char* format = "JPG");

    // The main window on a library that holds one track ("Old - Album", "Old").
    form1& startWithOneTrack();
    // The scanner on its scan page for `folder`, as the settings window opens it.
    tagscan& scanPage(const QString& folder);
    // The scanner opened on `task` for `album` as the main window opens it: `opener` is the
    // task's opener; the window is shown and its activation has filled the task.
    tagscan& openTask(const QString& task, const QString& album, const std::function<void(tagscan&)>& opener);
    // The rows of a query, each as its fields' texts.
    QList<QStringList> rows(const QString& sql) const;
    // The AlbumArt of each of an album's rows.
    QStringList albumArt(const QString& album) const;
    // A folder below the test's music folder.
    static QString music(const QString& relative = QString());
};
