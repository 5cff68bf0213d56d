#include "platform/tags/checkedstream.h"
#include "tests/platform/tags/tagtestsupport.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <utility>

using tags::CheckedStream;

namespace {

// Bytes that differ from their neighbours, so that a read from the wrong place shows.
QByteArray numbered(int size) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>(i * 7 + i / 251));
    return bytes;
}

QByteArray asBytes(const TagLib::ByteVector& block) {
    return QByteArray(block.data(), block.size());
}

} // namespace

// Short reads are served from a block read ahead: each must still give the file's bytes at
// its position, forwards, backwards, across the block's end and past the file's.
TEST(CheckedStream, EveryReadGivesTheFileBytesAtItsPosition) {
    const QString path = testenv::home() + "/stream.bin";
    const QByteArray file = numbered(10000);
    writeFile(path, file);
    CheckedStream stream(path);

    const std::pair<long, unsigned long> reads[] = {{0, 3},      {0, 10},    {10, 5000}, {4090, 10},
                                                    {4000, 200}, {100, 4},   {9990, 20}, {9999, 1},
                                                    {10000, 5},  {12000, 4}, {5, 4096},  {8000, 3000}};
    for (const auto& [position, length] : reads) {
        stream.seek(position);
        EXPECT_EQ(asBytes(stream.readBlock(length)), file.mid(position, static_cast<qsizetype>(length)))
            << position << "+" << length;
        EXPECT_EQ(stream.tell(),
                  std::min<long>(position + static_cast<long>(length), std::max(position, 10000L)));
    }
    EXPECT_FALSE(stream.failed());
}

// A read after any change sees the file as changed, not the bytes read ahead before it.
TEST(CheckedStream, AReadAfterAChangeSeesTheChange) {
    const QString path = testenv::home() + "/stream.bin";
    QByteArray file = numbered(6000);
    writeFile(path, file);
    CheckedStream stream(path);
    auto readBack = [&stream](long position, unsigned long length) {
        stream.seek(position);
        return asBytes(stream.readBlock(length));
    };

    ASSERT_EQ(readBack(0, 16), file.left(16));
    stream.seek(4);
    stream.writeBlock(TagLib::ByteVector("WXYZ"));
    file.replace(4, 4, "WXYZ");
    EXPECT_EQ(readBack(0, 16), file.left(16));

    stream.insert(TagLib::ByteVector("inserted"), 2, 1);
    file.replace(2, 1, "inserted");
    EXPECT_EQ(readBack(0, 32), file.left(32));

    stream.removeBlock(1, 5);
    file.remove(1, 5);
    EXPECT_EQ(readBack(0, 32), file.left(32));

    // The file grows past the length known before; the new end is read.
    ASSERT_EQ(readBack(static_cast<long>(file.size()) - 4, 16), file.right(4));
    stream.seek(0, CheckedStream::End);
    stream.writeBlock(TagLib::ByteVector("tail"));
    file.append("tail");
    EXPECT_EQ(readBack(static_cast<long>(file.size()) - 8, 16), file.right(8));

    stream.truncate(20);
    EXPECT_EQ(readBack(0, 32), file.left(20));
    EXPECT_FALSE(stream.failed());
    EXPECT_EQ(fileBytes(path), file.left(20));
}

// Reads that find nothing (at the file's end, past it, or of no bytes) give an empty
// block and leave the stream sound; a block of no bytes has no data to copy into.
TEST(CheckedStream, AReadThatFindsNothingGivesAnEmptyBlock) {
    const QString path = testenv::home() + "/stream.bin";
    writeFile(path, numbered(3000));
    CheckedStream stream(path);

    const std::pair<long, unsigned long> reads[] = {{3000, 2000}, {3000, 10}, {5000, 4}, {100, 0}, {3000, 0}};
    for (const auto& [position, length] : reads) {
        stream.seek(position);
        EXPECT_TRUE(stream.readBlock(length).isEmpty()) << position << "+" << length;
        EXPECT_EQ(stream.tell(), position);
    }
    EXPECT_FALSE(stream.failed());
}

// A damaged header may state sizes that reach past the file's end, or that overflow when
// added: such a change fails at once and leaves the file as it was.
TEST(CheckedStream, AChangeOfBytesBeyondTheFileFailsAndLeavesItAsItWas) {
    const QString path = testenv::home() + "/stream.bin";
    const QByteArray file = numbered(100);
    const std::pair<unsigned long, unsigned long> ranges[] = {{101, 0},        {50, 51},       {0, 101},
                                                              {30, 1UL << 62}, {1UL << 62, 1}, {~0UL, 2}};
    for (const auto& [start, length] : ranges) {
        for (const bool inserting : {true, false}) {
            writeFile(path, file);
            CheckedStream stream(path);
            if (inserting)
                stream.insert(TagLib::ByteVector("new bytes"), start, length);
            else
                stream.removeBlock(start, length);
            EXPECT_TRUE(stream.failed()) << start << "+" << length << (inserting ? " insert" : " remove");
            EXPECT_EQ(fileBytes(path), file) << start << "+" << length << (inserting ? " insert" : " remove");
        }
    }
    // The last byte's range is still the file's.
    writeFile(path, file);
    CheckedStream stream(path);
    stream.removeBlock(99, 1);
    EXPECT_FALSE(stream.failed());
    EXPECT_EQ(fileBytes(path), file.left(99));
}
