#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <taglib/tiostream.h>

namespace tags {

// A file that TagLib reads and writes through its descriptor, remembering whether any
// read or write fell short: TagLib's own file stream says nothing when the disk is full,
// and its save then reports success over a truncated file. Its position is kept in memory,
// so a seek costs no call to the system, and the many short reads of a tag's headers are
// served from one block read ahead.
class CheckedStream : public TagLib::IOStream {
public:
    enum class Opening {
        // For reading only: a file opened for writing counts as written when it is closed,
        // so that a watcher (a file manager, a desktop search) would read it all again.
        ReadOnly,
        ReadWrite,
        // For reading and writing where the file allows it, else for reading only, as
        // TagLib's own file stream opens a file.
        ReadWriteWherePermitted,
    };
    explicit CheckedStream(const QString& path, Opening opening = Opening::ReadWrite);
    ~CheckedStream() override;
    CheckedStream(const CheckedStream&) = delete;
    CheckedStream& operator=(const CheckedStream&) = delete;

    bool failed() const { return m_failed; }

    TagLib::FileName name() const override { return m_name.constData(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override { return m_readOnly; }
    bool isOpen() const override { return m_descriptor >= 0; }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return m_position; }
    long length() override;
    void truncate(long length) override;

private:
    // Reads up to `length` bytes at `position` into `into`; the number read.
    long readInto(char* into, long position, long length);
    QByteArray readAt(long position, long length);
    // As readInto, a short read from the block read ahead.
    long readThroughAhead(char* into, long position, long length);
    void writeAt(long position, const char* data, long length);
    void changed();
    // Whether the bytes from `start` on, `length` of them, are all in the file. A range that
    // is not (a damaged header's sizes) fails the stream before anything is moved: moving
    // the tail from beyond the end would shorten the file, and an offset that overflows
    // would move chunks for ever.
    bool withinFile(unsigned long start, unsigned long length);
    // Moves the bytes from `from` to the end of the file so that they begin at `to`.
    void moveTail(long from, long to);

    QByteArray m_name;
    int m_descriptor = -1;
    bool m_readOnly = false;
    long m_position = 0;
    // The bytes last read ahead, from the file's position m_aheadAt, and the file's length
    // once asked for; both dropped at any change.
    QByteArray m_ahead;
    long m_aheadAt = 0;
    std::optional<long> m_length;
    bool m_failed = false;
};

} // namespace tags
