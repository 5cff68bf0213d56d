#include "platform/tags/mp4tagfile.h"

#include "platform/tags/tagtext.h"

#include <QRegularExpression>
#include <taglib/mp4coverart.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace tags {

namespace {

const TagLib::String trackAtom = "trkn";
const TagLib::String coverAtom = "covr";
const TagLib::String freeFormPrefix = "----:";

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

// The name part of a free-form key "----:mean:name"; the mean, a reverse domain name,
// holds no colon.
TagLib::String freeFormName(const TagLib::String& key) {
    if (!key.startsWith(freeFormPrefix)) return {};
    const int colon = key.find(":", static_cast<int>(freeFormPrefix.size()));
    return colon < 0 ? TagLib::String() : key.substr(static_cast<unsigned int>(colon) + 1);
}

// The key with the colons of its name replaced by a character of as many bytes.
TagLib::String standInFor(const TagLib::String& key) {
    const TagLib::String name = freeFormName(key);
    std::wstring replaced = name.toWString();
    std::replace(replaced.begin(), replaced.end(), L':', L'\x01');
    return key.substr(0, key.size() - name.size()) + TagLib::String(replaced);
}

// The "name" atom of a free-form atom as TagLib writes it.
TagLib::ByteVector nameAtom(const TagLib::String& name) {
    const TagLib::ByteVector text = name.data(TagLib::String::UTF8);
    return TagLib::ByteVector::fromUInt(12 + text.size()) + TagLib::ByteVector("name") +
           TagLib::ByteVector::fromUInt(0) + text;
}

// An atom: its name, and where its content and the atom end.
struct Atom {
    TagLib::ByteVector name;
    long long content = 0;
    long long end = 0;
};

// The atoms that follow one another from `begin`, up to `end` or the first that does not fit
// there.
struct Atoms {
    std::vector<Atom> atoms;
    // Whether they end at `end` exactly.
    bool whole = false;
};

Atoms atomsIn(TagLib::IOStream& stream, long long begin, long long end) {
    constexpr long long headerSize = 8;
    Atoms found;
    long long at = begin;
    while (end - at >= headerSize) {
        stream.seek(static_cast<long>(at));
        const TagLib::ByteVector header = stream.readBlock(2 * headerSize);
        long long size = header.toUInt(0U);
        long long content = at + headerSize;
        // A length of 1 means a 64-bit length after the name.
        if (size == 1 && header.size() == 2 * headerSize) {
            size = header.toLongLong(8U);
            content += headerSize;
        }
        if (size < content - at || size > end - at) break;
        found.atoms.push_back({header.mid(4, 4), content, at + size});
        at += size;
    }
    found.whole = at == end;
    return found;
}

std::optional<Atom> atomNamed(const Atoms& atoms, const TagLib::ByteVector& name) {
    const auto found = std::find_if(atoms.atoms.begin(), atoms.atoms.end(),
                                    [&](const Atom& atom) { return atom.name == name; });
    return found != atoms.atoms.end() ? std::optional<Atom>(*found) : std::nullopt;
}

// Whether TagLib reads all of an item made of these atoms: it stops at the first that is
// shorter than 12 bytes or is not a "data" atom (after a free-form item's "mean" and
// "name"), and drops a free-form item without data.
bool isReadWhole(const Atom& item, const Atoms& parts) {
    constexpr long long shortestContent = 4;
    const std::vector<TagLib::ByteVector> names = item.name == "----"
                                                      ? std::vector<TagLib::ByteVector>{"mean", "name"}
                                                      : std::vector<TagLib::ByteVector>{};
    for (std::size_t i = 0; i < parts.atoms.size(); ++i) {
        const Atom& part = parts.atoms[i];
        if (part.name != (i < names.size() ? names[i] : "data") || part.end - part.content < shortestContent)
            return false;
    }
    return parts.whole && (parts.atoms.empty() || parts.atoms.size() > names.size());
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

void Mp4TagFile::renameItem(const TagLib::String& from, const TagLib::String& to) {
    const TagLib::MP4::Item item = tag().item(from);
    tag().removeItem(from);
    tag().setItem(to, item);
}

// The items sit in moov > udta > meta > ilst, where TagLib looks for them; the atoms on the
// way must tile their parents too. A file without them has nothing to lose.
bool Mp4TagFile::readInFull() const {
    TagLib::IOStream& file = *stream();
    std::optional<Atom> atom = atomNamed(atomsIn(file, 0, file.length()), "moov");
    // Each child by its name, and the bytes of its parent before the parent's children:
    // those of meta are its version and flags.
    const std::pair<const char*, long long> path[] = {{"udta", 0}, {"meta", 0}, {"ilst", 4}};
    for (const auto& [name, skipped] : path) {
        if (!atom) return true;
        const Atoms children = atomsIn(file, atom->content + skipped, atom->end);
        if (!children.whole) return false;
        atom = atomNamed(children, name);
    }
    if (!atom) return true;
    const Atoms items = atomsIn(file, atom->content, atom->end);
    return items.whole && std::all_of(items.atoms.begin(), items.atoms.end(), [&](const Atom& item) {
               return isReadWhole(item, atomsIn(file, item.content, item.end));
           });
}

// Puts the name in the place of its stand-in, which must be in the file once.
bool Mp4TagFile::writeName(const TagLib::String& standIn, const TagLib::String& name) {
    const TagLib::ByteVector written = nameAtom(freeFormName(standIn));
    const long at = m_file.find(written);
    if (at < 0 || m_file.find(written, at + 1) >= 0) return false;
    m_file.seek(at);
    m_file.writeBlock(nameAtom(freeFormName(name)));
    return true;
}

// TagLib takes a free-form key apart at its colons and drops an atom whose name holds one
// ("----:com.apple.iTunes:UFIDhttp://..."). Such an atom is saved under a stand-in name
// of the same length, its colons replaced, and its own name is then written over it.
bool Mp4TagFile::save() {
    std::vector<std::pair<TagLib::String, TagLib::String>> renamed; // name, stand-in
    for (const auto& [key, item] : tag().itemMap()) {
        if (freeFormName(key).find(":") < 0) continue;
        const TagLib::String standIn = standInFor(key);
        if (tag().contains(standIn)) return false;
        renamed.emplace_back(key, standIn);
    }
    for (const auto& [name, standIn] : renamed)
        renameItem(name, standIn);
    bool saved = m_file.save();
    for (const auto& [name, standIn] : renamed) {
        saved = saved && writeName(standIn, name);
        renameItem(standIn, name);
    }
    return saved;
}

} // namespace tags
