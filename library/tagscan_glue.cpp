// Reading a file's tags through the tag component into the scanner window's boxes, and
// the messages for the component's result codes.
#include "library/tagscan.h"

#include "library/coverfile.h"
#include "platform/forms/label.h"
#include "platform/tags/tagcomponent.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The attributes that fill a box, in the order of tagscan::boxes().
const std::array<QString, 13> boxAttributes = {
    QStringLiteral("WM/AlbumTitle"),  QStringLiteral("Author"),        QStringLiteral("Title"),
    QStringLiteral("WM/TrackNumber"), QStringLiteral("WM/Genre"),      QStringLiteral("WM/Year"),
    QStringLiteral("Description"),    QStringLiteral("Copyright"),     QStringLiteral("WM/Lyrics"),
    QStringLiteral("WM/EncodedBy"),   QStringLiteral("WM/UserWebURL"), QStringLiteral("WM/OriginalArtist"),
    QStringLiteral("WM/Composer")};
enum Slot { Album, Artist, Title, TrackNumber, Genre, Year, Description };

const QString pictureName = QStringLiteral("WM/Picture");

void setBoxText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->setPlainText(text);
}

} // namespace

std::array<QWidget*, 13> tagscan::boxes() const {
    return {txtAlbum,     txtArtist, txtTitle,     txtTrackNum, cboGenre,          txtyear,    txtDescription,
            txtCopyright, txtlyric,  txtencodedby, txtURL,      txtOriginalArtist, txtComposer};
}

std::array<QWidget*, 6> tagscan::unboundBoxes() const {
    return {txtCopyright, txtlyric, txtencodedby, txtURL, txtOriginalArtist, txtComposer};
}

QString tagscan::Tag(const QWidget* control) {
    return control->property("Tag").toString();
}

void tagscan::setTag(QWidget* control, const QString& tag) {
    control->setProperty("Tag", tag);
}

tags::ResultCode tagscan::ReadTags(const QString& sFileName) {
    const tags::ResultCode result = readAttributes(sFileName);
    if (hasPicture) ReadBinariesTags(txtSourceFile->Caption());
    lblnumofpics->setCaption(QString::number(pictureCount) + QStringLiteral(" picture tags."));
    return result;
}

tags::ResultCode tagscan::readAttributes(const QString& sFileName,
                                         const std::function<bool()>& picturesWanted) {
    hasPicture = false;
    pictureCount = 0;
    coverData.clear();
    readValues.fill(std::nullopt);
    // An index holds only for the file it was read from, and a box that the file does not
    // fill must not show another file's value: the row's boxes show the row until a tag
    // fills them, the others nothing. A walk fills none of them, and clears the picture
    // once as it begins.
    if (!walking()) {
        clearPicture();
        for (QWidget* box : boxes())
            setTag(box, QString());
        for (QWidget* box : unboundBoxes())
            setBoxText(box, QString());
    }
    return cTags->ReadAttributes(sFileName, picturesWanted);
}

void tagscan::clearPicture() {
    ImgCover->clear();
    setTag(ImgCover, QString());
}

scanrules::TagTexts tagscan::readTexts() const {
    auto value = [this](Slot slot) { return readValues[slot] ? readValues[slot]->first : QString(); };
    return {value(Title), value(Artist), value(Album),      value(TrackNumber),
            value(Genre), value(Year),   value(Description)};
}

void tagscan::ReadBinariesTags(const QString& sFileName) {
    cTags->ReadPictures(sFileName);
}

void tagscan::cTags_ReadTags(int wIndex, const QString& sName, const QString& sType, const QString& sValue) {
    if (sName == pictureName && sType == QLatin1String("BINARY")) hasPicture = true;
    const auto slot = std::find(boxAttributes.begin(), boxAttributes.end(), sName) - boxAttributes.begin();
    if (slot == std::ssize(boxAttributes)) return;
    // A number stored as a number arrives as its text; anything after a comma is no part of it.
    const bool number = slot == TrackNumber && sType != QLatin1String("STRING");
    const QString value = number ? sValue.section(u',', 0, 0) : sValue;
    readValues[slot] = std::pair(value, wIndex);
    // The walk reads thousands of files and needs only the values; a box it filled would
    // show nothing but cost time.
    if (walking()) return;
    QWidget* box = boxes()[slot];
    setBoxText(box, value);
    setTag(box, QString::number(wIndex));
}

// Each picture replaces the one before: the file's last picture stays shown. A picture
// that cannot be decoded is counted and leaves the one shown before.
void tagscan::cTags_ReadBinaryTags(int wIndex, const QString& pwszAttribName, const QByteArray& picture) {
    if (pwszAttribName != pictureName) return;
    ++pictureCount;
    // The walk shows no picture, and writes the one it keeps as it is: its header tells
    // enough, and decoding it would cost more than reading the file's tags.
    if (walking()) {
        if (coverfile::isPicture(picture)) coverData = picture;
        return;
    }
    const QImage image = QImage::fromData(picture);
    if (image.isNull()) return;
    ImgCover->setPixmap(QPixmap::fromImage(image));
    setTag(ImgCover, QString::number(wIndex));
    coverData = picture;
}

QString tagscan::errortext(quint32 code) {
    switch (code) {
    case 0:
        return QStringLiteral("Success.");
    case 12:
        return QStringLiteral("Binary file not found.");
    case 0x80000001:
        return QStringLiteral("Function is not yet implemented.");
    case 0x80000003:
        return QStringLiteral("Invalid argument sent to a function.");
    case 0x80000008:
    case 0x8000FFFF:
        return QStringLiteral("Unspecified error.");
    case 0x80004003:
        return QStringLiteral("Invalid pointer.");
    case 0x8007000E:
        return QStringLiteral("Not enough memory to complete the task.");
    case 0xC00D0018:
        return QStringLiteral("Error writing to a file..");
    case 0xC00D001D:
        return QStringLiteral("Failed to open a file.");
    case 0xC00D0025:
        return QStringLiteral("The requested resource is in use.");
    case 0xC00D002B:
        return QStringLiteral("The request is not valid in the current state.");
    case 0xC00D002F:
        return QStringLiteral("Invalid or corrupt data was encountered.");
    case 0xC00D0BBB:
        return QStringLiteral("The output media format is invalid.");
    case 0xC00D0BBC:
        return QStringLiteral("The object must be fully configured before audio samples can be processed.");
    case 0xC00D0BC6:
        return QStringLiteral("The profile is not valid.");
    case 0xC00D0BCF:
        return QStringLiteral("There are no more samples in the current range.");
    case 0xC00D1B5E:
        return QStringLiteral("No matching element is found in the list.");
    case static_cast<quint32>(tags::ResultCode::PictureTooLarge):
        return QStringLiteral("The picture is too large for this file's tag.");
    case static_cast<quint32>(tags::ResultCode::ChangedWhileSaving):
        return QStringLiteral("The file was changed while it was being saved.");
    default:
        return QString();
    }
}
