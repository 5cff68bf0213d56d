#pragma once

#include "platform/db/database.h"
#include "platform/shell/shell.h"
#include "tables/settingsrow.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The shared procedures and process-wide values of the program, used by every window.
namespace app {

// Process-wide values (one instance each, for the life of the process).
inline QString dbpathvar;    // full path of the library file
inline QString apptitle;     // title of every message box
inline QString panelcolour;  // panel colour number as text
inline QString textcolour;   // text colour number as text
inline QString backcolour;   // window colour number as text
inline QString bgimagepath;  // background picture file
inline QString skinpath;     // folder of the chosen button skin, ending with "/"
inline QString rippicpath;   // picture of the ripper window
inline QString selalbum;     // DisplayName of the album in hand
inline QString playlistname; // name of the playlist playing, as its menu caption reads
inline bool jukeedit = true; // the jukebox queue may be edited

// The play modes of form1's `Mode`.
namespace mode {
inline const QString Normal = QStringLiteral("Normal");
inline const QString Jukemode = QStringLiteral("Jukemode");
inline const QString Shuffle = QStringLiteral("Shuffle");
inline const QString Playlist = QStringLiteral("Playlist");
} // namespace mode

// form1's `genre` when no genre filter is set.
inline const QString noGenreFilter = QStringLiteral("VarlowFalse");

using db::SqlQuote;
using shell::SpecialFolderPath;

// The library keeps artist, album and display names with "&" doubled, as labels read
// them; a list, a window title or a page shows the name as typed, with "&" once.
QString plainName(const QString& storedName);

// Seconds as minutes, ":" and two-digit seconds; no hours part (3600 gives "60:00").
QString timeformat(double seconds);

// Replaces, in list order, every occurrence of each even entry by the entry after it;
// `compare` 0 matches exactly, 1 without regard to case. An odd number of entries is
// the invalid-argument error: std::nullopt, and nothing is changed.
std::optional<QString> multireplace(const QString& text, int compare, const QStringList& pairs);

// First run: picks the cover size and gap for the screen, tells the user, stores them.
// Refuses screens of 800×600 by ending the program.
void screenfit();

// Arms the process-end guard once; called when the main window is created.
void initcontrols();
// Run by the guard at process end.
long exitguard();

// A field's value read as the old conversions did; std::nullopt where they failed (Null,
// or text that is no number or Boolean), so the caller keeps what it had.
std::optional<QString> CStr(const db::Value& value);
std::optional<int> CInt(const db::Value& value);
std::optional<bool> CBool(const db::Value& value);
// The same conversions of a text read before (a settings column).
std::optional<int> CInt(const std::optional<QString>& text);
std::optional<bool> CBool(const std::optional<QString>& text);

// The library opened for one operation: std::nullptr when it cannot be opened.
std::unique_ptr<db::Database> openLibrary();
// The rows of one query on the library, to be read only (a snapshot): nullptr when the
// library or the query fails.
std::unique_ptr<db::Recordset> openQuery(const QString& sql);

// The settings row as `sql` reads it from the library; std::nullopt when the library or
// its row cannot be read.
std::optional<settings::Row> readSettings(const QString& sql = settings::row());
// Writes `changes` into the settings row that `sql` opens. A failure is never dropped:
// the user is told (message box owned by `owner`) and the result is false.
bool saveSettings(const settings::Changes& changes, QWidget* owner = nullptr,
                  const QString& sql = settings::row());

// A colour number stored as decimal text, as a number and as a colour; nothing (an
// invalid colour) when the text is no number.
std::optional<long long> colourNumber(const QString& text);
QColor colourFromText(const QString& text);

} // namespace app
