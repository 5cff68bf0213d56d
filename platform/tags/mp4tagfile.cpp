#include "platform/tags/mp4tagfile.h"

#include "platform/tags/tagtext.h"

#include <QRegularExpression>
#include <taglib/mp4coverart.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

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

// An atom: its name, and where it starts, where its content starts and where it ends.
struct Atom {
    TagLib::ByteVector name;
    long long start = 0;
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
        found.atoms.push_back({header.mid(4, 4), at, content, at + size});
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

// moov, udta, meta, ilst.
constexpr std::size_t itemListDepth = 4;

// The atoms from moov down to ilst, as far as the file has them; `tiled` tells whether the
// children of each atom on the way tile it.
std::vector<Atom> itemListPath(TagLib::IOStream& file, bool& tiled) {
    std::vector<Atom> path;
    tiled = true;
    std::optional<Atom> atom = atomNamed(atomsIn(file, 0, file.length()), "moov");
    // Each child by its name, and the bytes of its parent before the parent's children:
    // those of meta are its version and flags.
    const std::pair<const char*, long long> steps[] = {{"udta", 0}, {"meta", 0}, {"ilst", 4}};
    for (const auto& [name, skipped] : steps) {
        if (!atom) return path;
        path.push_back(*atom);
        const Atoms children = atomsIn(file, atom->content + skipped, atom->end);
        if (!children.whole) {
            tiled = false;
            return path;
        }
        atom = atomNamed(children, name);
    }
    if (atom) path.push_back(*atom);
    return path;
}

// The key TagLib reads an item's atom under: a free-form item's "----:mean:name", a genre
// by number's "\251gen", else the atom's name.
TagLib::String keyOf(TagLib::IOStream& file, const Atom& item) {
    if (item.name == "gnre") return "\251gen";
    if (item.name != "----") return TagLib::String(item.name, TagLib::String::Latin1);
    const Atoms parts = atomsIn(file, item.content, item.end);
    if (parts.atoms.size() < 2 || parts.atoms[0].name != "mean" || parts.atoms[1].name != "name")
        return "----";
    // The text follows the part's version and flags.
    const auto text = [&](const Atom& part) {
        file.seek(static_cast<long>(part.content + 4));
        const long long length = std::max(part.end - part.content - 4, 0LL);
        return TagLib::String(file.readBlock(static_cast<unsigned long>(length)), TagLib::String::UTF8);
    };
    return "----:" + text(parts.atoms[0]) + ":" + text(parts.atoms[1]);
}

// An item of the list: its key and its atom's bytes.
struct Item {
    TagLib::String key;
    TagLib::ByteVector bytes;
};

std::vector<Item> itemsIn(TagLib::IOStream& file, const Atom& list) {
    std::vector<Item> items;
    for (const Atom& atom : atomsIn(file, list.content, list.end).atoms) {
        TagLib::String key = keyOf(file, atom);
        file.seek(static_cast<long>(atom.start));
        items.push_back({std::move(key), file.readBlock(static_cast<unsigned long>(atom.end - atom.start))});
    }
    return items;
}

// The content of the item list: the file's items in their places, those whose keys changed
// as TagLib rendered them (duplicates of a changed key dropped with it), then the items
// added.
TagLib::ByteVector splicedItems(const std::vector<Item>& kept, const std::vector<Item>& rendered,
                                const std::set<TagLib::String>& changed) {
    const auto append = [&](TagLib::ByteVector& list, const TagLib::String& key) {
        const auto found =
            std::find_if(rendered.begin(), rendered.end(), [&](const Item& item) { return item.key == key; });
        if (found != rendered.end()) list.append(found->bytes);
    };
    TagLib::ByteVector list;
    std::set<TagLib::String> placed;
    for (const Item& item : kept) {
        if (!changed.contains(item.key))
            list.append(item.bytes);
        else if (placed.insert(item.key).second)
            append(list, item.key);
    }
    for (const TagLib::String& key : changed)
        if (placed.insert(key).second) append(list, key);
    return list;
}

// Writes the atom's length grown by `delta`; false when its 32 bits cannot state it.
bool resize(TagLib::IOStream& file, const Atom& atom, long long delta) {
    const long long size = atom.end - atom.start + delta;
    const bool large = atom.content - atom.start > 8; // a 64-bit length after the name
    if (!large && size > 0xFFFFFFFFLL) return false;
    file.seek(static_cast<long>(large ? atom.start + 8 : atom.start));
    file.writeBlock(large ? TagLib::ByteVector::fromLongLong(size)
                          : TagLib::ByteVector::fromUInt(static_cast<unsigned int>(size)));
    return true;
}

// The atoms reached from `parent` through children of these names, every match at each step.
std::vector<Atom> atomsAlong(TagLib::IOStream& file, const Atom& parent,
                             std::initializer_list<const char*> names) {
    std::vector<Atom> reached{parent};
    for (const char* name : names) {
        std::vector<Atom> next;
        for (const Atom& atom : reached)
            for (const Atom& child : atomsIn(file, atom.content, atom.end).atoms)
                if (child.name == name) next.push_back(child);
        reached = std::move(next);
    }
    return reached;
}

// Moves by `delta` each offset of a chunk offset table ("stco" of 32-bit offsets, "co64"
// of 64-bit ones) that points past `from`.
void moveTable(TagLib::IOStream& file, const Atom& table, unsigned int width, long long from,
               long long delta) {
    file.seek(static_cast<long>(table.content + 4));
    const unsigned long long count = file.readBlock(4).toUInt();
    const long long room = std::max(table.end - table.content - 8, 0LL) / width;
    TagLib::ByteVector entries =
        file.readBlock(static_cast<unsigned long>(std::min<long long>(count, room) * width));
    for (unsigned int at = 0; at + width <= entries.size(); at += width) {
        long long offset = width == 4 ? entries.toUInt(at) : entries.toLongLong(at);
        if (offset > from) offset += delta;
        const TagLib::ByteVector written =
            width == 4 ? TagLib::ByteVector::fromUInt(static_cast<unsigned int>(offset))
                       : TagLib::ByteVector::fromLongLong(offset);
        std::copy(written.begin(), written.end(), entries.begin() + at);
    }
    file.seek(static_cast<long>(table.content + 8));
    file.writeBlock(entries);
}

// Moves by `delta` the offsets into the file that point past `from`, as TagLib does: the
// chunk offsets of each track, the base offsets of each movie fragment's tracks.
void moveOffsets(TagLib::IOStream& file, long long from, long long delta) {
    for (const Atom& atom : atomsIn(file, 0, file.length()).atoms) {
        if (atom.name == "moov") {
            for (const Atom& table : atomsAlong(file, atom, {"trak", "mdia", "minf", "stbl", "stco"}))
                moveTable(file, table, 4, from, delta);
            for (const Atom& table : atomsAlong(file, atom, {"trak", "mdia", "minf", "stbl", "co64"}))
                moveTable(file, table, 8, from, delta);
        } else if (atom.name == "moof") {
            for (const Atom& header : atomsAlong(file, atom, {"traf", "tfhd"})) {
                file.seek(static_cast<long>(header.content));
                const TagLib::ByteVector fields = file.readBlock(16);
                // The flag that says a base offset follows the track's number.
                if (fields.size() < 16 || !(fields.toUInt(1U, 3U) & 1)) continue;
                const long long offset = fields.toLongLong(8U);
                if (offset <= from) continue;
                file.seek(static_cast<long>(header.content + 8));
                file.writeBlock(TagLib::ByteVector::fromLongLong(offset + delta));
            }
        }
    }
}

// Puts `content` in the place of the item list's content (the last atom of `path`), and
// moves by as many bytes the lengths of the atoms that hold it and the offsets past it.
bool replaceItems(TagLib::IOStream& file, const std::vector<Atom>& path, const TagLib::ByteVector& content) {
    const Atom& list = path.back();
    const long long delta = static_cast<long long>(content.size()) - (list.end - list.content);
    file.insert(content, static_cast<unsigned long>(list.content),
                static_cast<unsigned long>(list.end - list.content));
    if (delta == 0) return true;
    if (!std::all_of(path.begin(), path.end(), [&](const Atom& atom) { return resize(file, atom, delta); }))
        return false;
    moveOffsets(file, list.start, delta);
    return true;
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

void Mp4TagFile::setItem(const TagLib::String& key, const TagLib::MP4::Item& item) {
    tag().setItem(key, item);
    m_changed.insert(key);
}

void Mp4TagFile::removeItem(const TagLib::String& key) {
    tag().removeItem(key);
    m_changed.insert(key);
}

void Mp4TagFile::setStrings(const TagLib::String& atom, const TagLib::StringList& strings) {
    if (strings.isEmpty())
        removeItem(atom);
    else
        setItem(atom, strings);
}

// The track number is "7" or "7/12"; without a count the stored count stays.
bool Mp4TagFile::setTrack(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,9})(?:/(\\d{1,9}))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return false;
    const bool keepsCount = !match.hasCaptured(2) && tag().contains(trackAtom);
    const int count = keepsCount ? tag().item(trackAtom).toIntPair().second : match.captured(2).toInt();
    setItem(trackAtom, TagLib::MP4::Item(match.captured(1).toInt(), count));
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
        removeItem(trackAtom);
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
    setItem(coverAtom, covers);
}

void Mp4TagFile::removePicture(int position) {
    TagLib::MP4::CoverArtList covers = tag().item(coverAtom).toCoverArtList();
    covers.erase(std::next(covers.begin(), position));
    if (covers.isEmpty())
        removeItem(coverAtom);
    else
        setItem(coverAtom, covers);
}

// The items sit in moov > udta > meta > ilst, where TagLib looks for them; the atoms on the
// way must tile their parents too. A file without them has nothing to lose.
bool Mp4TagFile::readInFull() const {
    TagLib::IOStream& file = *stream();
    bool tiled = false;
    const std::vector<Atom> path = itemListPath(file, tiled);
    if (!tiled) return false;
    if (path.size() < itemListDepth) return true;
    const Atoms items = atomsIn(file, path.back().content, path.back().end);
    return items.whole && std::all_of(items.atoms.begin(), items.atoms.end(), [&](const Atom& item) {
               return isReadWhole(item, atomsIn(file, item.content, item.end));
           });
}

// TagLib writes the item list afresh from its reading: it drops the items it cannot read
// (a name it takes for text holding a number, a free-form name holding a colon) and
// changes those it reads in part or lossily (text that is not UTF-8). Its list is then
// replaced by the file's own items with only the changed ones as TagLib wrote them.
bool Mp4TagFile::save() {
    TagLib::IOStream& file = *stream();
    bool tiled = false;
    const std::vector<Atom> before = itemListPath(file, tiled);
    const std::vector<Item> kept =
        before.size() == itemListDepth ? itemsIn(file, before.back()) : std::vector<Item>{};
    if (!m_file.save()) return false;
    if (kept.empty()) return true;
    const std::vector<Atom> after = itemListPath(file, tiled);
    if (after.size() != itemListDepth) return false;
    const std::vector<Item> rendered = itemsIn(file, after.back());
    return replaceItems(file, after, splicedItems(kept, rendered, m_changed));
}

} // namespace tags
