// Bit order and limits of the bit packer.
#include "cabinet/BitDataCompression.h"

#include <gtest/gtest.h>

namespace {

TEST(BitDataCompression, WritesMostSignificantBitFirst)
{
    // Three bits 101 and seven bits 1000001 join with no padding between them. The first eight,
    // 10110000, make 0xB0, and the last two, 01, sit at the top of the second byte with zeros
    // below.
    app::BitDataCompression bits;
    ASSERT_TRUE(bits.writeBits(3, 5));
    ASSERT_TRUE(bits.writeBits(7, 0x41));
    std::uint8_t out[2] = {};
    ASSERT_TRUE(bits.getData(2, out));
    EXPECT_EQ(out[0], 0xB0); // 101, then 1000001
    EXPECT_EQ(out[1], 0x40);
    ASSERT_TRUE(bits.setData(2, out));
    EXPECT_EQ(bits.readBits(3), 5u);
    EXPECT_EQ(bits.readBits(7), 0x41u);
}

TEST(BitDataCompression, Limits)
{
    app::BitDataCompression bits;
    std::uint8_t data[255] = {};
    EXPECT_FALSE(bits.setData(256, data));
    EXPECT_TRUE(bits.setData(255, data));
    // 64 writes of 32 bits reach 2048 bits. At that limit a write is refused, and a read gives 0
    // without moving the position.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(bits.writeBits(32, 0xFFFFFFFFu));
    EXPECT_EQ(bits.bitPosition(), 2048u);
    EXPECT_FALSE(bits.writeBits(1, 1));
    EXPECT_EQ(bits.readBits(1), 0u);
    EXPECT_EQ(bits.bitPosition(), 2048u);
}

} // namespace
