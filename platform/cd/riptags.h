#pragma once

#include <QString>

namespace cd {

// The tags a ripped track gets, as typed in the ripper window.
struct RipTags {
    QString album;
    QString artist;
    QString compilation; // "Compilation" marks a multi-artist album; stored as the comment
    QString genre;
    QString year;
    QString title;
    QString track;
};

enum class RipFileType { Mp3, Wma };

// Writes the tags into a finished file of that type (ID3v2 only for MP3, the ASF
// attributes for WMA). Kept on its own so the tag layer can take it over.
bool writeRipTags(const QString& path, RipFileType type, const RipTags& tags);

} // namespace cd
