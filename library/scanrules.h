#pragma once

#include <QString>

// The rules by which the folder walk turns one audio file into one library row.
namespace scanrules {

// The tag values the walk reads from a file, as read (empty when the file lacks the tag).
struct TagTexts {
    QString title = {};       // "Title"
    QString artist = {};      // "Author"
    QString album = {};       // "WM/AlbumTitle"
    QString trackNo = {};     // "WM/TrackNumber"
    QString genre = {};       // "WM/Genre"
    QString year = {};        // "WM/Year"
    QString description = {}; // "Description"
};

// One Song row as the walk writes it. An empty text is a column left empty (Null).
struct SongFields {
    QString path = {};
    QString rootPath = {}; // the folder, ending with "/"
    QString displayName = {};
    QString title = {};
    QString artist = {};
    QString album = {};
    QString genre = {};
    QString trackNo = {};
    QString dated = {};
    QString comment = {};
    QString albumArt = {}; // chosen by the cover rules, outside this derivation
};

// True when `name` matches one of the semicolon-separated patterns ("*.mp3;*.wma; *.ogg"):
// blanks before a pattern are ignored, letters compare without regard to case, "*" stands
// for any characters and "?" for one.
bool MatchSpec(const QString& name, const QString& patterns);

// An artist or album as filed: ":", "\", "/", "*" and the double quote become "-", "?"
// goes, and every "&" is doubled (a caption shows "&&" as "&").
QString cleanName(const QString& text);

// An artist or album as the library files it: cleaned, and the walk's words for a
// missing one when nothing is left. `dropLeadingThe` files "The Band" under "Band".
QString filedArtist(const QString& artist, bool dropLeadingThe = false);
QString filedAlbum(const QString& album);

// The album key: the album alone for a compilation, otherwise artist, " - " and album,
// both as filed.
QString displayName(const QString& artist, const QString& album, bool compilation,
                    bool dropLeadingThe = false);

// The two-character track number: "3/12" gives "03", "" gives "00", "7" gives "07";
// longer numbers stay, except that more than three characters keep only the first two.
QString trackNumber(const QString& text);

// Every column but AlbumArt, from the tags, the folder (ending with "/") and the file's
// name; `dropLeadingThe` files "The Band" under "Band".
SongFields deriveSong(const TagTexts& tags, const QString& folder, const QString& fileName,
                      bool dropLeadingThe);

} // namespace scanrules
