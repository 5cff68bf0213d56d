#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop around the program: its own folder, the user's special folders, the
// trash and the default applications.
namespace shell {

// The old special-folder numbers that callers pass.
enum : int { CSIDL_MYMUSIC = 13, CSIDL_COMMON_DOCUMENTS = 46 };

// 46 is the documents folder and 13 the music folder of the XDG user directories.
// Never empty: an unknown number, or a folder the desktop does not name, gives the
// home folder. No trailing "/".
QString SpecialFolderPath(int csidl);

// The folder of the executable (the old App.Path), no trailing "/".
QString programFolder();
// Points programFolder() elsewhere (tests); an empty path restores the executable's folder.
void setProgramFolder(const QString& path);

// A path below the program folder, each component matched without regard to letter
// case ("files/NoCover.jpg" finds files/nocover.jpg; a backslash also separates). An exact
// match wins; when nothing matches the result is programFolder() + "/" + relative.
QString assetPath(const QString& relative);

// Moves a file or folder to the freedesktop trash (the home trash, or for another file
// system the trash of its top folder); never deletes permanently and never moves it
// elsewhere. False, the file staying where it is, when the path does not exist or no
// trash can take it.
bool moveToTrash(const QString& path);

// Hidden files as Linux file managers show them: a name that starts with "." or that is
// listed in the folder's ".hidden" file, one name a line.
bool isHidden(const QString& path);
// Lists the file's name in its folder's ".hidden" file, or takes it out of it (removing a
// ".hidden" left empty); the rest of that file is kept as it was. True when the file is
// now hidden or not as asked; false when it does not exist, ".hidden" cannot be written,
// or it stays hidden because its name starts with ".".
bool setHidden(const QString& path, bool hidden);
// For hiding many files of one folder at once, by a caller that writes the folder's
// ".hidden" file itself (together with the files): that file's path, and its text with
// `names` listed too and the rest as it was. std::nullopt when there is nothing to add:
// every name is listed already, or starts with "." and is hidden by that.
struct HiddenList {
    QString path;
    QByteArray text;
};
std::optional<HiddenList> hiddenListWith(const QString& folder, const QStringList& names);
// The names listed in the folder's ".hidden" file, for a listing that leaves hidden files
// out; empty when there is no such file.
QSet<QString> hiddenNames(const QString& folder);

// What changes whenever a file does (its device, inode, size and the times of its last
// changes), to tell that a file read before is still as it was. Nothing for what is no
// plain file, and for a file changed in the last seconds, which could change again within
// the same tick of the clock that stamps it.
std::optional<QString> fileStamp(const QString& path);

// Opens a file, folder or URL with the desktop's default application.
bool openExternally(const QString& pathOrUrl);
// Replaces the desktop opener (tests record instead); an empty function restores it.
void setOpener(std::function<bool(const QString&)> opener);

} // namespace shell
