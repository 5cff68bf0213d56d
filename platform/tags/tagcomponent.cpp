/*
 * Reads and changes a file's tags through TagFile. Reads number the text values by attribute and
 * then by position, with the pictures after them. A change's index is resolved by targetAt against
 * that numbering, taken afresh from the file being changed, and it must still name the attribute
 * the caller gave. Every change goes through edit. edit first checks the file itself, then applies
 * the change to a SideCopy opened through a CheckedStream. It replaces the file only when the
 * change, the save and every write have succeeded.
 */
#include "platform/tags/tagcomponent.h"

#include "platform/tags/attributenames.h"
#include "platform/tags/checkedstream.h"
#include "platform/tags/sidecopy.h"
#include "platform/tags/tagfile.h"

#include <QFile>
#include <QPointer>

#include <functional>
#include <optional>

namespace tags {

namespace {

struct TextAttribute {
    Attribute attribute;
    int position;
    TagValue value;
};

// The text attributes in their numbering; the pictures are numbered after them.
QList<TextAttribute> textAttributesOf(TagFile& file) {
    QList<TextAttribute> texts;
    texts.reserve(attributeCount);
    const TagFile::AllValues all = file.allValues();
    // If the first attribute holds A and B and a later one holds C, the indexes are 0 A, 1 B and 2
    // C, and the first picture is 3.
    for (Attribute attribute : allAttributes) {
        const QList<TagValue>& values = all[slot(attribute)];
        for (int position = 0; position < values.size(); ++position)
            texts.append({attribute, position, values[position]});
    }
    return texts;
}

// What an index names, when it is the attribute the caller expects there.
struct Target {
    std::optional<Attribute> attribute; // none for a picture
    int position;
};

std::optional<Target> targetAt(TagFile& file, int index, const QString& name) {
    const QList<TextAttribute> texts = textAttributesOf(file);
    if (index >= 0 && index < texts.size()) {
        const TextAttribute& text = texts[index];
        // An index inside the texts with the wrong name fails outright: it is never taken for a
        // picture.
        if (attributeName(text.attribute) != name) return std::nullopt;
        return Target{text.attribute, text.position};
    }
    // With 3 texts, index 4 is picture 1. It is accepted only under the picture name and while
    // that picture exists; a negative index gives a negative picture and fails.
    const int picture = index - static_cast<int>(texts.size());
    if (name == pictureAttribute && picture >= 0 && picture < file.pictureCount())
        return Target{std::nullopt, picture};
    return std::nullopt;
}

ResultCode check(const QString& path) {
    ResultCode result;
    // Used where a change writes nothing: only the open's result is reported.
    TagFile::open(path, result);
    return result;
}

// Applies the change to a copy beside the file and, when it succeeded and the copy was
// saved, puts the copy in the file's place: at any failure, or a kill midway, the file
// stays as it was. A tag that TagLib read only in part is not written at all.
ResultCode edit(const QString& path, const std::function<ResultCode(TagFile&)>& change) {
    ResultCode result;
    {
        // This open works on the file itself and closes at the end of the scope, before any copy
        // is made.
        const std::unique_ptr<TagFile> file = TagFile::openWritable(path, result);
        if (!file) return result;
        if (!file->readInFull()) return ResultCode::InvalidOrCorruptData;
        if (!file->isWritable()) return ResultCode::ErrorWritingFile;
    }
    const std::unique_ptr<SideCopy> copy = SideCopy::of(path);
    if (!copy) return ResultCode::ErrorWritingFile;
    {
        // written refers into the stream whose ownership passes to the TagFile. It is read only
        // while that TagFile lives, and open failing returns before it is used.
        auto stream = std::make_unique<CheckedStream>(copy->path());
        const CheckedStream& written = *stream;
        const std::unique_ptr<TagFile> file = TagFile::open(std::move(stream), path, result);
        if (!file) return result;
        result = change(*file);
        if (result != ResultCode::Success) return result;
        // A save that reports success can still hide a failed write, which the checked stream
        // records.
        if (!file->save() || written.failed()) return ResultCode::ErrorWritingFile;
    }
    // Reached only after the copy's TagFile has been destroyed at the end of the scope above.
    return copy->replaceOriginal();
}

ResultCode succeeded(bool success) {
    // false from appendValue or replaceValue becomes InvalidArgument.
    return success ? ResultCode::Success : ResultCode::InvalidArgument;
}

} // namespace

// The file is read whole and closed before the first event, so a handler may call any
// operation again, on the same file too.
ResultCode TagComponent::ReadAttributes(const QString& path) {
    return ReadAttributes(path, {});
}

ResultCode TagComponent::ReadAttributes(const QString& path, const std::function<bool()>& picturesWanted) {
    ResultCode result;
    std::unique_ptr<TagFile> file = TagFile::open(path, result);
    if (!file) return result;
    const QList<TextAttribute> texts = textAttributesOf(*file);
    const qsizetype pictures = file->pictureCount();
    // The file stays open through the events only when pictures may be wanted.
    if (!picturesWanted || pictures == 0) file.reset();
    // If a handler deletes this component, alive turns null and the loops stop emitting.
    const QPointer<TagComponent> alive(this);
    for (int index = 0; index < texts.size() && alive; ++index)
        emit ReadTags(index, attributeName(texts[index].attribute), texts[index].value.type,
                      texts[index].value.text);
    for (int picture = 0; picture < pictures && alive; ++picture)
        emit ReadTags(static_cast<int>(texts.size()) + picture, pictureAttribute, QStringLiteral("BINARY"),
                      QString());
    // picturesWanted is asked only after every text and picture index has gone out. The pictures
    // are read and the file closed before their events.
    if (file && alive && picturesWanted()) {
        const QList<TagPicture> held = file->pictures();
        file.reset();
        emitPictures(static_cast<int>(texts.size()), held);
    }
    return ResultCode::Success;
}

ResultCode TagComponent::ReadPictures(const QString& path) {
    QList<TagPicture> pictures;
    int first = 0;
    {
        ResultCode result;
        const std::unique_ptr<TagFile> file = TagFile::open(path, result);
        if (!file) return result;
        // The first picture's index is the number of text values, as in ReadAttributes.
        first = static_cast<int>(textAttributesOf(*file).size());
        pictures = file->pictures();
    }
    emitPictures(first, pictures);
    return ResultCode::Success;
}

void TagComponent::emitPictures(int first, const QList<TagPicture>& pictures) {
    const QPointer<TagComponent> alive(this);
    for (int picture = 0; picture < pictures.size() && alive; ++picture)
        emit ReadBinaryTags(first + picture, pictureAttribute, pictures[picture].data, pictures[picture].mime,
                            pictures[picture].description);
}

ResultCode TagComponent::AddAttribute(const QString& path, const QString& name, const QString& value) {
    const std::optional<Attribute> attribute = attributeNamed(name);
    if (!attribute) return ResultCode::InvalidArgument;
    // An empty value adds nothing: the file is only opened, so the open's result is reported and
    // nothing is written.
    if (value.isEmpty()) return check(path);
    return edit(path, [&](TagFile& file) {
        // A value of the attribute that could not be read blocks the change, as ResultCode
        // documents.
        if (!file.canChange(*attribute)) return ResultCode::InvalidOrCorruptData;
        return succeeded(file.appendValue(*attribute, value));
    });
}

ResultCode TagComponent::ModifyAttribute(const QString& path, int index, const QString& name,
                                         const QString& value) {
    return edit(path, [&](TagFile& file) {
        const std::optional<Target> target = targetAt(file, index, name);
        // A picture index cannot be modified, only deleted.
        if (!target || !target->attribute) return ResultCode::InvalidArgument;
        if (!file.canChange(*target->attribute)) return ResultCode::InvalidOrCorruptData;
        if (value.isEmpty()) {
            file.removeValue(*target->attribute, target->position);
            return ResultCode::Success;
        }
        return succeeded(file.replaceValue(*target->attribute, target->position, value));
    });
}

ResultCode TagComponent::DeleteAttribute(const QString& path, int index, const QString& name) {
    return edit(path, [&](TagFile& file) {
        const std::optional<Target> target = targetAt(file, index, name);
        if (!target) return ResultCode::InvalidArgument;
        // Pictures need no canChange check.
        if (target->attribute && !file.canChange(*target->attribute)) return ResultCode::InvalidOrCorruptData;
        if (target->attribute)
            file.removeValue(*target->attribute, target->position);
        else
            file.removePicture(target->position);
        return ResultCode::Success;
    });
}

ResultCode TagComponent::AddPicture(const QString& path, const QString& pictureFile,
                                    const QString& description) {
    QFile source(pictureFile);
    if (!source.open(QIODevice::ReadOnly)) return ResultCode::BinaryFileNotFound;
    // The picture is read and checked before the file is touched, so a bad picture never makes a
    // copy.
    const std::optional<TagPicture> picture = pictureForEmbedding(source.readAll(), description);
    if (!picture) return ResultCode::InvalidOrCorruptData;
    return edit(path, [&](TagFile& file) {
        // Checked against the copy being changed, so its failure leaves the file as it was.
        if (!file.canHold(*picture)) return ResultCode::PictureTooLarge;
        file.appendPicture(*picture);
        return ResultCode::Success;
    });
}

} // namespace tags
