/*
 * Runs an external Python reader over a list of files in one process and turns each line of JSON
 * it prints into an IndependentReading, one per path and in order. Readings are compared as
 * multisets of items: surplus strikes off a copy of one reading's items for each item of the
 * other, and holdsAttribute, through the fieldNames table, leaves out the fields of edited
 * attributes. IndependentCheck takes its reading when it is built, so it must exist before the
 * write it judges.
 */
#include "tests/platform/tags/independentreader.h"

#include "tests/platform/tags/tagtestsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <map>

namespace {

// Debian's interpreter, which python3-mutagen installs for; another python3 on the PATH may
// lack it.
const QString python = QStringLiteral("/usr/bin/python3");

IndependentReading readingOf(const QJsonObject& json) {
    IndependentReading reading;
    // Keys the reader leaves out come back as false or empty, so a line without "read" counts as
    // an unread file.
    reading.read = json["read"].toBool();
    reading.error = json["error"].toString();
    reading.audio = json["audio"].toString();
    for (const QJsonValue& item : json["items"].toArray()) {
        const QJsonArray parts = item.toArray();
        // Each item is a three-element array: family, name, value.
        reading.items.append({parts[0].toString(), parts[1].toString(), parts[2].toString()});
    }
    return reading;
}

// The names each format gives the fields of an attribute: ID3v2.3/2.4 and v2.2 frames, MP4
// atoms, Vorbis comment fields and APEv2 items, ASF attributes, RIFF INFO fields. A year is written as a
// date, so the frames of the old date's parts go with it.
const std::map<QString, QStringList> fieldNames = {
    {"Title", {"TIT2", "TT2", "\u00a9nam", "TITLE", "INAM"}},
    {"Author", {"TPE1", "TP1", "\u00a9ART", "ARTIST", "IART"}},
    {"WM/AlbumTitle", {"TALB", "TAL", "\u00a9alb", "ALBUM", "IPRD"}},
    {"WM/Year", {"TDRC", "TYER", "TYE", "TDAT", "TDA", "TIME", "TIM", "\u00a9day", "DATE", "YEAR", "ICRD"}},
    {"WM/TrackNumber", {"TRCK", "TRK", "trkn", "TRACKNUMBER", "TRACK", "ITRK"}},
    {"WM/Genre", {"TCON", "TCO", "\u00a9gen", "gnre", "GENRE", "IGNR"}},
    {"Description", {"COMM", "COM", "\u00a9cmt", "COMMENT", "ICMT"}},
    {"WM/Picture", {"APIC", "PIC", "covr", "METADATA_BLOCK_PICTURE", "PICTURE", "COVERART", "COVERARTMIME"}},
};

// The items of `from` that `than` does not hold as often, those of the edited attributes
// left out; the tag's properties too unless `withProperties`.
QList<IndependentItem> surplus(const IndependentReading& from, const IndependentReading& than,
                               const QStringList& edited, bool withProperties) {
    // A copy whose items are struck off one at a time, so repeats count: with from holding A, A, B
    // and than holding A, B, the second A is found.
    QList<IndependentItem> left = than.items;
    QList<IndependentItem> found;
    for (const IndependentItem& item : from.items) {
        // Items of edited attributes never count; properties, families starting with "~", count
        // only when withProperties is set.
        if (holdsAttribute(item, edited) || (!withProperties && item.family.startsWith('~'))) continue;
        if (!left.removeOne(item)) found << item;
    }
    return found;
}

QStringList shown(const QList<IndependentItem>& items) {
    QStringList shown;
    for (const IndependentItem& item : items)
        shown << item.shown();
    return shown;
}

} // namespace

// E.g. family "id3", name "TIT2" and value "Old title" show as "id3 TIT2: Old title".
QString IndependentItem::shown() const {
    return family + " " + name + ": " + value;
}

QList<IndependentReading> readIndependently(const QStringList& paths) {
    // No paths, no process.
    if (paths.isEmpty()) return {};
    QProcess reader;
    reader.start(python, QStringList{QStringLiteral(VARLOW_INDEPENDENT_READER)} + paths);
    const bool finished = reader.waitForFinished(120000);
    const QByteArray output = reader.readAllStandardOutput();
    // One two-minute wait covers every file of the run; a run that does not finish or exits
    // non-zero fails the test with the reader's error output, but whatever it printed is still
    // parsed.
    EXPECT_TRUE(finished && reader.exitCode() == 0) << reader.readAllStandardError().toStdString();
    QList<IndependentReading> readings;
    for (const QByteArray& line : output.split('\n'))
        if (!line.isEmpty()) readings.append(readingOf(QJsonDocument::fromJson(line).object()));
    // Resizing pads a short run with default, unread readings and cuts extra ones, so callers can
    // index the result by the position of each path.
    EXPECT_EQ(readings.size(), paths.size());
    readings.resize(paths.size());
    return readings;
}

IndependentReading readIndependently(const QString& path) {
    // constFirst always has an element here, since the resize above makes one reading for the one
    // path.
    return readIndependently(QStringList{path}).constFirst();
}

bool holdsAttribute(const IndependentItem& item, const QStringList& attributes) {
    // A tag property never belongs to an attribute.
    if (item.family.startsWith('~')) return false;
    for (const QString& attribute : attributes) {
        const auto names = fieldNames.find(attribute);
        // An item matches by its own name in any case, as an ASF "WM/AlbumTitle" attribute does,
        // or by a format's name for the attribute: an "id3" item named "TYER" holds "WM/Year".
        const bool named = item.name.compare(attribute, Qt::CaseInsensitive) == 0;
        if (named || (names != fieldNames.end() && names->second.contains(item.name, Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

QList<IndependentItem> itemsLost(const IndependentReading& before, const IndependentReading& after,
                                 const QStringList& edited) {
    // Properties count here, so a tag whose version changed shows its old version as lost.
    return surplus(before, after, edited, true);
}

QList<IndependentItem> itemsAdded(const IndependentReading& before, const IndependentReading& after,
                                  const QStringList& edited) {
    // The surplus of after over before, with properties left out.
    return surplus(after, before, edited, false);
}

// The reading is taken at construction, so the object must be built before the file is written.
IndependentCheck::IndependentCheck(const QString& path) : m_path(path), m_before(readIndependently(path)) {
    EXPECT_TRUE(m_before.read) << "mutagen cannot read the file before the write: "
                               << m_before.error.toStdString();
}

void IndependentCheck::expectKeptBeside(const QStringList& edited) const {
    const IndependentReading after = readIndependently(m_path);
    // On an unread file the comparisons below would list every earlier item as lost, so the check
    // stops here.
    ASSERT_TRUE(after.read) << "mutagen cannot read the written file: " << after.error.toStdString();
    EXPECT_EQ(shown(itemsLost(m_before, after, edited)), QStringList()) << "lost, as mutagen reads it";
    EXPECT_EQ(shown(itemsAdded(m_before, after, edited)), QStringList()) << "added, as mutagen reads it";
    EXPECT_EQ(after.audio, m_before.audio) << "the audio, as the independent reader bounds it";
}
