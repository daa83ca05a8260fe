#include <gtest/gtest.h>

#include "platform/ByteReader.h"

namespace {

using platform::ByteReader;

// Numbers, then "ab" as bytes, then u"c" as units, then one zero byte.
const std::uint8_t kData[] = {0x01, 0x02, 0x03, 0x04, 0x05, 'a', 'b', 0, 'c', 0, 0, 0, 0};

TEST(ByteReader, ReadsLittleEndianAndFailsStickily) {
    ByteReader r(kData);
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
}

TEST(ByteReader, SubRangesStayInsideTheirParent) {
    const ByteReader r(kData);
    const struct {
        std::size_t offset, length;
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

    ByteReader taker(kData);
    taker.Skip(5);
    ByteReader taken = taker.Take(100);
    EXPECT_FALSE(taken.ok());
    EXPECT_FALSE(taker.ok());
}

TEST(ByteReader, ZeroTerminatedStrings) {
    ByteReader r = ByteReader(kData).From(5);
    const auto ab = r.BytesUntilZero();
    EXPECT_EQ(std::string(ab.begin(), ab.end()), "ab");
    EXPECT_EQ(r.UnitsUntilZero(), u"c");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 1u);
    r.BytesUntilZero();  // the last zero terminates an empty string
    EXPECT_TRUE(r.ok());

    ByteReader unterminated = ByteReader(kData).Sub(5, 2);
    unterminated.BytesUntilZero();
    EXPECT_FALSE(unterminated.ok());
    ByteReader odd = ByteReader(kData).Sub(8, 3);  // u"c", then half a terminator
    EXPECT_EQ(odd.UnitsUntilZero(), u"");
    EXPECT_FALSE(odd.ok());
}

}  // namespace
