#pragma once

#include "platform/tags/attributenames.h"
#include "platform/tags/resultcode.h"
#include "platform/tags/tagpicture.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace TagLib {
class File;
class IOStream;
} // namespace TagLib

namespace tags {

// One value of a text attribute as the file holds it.
struct TagValue {
    QString text;
    // "STRING" for text; a number stored as a number carries its type word ("DWORD", ...).
    QString type;
};

// The tags of one open audio file seen through the attributes. Each format maps the
// attributes onto its own fields; an attribute may hold several values, addressed by
// their position in `values`, and pictures by their position in `pictures`. Changes stay
// in memory until `save`.
class TagFile {
public:
    virtual ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    // Opens the file by its extension for reading; nothing is returned when `result` is not
    // Success.
    static std::unique_ptr<TagFile> open(const QString& path, ResultCode& result);
    // As open, for writing too where the file permits it: isWritable tells.
    static std::unique_ptr<TagFile> openWritable(const QString& path, ResultCode& result);
    // Reads and writes the file through `stream`, taking the format from the extension of
    // `formatOf`.
    static std::unique_ptr<TagFile> open(std::unique_ptr<TagLib::IOStream> stream, const QString& formatOf,
                                         ResultCode& result);

    // Whether a file of this name is of a format whose tags are handled, by its extension.
    static bool isOfAHandledFormat(const QString& name);
    // No format here is given a larger tag than an ID3v2 tag can be, with its size in 28
    // bits: a picture that would make one larger is refused.
    static constexpr qsizetype largestTag = 0x0FFFFFFF;

    virtual QList<TagValue> values(Attribute attribute) = 0;
    // The values of every attribute, in the order of allAttributes.
    using AllValues = std::array<QList<TagValue>, attributeCount>;
    virtual AllValues allValues();
    // The changes return false when the format cannot hold the text as that attribute.
    virtual bool replaceValue(Attribute attribute, int position, const QString& text) = 0;
    virtual bool appendValue(Attribute attribute, const QString& text) = 0;
    virtual void removeValue(Attribute attribute, int position) = 0;
    // Whether the attribute may be changed: not where the file holds a value of it that
    // could not be read (an encrypted frame), which a change would overwrite unseen.
    virtual bool canChange(Attribute /*attribute*/) const { return true; }

    virtual QList<TagPicture> pictures() = 0;
    // How many pictures there are, without copying them.
    virtual qsizetype pictureCount() { return pictures().size(); }
    // Whether the tag has room for the picture: every format's lengths have a limit.
    virtual bool canHold(const TagPicture& picture) const;
    virtual void appendPicture(const TagPicture& picture) = 0;
    virtual void removePicture(int position) = 0;

    virtual bool save() = 0;
    // Whether the file was opened for writing: false for one opened by open(path, …).
    bool isWritable() const;
    // Whether TagLib read all that the file's tag holds: a tag saved from a partial reading
    // would lose the rest, so such a file must not be written.
    virtual bool readInFull() const { return true; }

protected:
    explicit TagFile(std::unique_ptr<TagLib::IOStream> stream);
    TagLib::IOStream* stream() const { return m_stream.get(); }

    virtual const TagLib::File& file() const = 0;
    // Whether the file holds what its format promises; a format may look further than
    // TagLib's own check.
    virtual bool isValid();

private:
    // Outlives the format's file, which reads and writes through it.
    std::unique_ptr<TagLib::IOStream> m_stream;
};

} // namespace tags
