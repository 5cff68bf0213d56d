// The cover art task: the album in hand gets a new cover picture, found through a web
// image search, on the clipboard or in a picture file, and written as its cover file.
#include "library/tagscan.h"

#include "app/form1.h"
#include "app/modules.h"
#include "library/coverfile.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tables/song.h"
#include "windows/coverscan.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTextBrowser>
#include <QUrl>

namespace {

// The image search, to which the album's words are added.
const QString imageSearch = QStringLiteral("https://www.google.com/images?svnum=10&hl=en&lr=&q=");

// A failure of "Okay" as the user is told it: what failed, then its number in brackets.
QString failure(const QString& description, int number) {
    return description + u'(' + QString::number(number) + u')';
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString tagscan::pictureFilter() {
    return QStringLiteral("All image files (*.bmp,*.jpg,*.gif)|*.BMP;*.JPG;*.gif|") +
           QStringLiteral("BMP files (*.bmp)|*.BMP|") + QStringLiteral("JPG files (*.jpg)|*.JPG|") +
           QStringLiteral("GIF files (*.gif)|*.GIF");
}

void tagscan::showCoverPage() {
    setCaption(QStringLiteral("Varlow - Cover Art"));
    forms::get<form1>().cleantagscan();
    showPanel(Frame4);
    forms::setBackColor(Frame4, app::colourFromText(app::panelcolour));
    setCandidate(QByteArray());
    setHeight(9135);
    setWidth(12015);
    Check1->setChecked(false);
}

// The search opens in the desktop's web browser; the user copies a picture there and
// pastes it here. A desktop without a browser to start is reported, not passed over.
void tagscan::Command1_Click() {
    QString terms = Labelcoll->Caption();
    terms.replace(u' ', u',');
    if (!shell::openExternally(imageSearch + QString::fromLatin1(QUrl::toPercentEncoding(terms, ","))))
        prompts::MsgBox(QStringLiteral("Varlow could not start a web browser for the image search."),
                        prompts::vbOKOnly, app::apptitle, this);
}

void tagscan::Command6_Click() {
    WebBrowser1->backward();
}

// Anything on the clipboard that is no picture leaves the preview empty.
void tagscan::Command4_Click() {
    const QImage pasted = QGuiApplication::clipboard()->image();
    setCandidate(pasted.isNull() ? QByteArray() : pngBytes(pasted));
}

// A cancelled dialog keeps the picture shown; a file that is no picture empties it, and
// the user is told, as the tag editor tells it.
void tagscan::Command5_Click() {
    const QString chosen = prompts::OpenFile(QString(), pictureFilter(), rootpath->text(), this);
    if (chosen.isEmpty()) return;
    setCandidate(coverfile::readPicture(chosen));
    if (candidate.isEmpty()) showPictureFailure(chosen + QStringLiteral(" is no picture that can be read."));
}

void tagscan::setCandidate(const QByteArray& picture) {
    candidate = picture;
    const QImage image = QImage::fromData(picture);
    if (image.isNull())
        imagecoll->clear();
    else
        imagecoll->setPixmap(QPixmap::fromImage(image));
}

// Without a picture nothing happens. Otherwise the window closes, after a message when the
// cover could not be made.
void tagscan::Command7_Click() {
    if (candidate.isEmpty()) return;
    if (const std::optional<QString> message = commitCover())
        prompts::MsgBox(*message, prompts::vbOKOnly, app::apptitle, this);
    hide();
    forms::Unload(*this);
}

// The album's cover file keeps its name and place and gets the new picture, unhidden; an
// album without one gets a new file in the folder of its first track. Every row of the
// album then names that file, and the main window shows it. The tracks' own tags are
// left alone: no track's tags are in hand here (the tag editor's picture menu embeds).
std::optional<QString> tagscan::commitCover() {
    auto library = app::openLibrary();
    if (!library) return failure(QStringLiteral("The library could not be opened"), 3051);
    QString folder, cover;
    {
        auto first = library->OpenRecordset(songs::albumFolderAndCover(app::selalbum));
        if (!first || first->eof())
            return failure(QStringLiteral("The album is no longer in the library"), 3021);
        folder = first->text(0);
        cover = first->text(1);
    }
    if (coverfile::isCoverFile(cover)) {
        shell::setHidden(cover, false);
    } else {
        cover =
            coverfile::freeNumberedName(folder + QStringLiteral("ZZZ_") + app::SqlQuote(app::selalbum), 1000);
        if (cover.isEmpty())
            return failure(QStringLiteral("No name is free for a new cover file in ") + folder, 58);
    }
    if (!coverfile::write(cover, candidate))
        return failure(QStringLiteral("The cover file ") + cover + QStringLiteral(" could not be written"),
                       75);
    textimg->setText(cover);

    if (!setAlbumCover(*library, cover))
        return failure(QStringLiteral("The album's tracks could not be given the cover file ") + cover, 3027);
    forms::get<form1>().coverChanged(app::selalbum, cover);
    return std::nullopt;
}

// Every row of the album in hand names `cover`: all of them or none.
bool tagscan::setAlbumCover(db::Database& library, const QString& cover) {
    auto rows = library.OpenRecordset(songs::albumCoversToSet(app::selalbum));
    bool written = rows && library.BeginTrans();
    for (; written && !rows->eof(); rows->MoveNext())
        written = rows->Edit() && rows->setField(QStringLiteral("AlbumArt"), cover) && rows->Update();
    if (written && library.CommitTrans()) return true;
    library.Rollback();
    return false;
}

void tagscan::Command2_Click() {
    forms::Unload(*this);
}

void tagscan::Command25_Click() {
    app::coverscan();
}
