// Audio files dropped onto a cover join that album: each is copied into the album's
// folder and gets a row of its own that takes over the album's fields.
#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/label.h"
#include "tables/song.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The endings of the files taken, exactly as written: ".MP3" is not one of them.
constexpr std::array<QLatin1StringView, 7> audioEndings{QLatin1StringView(".mp3"), QLatin1StringView(".wma"),
                                                        QLatin1StringView(".ogg"), QLatin1StringView(".m4a"),
                                                        QLatin1StringView(".m4b"), QLatin1StringView(".wav"),
                                                        QLatin1StringView(".flac")};

// The title of a dropped audio file: its name without the ending; nothing for any other file.
std::optional<QString> droppedTitle(const QString& name) {
    for (const QLatin1StringView ending : audioEndings)
        if (name.endsWith(ending)) return name.chopped(ending.size());
    return std::nullopt;
}

// Whether a dropped file may be copied: a regular file (a link is followed), so that a
// pipe or a device, which would block the window or never end, is left out; and not the
// library file, which is no track.
bool copyable(const QFileInfo& dropped) {
    return dropped.isFile() && dropped.canonicalFilePath() != QFileInfo(app::dbpathvar).canonicalFilePath();
}

// Whether `target` holds the dropped file already: it is that very file, or a copy of it
// made by an earlier drop.
bool holdsAlready(const QString& target, const QString& source) {
    const QFileInfo there(target), dropped(source);
    if (there.canonicalFilePath() == dropped.canonicalFilePath()) return true;
    if (!there.isFile() || there.size() != dropped.size()) return false;
    QFile a(target), b(source);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 chunk = 1 << 16;
    while (!a.atEnd())
        if (a.read(chunk) != b.read(chunk)) return false;
    return true;
}

// The columns a dropped track takes over from its album.
const std::array<QString, 8> albumColumns{QStringLiteral("RootPath"),    QStringLiteral("Artist"),
                                          QStringLiteral("Album"),       QStringLiteral("Skip"),
                                          QStringLiteral("DisplayName"), QStringLiteral("AlbumArt"),
                                          QStringLiteral("Genre"),       QStringLiteral("Comment")};

} // namespace

// A file of the same name already in the album folder is never replaced: it only gets a
// row when it is the dropped file itself. A file that cannot be copied gets none, and
// nothing is copied anywhere unless the album and its folder were found.
void form1::Image1_OLEDragDrop(int Index, const QStringList& files) {
    const forms::Label* caption = (*Label1)[Index];
    if (!caption || caption->Caption().isEmpty()) return;
    auto library = app::openLibrary();
    auto album = library ? library->OpenRecordset(songs::albumForDrop(caption->Caption())) : nullptr;
    if (!album || album->eof()) return;
    const QString folder = album->text(QStringLiteral("RootPath"));
    if (folder.isEmpty()) return;
    std::vector<std::pair<QString, QVariant>> values;
    for (const QString& column : albumColumns)
        values.emplace_back(column, album->field(column).value_or(QVariant()));

    for (const QString& file : files) {
        const QFileInfo dropped(file);
        const auto title = droppedTitle(dropped.fileName());
        if (!title || !copyable(dropped)) continue;
        const QString target = folder + dropped.fileName();
        const bool inFolder =
            QFileInfo::exists(target) ? holdsAlready(target, file) : QFile::copy(file, target);
        if (!inFolder || !album->AddNew()) continue;
        for (const auto& [column, value] : values)
            album->setField(column, value);
        album->setField(QStringLiteral("Path"), target);
        album->setField(QStringLiteral("Title"), *title);
        album->Update();
    }
}
