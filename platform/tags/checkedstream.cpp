/*
 * A TagLib stream over a file descriptor using positioned reads and writes; a failed read, write
 * or truncation sets a flag rather than stopping. Short reads come from a read-ahead block, and
 * the file's length is cached; each write or truncation drops both. Insertion and removal move the
 * file's tail in chunks and then write the new bytes, so the file grows or shrinks in place.
 */
#include "platform/tags/checkedstream.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tags {

namespace {

constexpr long chunkSize = 1 << 20;
// Reads longer than this are held to what the file has left, as TagLib's own stream does:
// a damaged header may claim far more.
constexpr unsigned long unheldRead = 1024;
// Reads shorter than this are served from a block of this size read ahead.
constexpr long aheadSize = 4096;

} // namespace

CheckedStream::CheckedStream(const QString& path, Opening opening)
    : m_name(QFile::encodeName(path)), m_readOnly(opening == Opening::ReadOnly) {
    m_descriptor = ::open(m_name.constData(), (m_readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    // When read-write opening fails and the caller permits it, the file is reopened read-only and
    // marked so.
    if (m_descriptor >= 0 || opening != Opening::ReadWriteWherePermitted) return;
    m_descriptor = ::open(m_name.constData(), O_RDONLY | O_CLOEXEC);
    m_readOnly = true;
}

CheckedStream::~CheckedStream() {
    if (m_descriptor >= 0) ::close(m_descriptor);
}

// Loops because pread may return fewer bytes than asked; a zero return (end of file) or an error
// stops it, and the count so far is returned.
long CheckedStream::readInto(char* into, long position, long length) {
    long done = 0;
    while (done < length) {
        const ssize_t read =
            ::pread(m_descriptor, into + done, static_cast<size_t>(length - done), position + done);
        if (read < 0) m_failed = true;
        if (read <= 0) break;
        done += read;
    }
    return done;
}

QByteArray CheckedStream::readAt(long position, long length) {
    QByteArray bytes(length, Qt::Uninitialized);
    bytes.truncate(readInto(bytes.data(), position, length));
    return bytes;
}

long CheckedStream::readThroughAhead(char* into, long position, long length) {
    // A read of 4096 bytes or more goes straight to the file. Otherwise the block is reloaded
    // unless it covers the whole range: a 10-byte read at 5000, with a 4096-byte block at 4096, is
    // served from it, since 5010 ≤ 8192.
    if (length >= aheadSize) return readInto(into, position, length);
    if (position < m_aheadAt || position + length > m_aheadAt + m_ahead.size()) {
        // Held to the file's length: a read past its end costs a call that finds nothing.
        m_ahead = readAt(position, std::clamp(this->length() - position, 0L, aheadSize));
        m_aheadAt = position;
    }
    // Near the file's end the block may hold fewer bytes than asked, so only what it has is copied
    // and counted.
    const long available = std::clamp<long>(m_aheadAt + m_ahead.size() - position, 0, length);
    // An empty block's data may be null, which memcpy may not be given even for no bytes.
    if (available > 0)
        std::memcpy(into, m_ahead.constData() + (position - m_aheadAt), static_cast<size_t>(available));
    return available;
}

// Without this, later reads would see the stale block and length.
void CheckedStream::changed() {
    m_ahead.clear();
    m_length.reset();
}

void CheckedStream::writeAt(long position, const char* data, long length) {
    changed();
    long done = 0;
    while (done < length) {
        const ssize_t written =
            ::pwrite(m_descriptor, data + done, static_cast<size_t>(length - done), position + done);
        // A zero-byte write counts as failure, since looping on it would never end.
        if (written <= 0) {
            m_failed = true;
            return;
        }
        done += written;
    }
}

TagLib::ByteVector CheckedStream::readBlock(unsigned long length) {
    if (!isOpen()) return {};
    // A request for 1,000,000 bytes at position 900 in a 2000-byte file becomes 1100.
    if (length > unheldRead)
        length = std::min(length, static_cast<unsigned long>(std::max(0L, this->length() - m_position)));
    if (length == 0) return {};
    TagLib::ByteVector bytes(static_cast<unsigned int>(length));
    const long read = readThroughAhead(bytes.data(), m_position, static_cast<long>(length));
    bytes.resize(static_cast<unsigned int>(read));
    m_position += read;
    return bytes;
}

void CheckedStream::writeBlock(const TagLib::ByteVector& data) {
    if (!isOpen()) return;
    writeAt(m_position, data.data(), data.size());
    m_position += data.size();
}

// Shifts every byte from 'from' to the file's end so that it starts at 'to', in chunks of at most
// 1 MiB.
void CheckedStream::moveTail(long from, long to) {
    const long end = length();
    if (from < to) {
        // Backwards from the end, so that nothing is overwritten before it has moved.
        for (long chunkEnd = end; chunkEnd > from;) {
            const long start = std::max(from, chunkEnd - chunkSize);
            const QByteArray chunk = readAt(start, chunkEnd - start);
            if (chunk.size() != chunkEnd - start) m_failed = true;
            writeAt(start + (to - from), chunk.constData(), chunk.size());
            chunkEnd = start;
        }
    } else if (from > to) {
        // Forwards when shrinking: moving 300 to 100 with the end at 1000 copies 300..1000 to
        // 100..800, then truncates to 800.
        for (long start = from; start < end; start += chunkSize) {
            const QByteArray chunk = readAt(start, std::min(chunkSize, end - start));
            writeAt(start - (from - to), chunk.constData(), chunk.size());
        }
        truncate(end - (from - to));
    }
}

// Compares against the remaining length instead of adding start and length, so the sum cannot
// wrap.
bool CheckedStream::withinFile(unsigned long start, unsigned long length) {
    const auto fileLength = static_cast<unsigned long>(this->length());
    if (start <= fileLength && length <= fileLength - start) return true;
    m_failed = true;
    return false;
}

// The tail after the replaced bytes moves first to where data will end, then data fills the gap.
void CheckedStream::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) {
    if (!isOpen() || !withinFile(start, replace)) return;
    const long at = static_cast<long>(start);
    moveTail(at + static_cast<long>(replace), at + static_cast<long>(data.size()));
    writeAt(at, data.data(), data.size());
    m_position = at + static_cast<long>(data.size());
}

void CheckedStream::removeBlock(unsigned long start, unsigned long length) {
    if (!isOpen() || !withinFile(start, length)) return;
    const long at = static_cast<long>(start);
    moveTail(at + static_cast<long>(length), at);
    m_position = at;
}

// An offset landing before the start leaves the position unchanged.
void CheckedStream::seek(long offset, Position p) {
    const long base = p == Beginning ? 0 : p == Current ? m_position : length();
    if (base + offset >= 0) m_position = base + offset;
}

// An fstat failure yields 0 and is not cached.
long CheckedStream::length() {
    if (m_length) return *m_length;
    struct stat status {};
    if (!isOpen() || ::fstat(m_descriptor, &status) != 0) return 0;
    m_length = static_cast<long>(status.st_size);
    return *m_length;
}

void CheckedStream::truncate(long length) {
    changed();
    if (isOpen() && ::ftruncate(m_descriptor, length) != 0) m_failed = true;
}

} // namespace tags
