// The CPU-side pixel buffer: pitch and size per format, overflow refused, a second allocate frees the first block.
#include <gtest/gtest.h>

#include "basalt/LogCapture.h"
#include "beryl/resource/PixelBuffer.h"

TEST(PixelBuffer, SizesAndRefusals)
{
    struct Case {
        std::uint32_t width, height, format;
        std::uint32_t pitch, size;
        bool allocated;
    } cases[] = {
        {3, 2, 3, 9, 18, true},              // R8G8B8, 24 bits
        {3, 1, 1, 12, 12, true},             // A8R8G8B8, 32 bits
        {0x40000000u, 1, 1, 0, 0, false},    // the pitch does not fit 32 bits
        {65536, 65536, 1, 0, 0, false},      // pitch × height does not
        {5, 5, 9999, 0, 0, true},            // unknown format: a zero-byte block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        beryl::resource::PixelBuffer buffer;
        EXPECT_EQ(buffer.getData(), nullptr);
        EXPECT_EQ(buffer.getFormat(), 1u);
        oreUtil::LogCapture log;
        void* block = buffer.allocate(c.width, c.height, c.format);
        EXPECT_EQ(block != nullptr, c.allocated);
        EXPECT_EQ(buffer.getPitch(), c.pitch);
        EXPECT_EQ(buffer.getSize(), c.size);
        EXPECT_EQ(buffer.getData(), nullptr); // until the owner marks it ready
        if (c.format == 9999) {
            EXPECT_TRUE(log.logger.saw("[oreGfxApi] Unknown PixelFormat."));
        }
        // Allocating again hands the first block back (leak checkers watch this).
        buffer.allocate(c.width, c.height, c.format);
        buffer.setReady(true);
        EXPECT_EQ(buffer.getData(), buffer.getBlock());
        buffer.release();
        EXPECT_EQ(buffer.getBlock(), nullptr);
        EXPECT_EQ(buffer.getWidth(), 0u);
    }
}
