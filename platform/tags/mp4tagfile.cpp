#include "platform/tags/mp4tagfile.h"

#include "platform/tags/tagtext.h"

#include <QRegularExpression>
#include <taglib/mp4coverart.h>

#include <array>
#include <iterator>

namespace tags {

namespace {

const TagLib::String trackAtom = "trkn";
const TagLib::String coverAtom = "covr";

// The atom of each attribute; free-form atoms where no standard atom exists.
const TagLib::String& atomOf(Attribute attribute) {
    static const std::array<TagLib::String, attributeCount> atoms = {
        "\251nam",
        "\251ART",
        "\251alb",
        "\251gen",
        "trkn",
        "\251day",
        "\251cmt",
        "cprt",
        "\251lyr",
        "\251too",
        "----:com.apple.iTunes:URL",
        "----:com.apple.iTunes:ORIGINAL ARTIST",
        "\251wrt",
    };
    return atoms[slot(attribute)];
}

QString mimeOf(TagLib::MP4::CoverArt::Format format) {
    switch (format) {
    case TagLib::MP4::CoverArt::JPEG:
        return QStringLiteral("image/jpeg");
    case TagLib::MP4::CoverArt::PNG:
        return QStringLiteral("image/png");
    case TagLib::MP4::CoverArt::BMP:
        return QStringLiteral("image/bmp");
    case TagLib::MP4::CoverArt::GIF:
        return QStringLiteral("image/gif");
    default:
        return {};
    }
}

} // namespace

Mp4TagFile::Mp4TagFile(std::unique_ptr<TagLib::IOStream> stream)
    : TagFile(std::move(stream)), m_file(this->stream(), false) {}

QList<TagValue> Mp4TagFile::values(Attribute attribute) {
    const TagLib::String& atom = atomOf(attribute);
    QList<TagValue> values;
    const auto found = tag().itemMap().find(atom);
    if (found == tag().itemMap().end()) return values;
    if (atom == trackAtom) {
        if (const int track = found->second.toIntPair().first; track > 0)
            values.append({QString::number(track), QStringLiteral("DWORD")});
        return values;
    }
    for (const TagLib::String& text : found->second.toStringList())
        values.append({toQString(text), QStringLiteral("STRING")});
    return values;
}

void Mp4TagFile::setStrings(const TagLib::String& atom, const TagLib::StringList& strings) {
    if (strings.isEmpty())
        tag().removeItem(atom);
    else
        tag().setItem(atom, strings);
}

// The track number is "7" or "7/12"; without a count the stored count stays.
bool Mp4TagFile::setTrack(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})(?:/(\\d{1,9}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return false;
    const bool keepsCount = !match.hasCaptured(2) && tag().contains(trackAtom);
    const int count = keepsCount ? tag().item(trackAtom).toIntPair().second : match.captured(2).toInt();
    tag().setItem(trackAtom, TagLib::MP4::Item(match.captured(1).toInt(), count));
    return true;
}

bool Mp4TagFile::replaceValue(Attribute attribute, int position, const QString& text) {
    const TagLib::String& atom = atomOf(attribute);
    if (atom == trackAtom) return setTrack(text);
    TagLib::StringList strings = tag().item(atom).toStringList();
    strings[position] = toTagString(text);
    setStrings(atom, strings);
    return true;
}

bool Mp4TagFile::appendValue(Attribute attribute, const QString& text) {
    const TagLib::String& atom = atomOf(attribute);
    if (atom == trackAtom) return !tag().contains(trackAtom) && setTrack(text);
    TagLib::StringList strings = tag().item(atom).toStringList();
    strings.append(toTagString(text));
    setStrings(atom, strings);
    return true;
}

void Mp4TagFile::removeValue(Attribute attribute, int position) {
    const TagLib::String& atom = atomOf(attribute);
    if (atom == trackAtom) {
        tag().removeItem(trackAtom);
        return;
    }
    TagLib::StringList strings = tag().item(atom).toStringList();
    strings.erase(std::next(strings.begin(), position));
    setStrings(atom, strings);
}

// The atom keeps no description of its pictures.
QList<TagPicture> Mp4TagFile::pictures() {
    QList<TagPicture> pictures;
    for (const TagLib::MP4::CoverArt& cover : tag().item(coverAtom).toCoverArtList())
        pictures.append({toQByteArray(cover.data()), mimeOf(cover.format()), QString()});
    return pictures;
}

void Mp4TagFile::appendPicture(const TagPicture& picture) {
    TagLib::MP4::CoverArtList covers = tag().item(coverAtom).toCoverArtList();
    const auto format =
        picture.mime == "image/png" ? TagLib::MP4::CoverArt::PNG : TagLib::MP4::CoverArt::JPEG;
    covers.append(TagLib::MP4::CoverArt(format, toByteVector(picture.data)));
    tag().setItem(coverAtom, covers);
}

void Mp4TagFile::removePicture(int position) {
    TagLib::MP4::CoverArtList covers = tag().item(coverAtom).toCoverArtList();
    covers.erase(std::next(covers.begin(), position));
    if (covers.isEmpty())
        tag().removeItem(coverAtom);
    else
        tag().setItem(coverAtom, covers);
}

} // namespace tags
