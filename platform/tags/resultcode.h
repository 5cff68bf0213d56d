#pragma once

#include <QtGlobal>

namespace tags {

// What a tag operation returns: 0 for success, otherwise the number of the failure that
// the result messages know by text.
enum class ResultCode : quint32 {
    Success = 0,
    // The picture file to embed is missing or cannot be read.
    BinaryFileNotFound = 12,
    // The file's format is not one whose tags are handled.
    NotImplemented = 0x80000001,
    // An unknown attribute name, an index that no longer names the expected attribute, or
    // a value the format cannot hold under that name.
    InvalidArgument = 0x80000003,
    ErrorWritingFile = 0xC00D0018,
    FailedToOpenFile = 0xC00D001D,
    // The file (or the picture to embed) could not be parsed, or a write was refused
    // because the file's tag could be read only in part and would lose the rest, or because
    // the file holds a value of the attribute that could not be read (an encrypted frame).
    InvalidOrCorruptData = 0xC00D002F,
    // The picture to embed is larger than the file's tag can hold.
    PictureTooLarge = 0xC00D0BC1,
    // Another program changed the file while a change was being saved: its change stays,
    // and this one is not written.
    ChangedWhileSaving = 0xC00D0BC2,
};

} // namespace tags
