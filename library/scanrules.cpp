/*
 * Applies the walk's rules to one file: wildcard matching of names against the scan patterns,
 * cleaning of artist and album texts for filing, and normalising of track numbers. deriveSong
 * combines these to fill every Song column but AlbumArt from a file's tags, folder and name.
 */
#include "library/scanrules.h"

#include "app/modules.h"

#include <QStringList>

#include <algorithm>

namespace scanrules {

namespace {

const QString notSpecified = QStringLiteral("Not Specified");
const QString noArtist = QStringLiteral("No Artist Specified");

bool sameLetter(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Wildcard match of the whole name: "*" any run of characters, "?" exactly one.
bool matchesPattern(QStringView name, QStringView pattern) {
    // On a mismatch, the last star takes one more name character and matching resumes after it.
    // For example, with "*.mp3" against "a.mp3.mp3", the star first covers "a" and the rest
    // matches ".mp3". The pattern then runs out at the second ".", so the star retries until it
    // covers "a.mp3".
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1; // last "*" seen, to retry from when a later part fails
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || sameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool MatchSpec(const QString& name, const QString& patterns) {
    // Empty parts, from ";;", a trailing ";" or blanks alone, are skipped.
    for (QStringView pattern : QStringView(patterns).tokenize(u';')) {
        while (!pattern.isEmpty() && pattern.front() == u' ')
            pattern = pattern.mid(1);
        if (!pattern.isEmpty() && matchesPattern(name, pattern)) return true;
    }
    return false;
}

QString cleanName(const QString& text) {
    // Most names hold none of the characters replaced, and they are filed as they stand.
    auto replaced = [](QChar c) {
        switch (c.unicode()) {
        case u':':
        case u'\\':
        case u'/':
        case u'*':
        case u'?':
        case u'"':
        case u'&':
            return true;
        default:
            return false;
        }
    };
    if (std::none_of(text.begin(), text.end(), replaced)) return text;
    static const QStringList pairs = {QStringLiteral(":"), QStringLiteral("-"),  QStringLiteral("\\"),
                                      QStringLiteral("-"), QStringLiteral("/"),  QStringLiteral("-"),
                                      QStringLiteral("*"), QStringLiteral("-"),  QStringLiteral("?"),
                                      QString(),           QStringLiteral("\""), QStringLiteral("-"),
                                      QStringLiteral("&"), QStringLiteral("&&")};
    // When multireplace gives nothing, the text comes back uncleaned.
    return app::multireplace(text, 1, pairs).value_or(text);
}

QString filedArtist(const QString& artist, bool dropLeadingThe) {
    QString filed = cleanName(artist);
    // The test runs on the cleaned name, so "Theatre" stays. A bare "The " leaves nothing and
    // files under the missing-artist words.
    if (dropLeadingThe && filed.left(4).toLower() == QLatin1String("the ")) filed = filed.mid(4);
    return filed.isEmpty() ? noArtist : filed;
}

QString filedAlbum(const QString& album) {
    const QString filed = cleanName(album);
    return filed.isEmpty() ? notSpecified : filed;
}

QString displayName(const QString& artist, const QString& album, bool compilation, bool dropLeadingThe) {
    if (compilation) return filedAlbum(album);
    return filedArtist(artist, dropLeadingThe) + QStringLiteral(" - ") + filedAlbum(album);
}

QString trackNumber(const QString& text) {
    const qsizetype slash = text.indexOf(u'/');
    const QStringView number = QStringView(text).left(slash < 0 ? text.size() : slash);
    if (number.isEmpty()) return QStringLiteral("00");
    // Only a lone digit is padded; a lone non-digit such as "A" comes back as it stands.
    if (number.size() == 1 && number[0].isDigit()) {
        QString padded(2, u'0');
        padded[1] = number[0];
        return padded;
    }
    // For example, "1234/20" gives "12", while three characters, as in "123", stay whole.
    if (number.size() > 3) return number.left(2).toString();
    return slash < 0 ? text : number.toString();
}

SongFields deriveSong(const TagTexts& tags, const QString& folder, const QString& fileName,
                      bool dropLeadingThe) {
    SongFields row;
    row.path = folder + fileName;
    row.rootPath = folder;
    row.genre = tags.genre;
    row.dated = tags.year;
    row.comment = tags.description;

    row.album = filedAlbum(tags.album);
    row.artist = filedArtist(tags.artist, dropLeadingThe);
    row.trackNo = trackNumber(tags.trackNo);
    // The file name less its last four characters stands in: "song.mp3" gives "song", and a name
    // under four characters gives "".
    row.title =
        tags.title.isEmpty() ? fileName.left(std::max<qsizetype>(0, fileName.size() - 4)) : tags.title;
    // This gives the same key displayName would, built from the fields already filed, with a
    // Description of "Compilation" marking a compilation.
    row.displayName = row.comment == QLatin1String("Compilation")
                          ? row.album
                          : row.artist + QStringLiteral(" - ") + row.album;
    return row;
}

} // namespace scanrules
