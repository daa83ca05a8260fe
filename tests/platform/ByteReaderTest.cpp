#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ByteReader.h"

namespace {

using platform::ByteReader;

// Numbers, then "ab" as bytes, then u"c" as units, then one zero byte.
const std::uint8_t kData[] = {0x01, 0x02, 0x03, 0x04, 0x05, 'a', 'b', 0, 'c', 0, 0, 0, 0};

enum class Source { Memory, File };

// Every case runs over both sources: a file reader goes through its buffer, a memory reader not.
class ByteReaderTest : public testing::TestWithParam<Source> {
protected:
    ByteReader Over(std::span<const std::uint8_t> bytes) {
        if (GetParam() == Source::Memory) return ByteReader(bytes);
        const auto path = std::filesystem::temp_directory_path() /
                          ("byte-reader-test-" + std::to_string(::getpid()) + ".bin");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        auto source = platform::OpenFileSource(path.string());
        std::filesystem::remove(path);  // the open file stays readable
        EXPECT_NE(source, nullptr);
        return ByteReader(source);
    }
};

INSTANTIATE_TEST_SUITE_P(Sources, ByteReaderTest, testing::Values(Source::Memory, Source::File),
                         [](const auto& info) { return info.param == Source::Memory ? "Memory" : "File"; });

TEST_P(ByteReaderTest, ReadsBothByteOrdersAndFailsStickily) {
    ByteReader r = Over(kData);
    EXPECT_EQ(r.u8(), 0x01);
    EXPECT_EQ(r.u16le(), 0x0302);
    EXPECT_EQ(r.u32le(), 0x62610504u);
    r.Skip(5);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u16le(), 0);  // only one byte left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.u8(), 0);   // the last byte stays out of reach once failed
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.Seek(0));  // nor does moving back clear the failure
    EXPECT_EQ(r.u8(), 0);

    ByteReader be = Over(kData);
    EXPECT_EQ(be.u16be(), 0x0102);
    EXPECT_EQ(be.u32be(), 0x03040561u);
    EXPECT_TRUE(be.Seek(4));
    EXPECT_EQ(be.i32le(), 0x00626105);
    EXPECT_EQ(be.tell(), 8u);
    const std::uint8_t minusTwo[] = {0xFE, 0xFF, 0xFF, 0xFF};
    ByteReader negative = Over(minusTwo);
    EXPECT_EQ(negative.i32le(), -2);
}

TEST_P(ByteReaderTest, SubRangesStayInsideTheirParent) {
    const ByteReader r = Over(kData);
    const struct {
        std::uint64_t offset, length;
        bool ok;
    } cases[] = {
        {0, sizeof kData, true}, {sizeof kData, 0, true}, {sizeof kData, 1, false},
        {14, 0, false},          {1, SIZE_MAX, false},    {SIZE_MAX, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
        EXPECT_EQ(r.Sub(c.offset, c.length).ok(), c.ok);
    }
    ByteReader part = r.Sub(5, 2);
    EXPECT_EQ(part.u16le(), 0x6261);
    part.u8();
    EXPECT_FALSE(part.ok());

    // Offsets inside a sub-reader count from its own start.
    ByteReader inner = r.Sub(4, 6).Sub(1, 2);
    EXPECT_EQ(inner.u16le(), 0x6261);
    EXPECT_FALSE(r.Sub(4, 6).Seek(7));

    ByteReader taker = Over(kData);
    taker.Skip(5);
    ByteReader taken = taker.Take(100);
    EXPECT_FALSE(taken.ok());
    EXPECT_FALSE(taker.ok());

    ByteReader counted = Over(kData);
    ByteReader head = counted.Take(2);
    EXPECT_EQ(counted.u8(), 0x03);  // moved past the taken bytes
    EXPECT_EQ(head.u16le(), 0x0201);
    head.u8();
    EXPECT_FALSE(head.ok());
    EXPECT_TRUE(counted.ok());
}

TEST_P(ByteReaderTest, ZeroTerminatedStrings) {
    ByteReader r = Over(kData).From(5);
    const auto ab = r.BytesUntilZero();
    EXPECT_EQ(std::string(ab.begin(), ab.end()), "ab");
    EXPECT_EQ(r.UnitsUntilZero(), u"c");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 1u);
    r.BytesUntilZero();  // the last zero terminates an empty string
    EXPECT_TRUE(r.ok());

    ByteReader unterminated = Over(kData).Sub(5, 2);
    unterminated.BytesUntilZero();
    EXPECT_FALSE(unterminated.ok());
    ByteReader odd = Over(kData).Sub(8, 3);  // u"c", then half a terminator
    EXPECT_EQ(odd.UnitsUntilZero(), u"");
    EXPECT_FALSE(odd.ok());
    EXPECT_FALSE(Over(kData).From(sizeof kData + 1).ok());
}

TEST_P(ByteReaderTest, CopiesAndPeeksMatchTheBytes) {
    ByteReader r = Over(kData);
    EXPECT_EQ(r.Bytes(3), (std::vector<std::uint8_t>{1, 2, 3}));
    const auto peeked = r.Peek(4);
    ASSERT_EQ(peeked.size(), 4u);
    EXPECT_EQ(peeked[3], 'b');
    EXPECT_EQ(r.tell(), 3u);  // peeking does not move
    std::uint8_t rest[20] = {};
    EXPECT_EQ(r.ReadSome(rest, sizeof rest), sizeof kData - 3);
    EXPECT_EQ(rest[2], 'a');
    EXPECT_TRUE(r.ok());  // a short ReadSome at the end is not a failure
    EXPECT_TRUE(r.Peek(1).empty());

    ByteReader over = Over(kData);
    over.Skip(10);
    EXPECT_TRUE(over.Bytes(4).empty());  // 3 left
    EXPECT_FALSE(over.ok());
    std::uint8_t filled[2] = {7, 7};
    EXPECT_FALSE(over.Read(filled, 2));
    EXPECT_EQ(filled[0], 0);  // zeros, not stale bytes
    EXPECT_EQ(over.ReadSome(filled, 2), 0u);
}

// A memory reader, and every window of it, hands over its own bytes in place; a file reader none.
TEST_P(ByteReaderTest, MemoryIsTheWindowInPlace) {
    const ByteReader r = Over(kData);
    if (GetParam() == Source::File) {
        EXPECT_TRUE(r.Memory().empty());
        return;
    }
    EXPECT_EQ(r.Memory().data(), kData);
    EXPECT_EQ(r.Memory().size(), sizeof kData);
    const ByteReader window = r.Sub(5, 3);
    EXPECT_EQ(window.Memory().data(), kData + 5);
    EXPECT_EQ(window.Memory().size(), 3u);
    EXPECT_EQ(r.From(sizeof kData).Memory().size(), 0u);
}

// More bytes than the file buffer holds: reads, copies and strings that cross its edge, and
// large reads that bypass it, must all see the file's bytes.
TEST_P(ByteReaderTest, LongDataAcrossTheFileBuffer) {
    std::vector<std::uint8_t> data(700 * 1024);
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    for (std::size_t i = 255; i < data.size(); i += 256) data[i] = 0xAA;  // no zeros in the run
    const std::size_t zeroAt = 300 * 1024;
    data[zeroAt] = 0;
    const std::size_t edge = 256 * 1024;

    ByteReader r = Over(data);
    ASSERT_TRUE(r.Seek(edge - 2));
    EXPECT_EQ(r.u32le(), data[edge - 2] | data[edge - 1] << 8 | data[edge] << 16 |
                             static_cast<std::uint32_t>(data[edge + 1]) << 24);
    ASSERT_TRUE(r.Seek(edge - 10));
    const auto text = r.BytesUntilZero();
    EXPECT_TRUE(std::equal(text.begin(), text.end(), data.begin() + edge - 10, data.begin() + zeroAt));
    EXPECT_EQ(text.size(), zeroAt - (edge - 10));
    EXPECT_EQ(r.tell(), zeroAt + 1);

    std::vector<std::uint8_t> big(data.size() - 5);
    ASSERT_TRUE(r.Seek(5));
    EXPECT_TRUE(r.Read(big.data(), big.size()));
    EXPECT_TRUE(std::equal(big.begin(), big.end(), data.begin() + 5));
    EXPECT_EQ(r.remaining(), 0u);

    ASSERT_TRUE(r.Seek(edge - 1));
    const auto copy = r.Bytes(3);
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), data.begin() + edge - 1));
    ASSERT_TRUE(r.Seek(zeroAt + 1));
    r.BytesUntilZero();  // no zero after this one
    EXPECT_FALSE(r.ok());
}

TEST(ByteReaderFile, OnlyRegularFilesOpen) {
    EXPECT_EQ(platform::OpenFileSource("/nonexistent/byte-reader"), nullptr);
    EXPECT_EQ(platform::OpenFileSource(std::filesystem::temp_directory_path().string()), nullptr);
    ByteReader none(std::shared_ptr<platform::ByteSource>{});
    EXPECT_FALSE(none.ok());
    EXPECT_EQ(none.u8(), 0);
}

}  // namespace
