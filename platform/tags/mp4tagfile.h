#pragma once

#include "platform/tags/tagfile.h"

#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>

#include <set>

namespace tags {

// An M4A file: its metadata atoms, free-form atoms where no standard atom exists. The
// track number is stored as a number (with the track count, which a change keeps). A save
// rewrites only the items changed: every other item stays as the file held it.
class Mp4TagFile : public TagFile {
public:
    explicit Mp4TagFile(std::unique_ptr<TagLib::IOStream> stream);

    QList<TagValue> values(Attribute attribute) override;
    bool replaceValue(Attribute attribute, int position, const QString& text) override;
    bool appendValue(Attribute attribute, const QString& text) override;
    void removeValue(Attribute attribute, int position) override;

    QList<TagPicture> pictures() override;
    void appendPicture(const TagPicture& picture) override;
    void removePicture(int position) override;

    bool save() override;
    // Whether the item list's atoms, and the atoms of each item, tile it exactly, each item's
    // as TagLib reads them: an item is written afresh from TagLib's reading when it changes,
    // so one it read in part would lose the rest.
    bool readInFull() const override;

protected:
    const TagLib::File& file() const override { return m_file; }

private:
    TagLib::MP4::Tag& tag() const { return *m_file.tag(); }
    bool setTrack(const QString& text);
    void setStrings(const TagLib::String& atom, const TagLib::StringList& strings);
    void setItem(const TagLib::String& key, const TagLib::MP4::Item& item);
    void removeItem(const TagLib::String& key);

    TagLib::MP4::File m_file;
    // The keys of the items changed since the file was read.
    std::set<TagLib::String> m_changed;
};

} // namespace tags
