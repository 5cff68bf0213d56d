#pragma once

#include "tables/settings.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>
#include <utility>

namespace db {
class Database;
}

// The one row of table `Settings`: its columns by name, one read into a plain struct and
// one write of the changed columns.
namespace settings {

// The columns, named for what they hold; each value is the column's name in the table.
namespace column {
inline const QString coverSize = QStringLiteral("Setting");   // cover width and height, twips
inline const QString gap = QStringLiteral("Val1");            // gap between covers, twips
inline const QString panelColour = QStringLiteral("Val2");    // colour number as text
inline const QString noScroll = QStringLiteral("Val3");       // "True": paging stops at the ends
inline const QString bounce = QStringLiteral("Val4");         // "True": covers react to the mouse
inline const QString background = QStringLiteral("Val5");     // picture file, "None", "" for our own
inline const QString backColour = QStringLiteral("Colours");  // window colour number
inline const QString textColour = QStringLiteral("Fonts");    // text colour number
inline const QString listFontSize = QStringLiteral("v12");    // the track list's font size
inline const QString captionFontSize = QStringLiteral("v13"); // the album names' font size
inline const QString startMode = QStringLiteral("v14");       // one of startmode::
inline const QString jukeRandom = QStringLiteral("v15");      // "True": random track when the queue runs out
inline const QString volume = QStringLiteral("v16");          // 0 to 100, a whole number
inline const QString jukeShuffle = QStringLiteral("v17");     // "True": shuffle the jukebox queue
inline const QString skin = QStringLiteral("v18");            // button-skin folder under skins/
inline const QString panelImage = QStringLiteral("v19");      // "True": background on the right panel too
inline const QString playlistShuffle = QStringLiteral("v20"); // "True": playlists play shuffled
inline const QString ownInterface = QStringLiteral("wmp");    // "True": the player's own strip
inline const QString borders = QStringLiteral("spare");       // "True": raised panels
inline const QString ripPicture = QStringLiteral("sp2");      // the ripper window's picture file
inline const QString autoPlay = QStringLiteral("sp3");        // "True": play albums when clicked
inline const QString musicFolder = QStringLiteral("Val6"); // the music root; "" for the user's music folder
inline const QString article = QStringLiteral("Article");  // 0 or 1: file "The Band" under "Band"
} // namespace column

// The stored start modes (column startMode).
namespace startmode {
inline const QString Normal = QStringLiteral("Normal");
inline const QString JukeMode = QStringLiteral("JukeMode");
inline const QString Shuffle = QStringLiteral("Shuffle");
} // namespace startmode

// The row as read, each column as its text. std::nullopt where the column is Null, is not
// among those the query selects, or cannot be read: a reader then keeps what it had.
struct Row {
    std::optional<QString> coverSize, gap, panelColour, noScroll, bounce, background, backColour, textColour,
        listFontSize, captionFontSize, startMode, jukeRandom, volume, jukeShuffle, skin, panelImage,
        playlistShuffle, ownInterface, borders, ripPicture, autoPlay, musicFolder, article;
};

struct Column {
    const QString& name;
    std::optional<QString> Row::*value;
};
// Every column with its member of Row, in the table's order.
std::span<const Column> columns();

// The row as the query `sql` reads it; std::nullopt when the query fails or finds no row.
// A column that the library lacks leaves the others of the query readable.
std::optional<Row> read(db::Database& library, const QString& sql = row());

// The columns to write, each with its new value.
using Changes = QList<std::pair<QString, QVariant>>;
// The columns whose text differs from `before` to `after`, with the texts of `after`
// (volume and article as whole numbers, as they are stored). A column that `after` has
// no value for is left out.
Changes changed(const Row& before, const Row& after);

// Writes `changes` into the row that `sql` opens, all of them or none. False, with the
// reason in `error`, when the row cannot be written; no changes write nothing.
bool write(db::Database& library, const Changes& changes, QString* error = nullptr,
           const QString& sql = row());

} // namespace settings
