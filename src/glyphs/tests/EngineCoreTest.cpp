// The engine's runtime pieces: streams and windows, arrays, contour lists, hints, code maps, wide arithmetic.
#include "glyphs/fit/CodeMap.h"
#include "glyphs/fit/FitFace.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/Runtime.h"
#include "glyphs/fit/WideMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <string>
#include <vector>

using namespace garnet::fit;

TEST(EngineStream, ReadsClampAtTheEndAndWindowsMustFit)
{
    std::vector<std::uint8_t> data(120);
    // Each byte equals its own offset, so a value read back tells where in the block the read took
    // place.
    std::iota(data.begin(), data.end(), 0);
    MemoryStream s;
    initMemoryStream(s, data.data(), 120);
    ASSERT_EQ(openStream(s, 0), 0);
    std::uint8_t buf[16] = {};
    ASSERT_EQ(seekStream(s, 116), 0);
    // The count goes in as the request and comes out as the bytes delivered. From 116 only 4 of
    // the 120 remain; they are still copied, and the status tells that the read fell short.
    std::int32_t n = 10;
    EXPECT_EQ(readStream(s, n, buf), kFitEndOfData);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(buf[0], 116);
    EXPECT_EQ(seekStream(s, 121), kFitEndOfData);
    // 100 + 50 is 150, beyond the 120 bytes, so the stream keeps covering the whole block and
    // position 0 still reads byte 0.
    setWindow(s, 100, 50); // past the end: ignored
    ASSERT_EQ(seekStream(s, 0), 0);
    n = 1;
    readStream(s, n, buf);
    EXPECT_EQ(buf[0], 0);
    setWindow(s, 100, 10);
    // Positions now count from the start of the window: 2 means byte 102. Size and tell follow the
    // same rule, giving 10 and, after one byte is read, 3.
    ASSERT_EQ(seekStream(s, 2), 0);
    n = 1;
    readStream(s, n, buf);
    EXPECT_EQ(buf[0], 102);
    std::int32_t size = 0, at = 0;
    streamSize(s, size);
    EXPECT_EQ(size, 10);
    tellStream(s, at);
    EXPECT_EQ(at, 3);
    // The block goes on after byte 110, but the window ends there, so a seek beyond its 10 bytes
    // fails.
    EXPECT_EQ(seekStream(s, 11), kFitEndOfData);
    // In place only what a seek and a read would give whole, window applied.
    EXPECT_EQ(viewStream(s, 2, 8), data.data() + 102);
    EXPECT_EQ(viewStream(s, 2, 9), nullptr);
    EXPECT_EQ(viewStream(s, -1, 1), nullptr);
    // Neither the views nor the refused seek moved the position, which is still 3; hence 10 - 3 =
    // 7 bytes.
    n = 10;
    EXPECT_EQ(readStream(s, n, buf), kFitEndOfData); // 7 left in the window
    EXPECT_EQ(n, 7);
    // Nested opens: only the outermost close reaches the stream.
    openStream(s, 0);
    // The first open was at the top of the test, so this is the second. An extra close after the
    // count has reached 0 must not take it below.
    EXPECT_EQ(s.openCount, 2);
    closeStream(s);
    closeStream(s);
    EXPECT_EQ(s.openCount, 0);
    closeStream(s);
    EXPECT_EQ(s.openCount, 0);
}

TEST(EngineStream, CloneMovesIndependentlyAndWritesStayInTheBlock)
{
    std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8};
    MemoryStream s;
    initMemoryStream(s, data.data(), 8);
    seekStream(s, 5);
    // The clone starts at the beginning, not at the position of the original, and moving it leaves
    // the original at 5. The caller has to delete it.
    FitStream* clone = s.clone();
    ASSERT_NE(clone, nullptr);
    std::uint8_t b = 0;
    std::int32_t n = 1;
    readStream(*clone, n, &b);
    EXPECT_EQ(b, 1);
    readStream(s, n, &b);
    EXPECT_EQ(b, 6);
    delete clone;

    const std::uint8_t bytes[4] = {9, 9, 9, 9};
    n = 4;
    EXPECT_EQ(writeStream(s, n, bytes), kFitNotWritable); // opened for reading
    openStream(s, 1);
    seekStream(s, 6);
    n = 4;
    // Only 2 bytes are left after position 6. Unlike a short read, a short write returns 0, so the
    // shortfall shows only in n. The write goes straight into the caller's block.
    EXPECT_EQ(writeStream(s, n, bytes), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(data[7], 9);
    closeStream(s);
}

TEST(EngineRuntime, CopyAndFillBytes)
{
    std::uint8_t a[16];
    std::iota(a, a + 16, 0);
    // The source comes first, the reverse of memcpy. The areas overlap, and a simple forward loop
    // would spread the first byte over all ten; a[10] == 9 shows that the old values were kept.
    copyBytes(a, a + 1, 10);
    EXPECT_EQ(a[1], 0);
    EXPECT_EQ(a[10], 9);
    EXPECT_EQ(a[11], 11);
    std::iota(a, a + 16, 0);
    // The overlap the other way round: bytes 1-10 move down by one and a[10] itself keeps its
    // value.
    copyBytes(a + 1, a, 10);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[9], 10);
    EXPECT_EQ(a[10], 10);
    alignas(4) std::uint8_t f[8] = {};
    // Starts at an unaligned address with an odd length, and the neighbours at 0 and 4 must
    // survive. Only the low byte of 0x1AB is stored.
    fillBytes(f + 1, 0x1AB, 3);
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[1], 0xAB);
    EXPECT_EQ(f[3], 0xAB);
    EXPECT_EQ(f[4], 0);
}

TEST(EngineArray, GrowthStepsAndScratch)
{
    FitArray a;
    ASSERT_EQ(a.init(4, 10, 16, false), 0);
    // init only notes the sizes; storage is first taken when an element is added.
    EXPECT_EQ(a.capacity(), 0);
    for (std::int32_t i = 0; i < 11; ++i)
        ASSERT_NE(a.append(&i), nullptr);
    EXPECT_EQ(a.capacity(), 26); // 10, then 10 + (⌊(11 − 10) / 16⌋ + 1) × 16
    std::int32_t v = 99;
    // Inserting at the front moves the rest up by one, so the last value, 10, is now at index 11
    // and index 12 is out of range.
    a.insert(0, &v);
    EXPECT_EQ(*static_cast<std::int32_t*>(a.at(0)), 99);
    EXPECT_EQ(*static_cast<std::int32_t*>(a.at(11)), 10);
    EXPECT_EQ(a.get(12, &v), kFitBadData);
    FitArray big, wide;
    big.init(64, 1, 1, false);
    wide.init(65, 1, 1, false);
    // Elements of up to 64 bytes use the scratch space inside the array object; 65 is the first
    // size that does not.
    EXPECT_TRUE(big.inlineScratch());
    EXPECT_FALSE(wide.inlineScratch());
}

TEST(EngineOutline, ContourAndStemLimits)
{
    ContourList list;
    // 72 contours, numbered 0 to 71, are the limit; another gives -1, and index 72 is refused when
    // an element is added.
    for (int i = 0; i < 72; ++i)
        ASSERT_EQ(list.addContour(), i);
    EXPECT_EQ(list.addContour(), -1);
    EXPECT_EQ(list.addElement(72, 0, {}), kFitBadData);
    ContourList small;
    const std::int32_t c0 = small.addContour(), c1 = small.addContour();
    // The second contour is filled first, so the element then added to the first has to go ahead
    // of it without upsetting either contour's start.
    small.addElement(c1, 0, {kMove, 5, 5, 0, 0, 0, 0});
    small.addElement(c0, 99, {kMove, 1, 1, 0, 0, 0, 0}); // clamped to the contour's end
    EXPECT_EQ(small.contourElements(0)->x, 1);
    EXPECT_EQ(small.contourElements(1)->x, 5);
    // Later contours move down by one, so an index kept from before the removal no longer names
    // the same contour.
    small.removeContour(0);
    EXPECT_EQ(small.contourCount(), 1);
    EXPECT_EQ(small.contourElements(0)->x, 5);

    HintData hints;
    for (int i = 0; i < 64; ++i)
        ASSERT_GE(hints.addStem({i * 64, 128}, i % 2), 0);
    // The limit of 64 is for both dimensions together; dimension 0 holds only 32 of them here.
    EXPECT_EQ(hints.addStem({0, 64}, 0), -1);
    EXPECT_EQ(hints.stemCount(0), 32);
    HintData h2;
    h2.addStem({640, 128}, 1);
    h2.addStem({100, 10}, 0); // dimension 0 moves ahead of dimension 1
    // Stems are numbered within their dimension, so index 0 still finds this one after the
    // insertion ahead of it.
    EXPECT_EQ(h2.stem(1, 0).position, 640);
    // 768 - 128 = 640, so a negative width describes the same two edges from the far side. The
    // same position with a positive width is another stem.
    EXPECT_EQ(h2.findStem({768, -128}, 1), 0); // the same stem from its other edge
    EXPECT_EQ(h2.findStem({768, 128}, 1), -1);
}

// v × size / upem truncated toward zero for every coordinate the element
// type uses, at the extremes of each factor, whether the quotient comes
// from the multiply (sizes to 2^15) or from the reciprocal (larger ones).
TEST(EngineOutline, ScalingTruncatesTowardZero)
{
    const std::int32_t values[] = {0, 1, -1, 999, -999, 1000, -1000, 1001, -1001, 12345678, -12345678,
                                   INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    struct Case { std::int32_t sizeX, sizeY, upem; };
    const Case cases[] = {{24, 16, 1000}, {4096, 1, 2048}, {32768, -32768, 32767}, {-7, 3, 1}, {7, 7, 0},
                          {40000, -70000, 1000}, {1, 1, 65535}};
    for (const Case& c : cases) {
        ContourList outline;
        const std::int32_t contour = outline.addContour();
        // Index 99 is clamped to the end, so this appends. The fields get different multiples of
        // v, which would reveal coordinates that had been mixed up.
        for (std::int32_t v : values)
            ASSERT_EQ(outline.addElement(contour, 99, {kCubic, v, v / -2, v, v, v / -3, v}), 0);
        ASSERT_EQ(outline.addElement(outline.addContour(), 0, {kQuadratic, 5, 6, INT_MIN, INT_MAX, 77, 88}), 0);
        ASSERT_EQ(scaleOutline(outline, nullptr, c.sizeX, c.sizeY, c.upem), 0);
        // A upem of 0 counts as 1, so the expected values never divide by zero.
        const std::int64_t upem = c.upem > 0 ? c.upem : 1;
        // The product is formed in 64 bits, divided with truncation and then cut to 32 bits: -999
        // × 24 / 1000 gives -23, not -24. Results too large for 32 bits are expected to wrap in
        // the same way.
        auto sx = [&](std::int32_t v) { return std::int32_t(std::int64_t(v) * c.sizeX / upem); };
        auto sy = [&](std::int32_t v) { return std::int32_t(std::int64_t(v) * c.sizeY / upem); };
        const OutlineElement* e = outline.contourElements(0);
        for (std::int32_t v : values) {
            EXPECT_EQ(e->x, sx(v)) << v << " × " << c.sizeX << " / " << c.upem;
            EXPECT_EQ(e->y, sy(v / -2));
            EXPECT_EQ(e->c1x, sx(v));
            EXPECT_EQ(e->c1y, sy(v));
            EXPECT_EQ(e->c2x, sx(v / -3));
            EXPECT_EQ(e->c2y, sy(v));
            ++e;
        }
        const OutlineElement* q = outline.contourElements(1);
        EXPECT_EQ(q->c1x, sx(INT_MIN));
        EXPECT_EQ(q->c1y, sy(INT_MAX));
        EXPECT_EQ(q->c2x, 77); // a quadratic has no second control point
        EXPECT_EQ(q->c2y, 88);
    }
}

// The bound kept for the rasterizer's reach test covers every field that test
// reads after scaling, and is given up (all ones) where a result wraps, the
// scaling takes the reciprocal or a field it leaves unscaled is not 0.
TEST(EngineOutline, ScalingBoundsTheReach)
{
    struct Case { std::int32_t size, far, unscaled; bool kept; };
    // In order: all in range; a field left unscaled that is not 0; a wrapped result (INT_MAX ×
    // 32768 / 1000); and a size above 2^15, which takes the reciprocal.
    const Case cases[] = {{24, 100000, 0, true}, {24, 100000, -5000, false}, {32768, INT_MAX, 0, false},
                          {40000, 1000, 0, false}};
    for (const Case& c : cases) {
        ContourList outline;
        const std::int32_t contour = outline.addContour();
        const OutlineElement elements[] = {{kMove, 10, -20, 0, 0, 0, 0},
                                           {kLine, c.far, 3, 77, 88, 99, 11}, // a line's control points unread
                                           {kQuadratic, 5, 6, 300, -400, c.unscaled, 0},
                                           {kCubic, 1, 2, -3000, 4, 5, -6000},
                                           {kCleared, 1, 2, 0, c.unscaled, 0, 0}};
        for (const OutlineElement& e : elements)
            ASSERT_EQ(outline.addElement(contour, 99, e), 0);
        std::uint64_t reach = 0;
        ASSERT_EQ(scaleOutline(outline, nullptr, c.size, c.size, 1000, &reach), 0);
        // All ones is larger than any coordinate, so a caller comparing against the bound can
        // never take an unknown reach for a small one.
        if (!c.kept) {
            EXPECT_EQ(reach, ~std::uint64_t(0)) << c.size;
            continue;
        }
        std::uint64_t largest = 0;
        // The value is negated in 64 bits, since INT_MIN has no positive counterpart in 32.
        auto see = [&](std::int32_t v) { largest = std::max<std::uint64_t>(largest, v < 0 ? -std::int64_t(v) : v); };
        const OutlineElement* e = outline.contourElements(0);
        for (std::int32_t i = 0; i < outline.totalElements(); ++i, ++e) {
            see(e->x);
            see(e->y);
            // Moves and lines have no control points in use, so what is stored there, such as 77
            // and 88, must not count. A cleared element does count.
            if (e->type != kMove && e->type != kLine) {
                see(e->c1x);
                see(e->c1y);
                see(e->c2x);
                see(e->c2y);
            }
        }
        // 100000 × 24 / 1000 = 2400.
        EXPECT_EQ(largest, 2400u); // the line's end, scaled
        // The bound may be looser than the true maximum, but must not fall below it and must stay
        // under twice its size.
        EXPECT_GE(reach, largest);
        EXPECT_LT(reach, 2 * largest);
    }
}

TEST(EngineCodeMap, RangesMergeAndLookUp)
{
    CodeMap a;
    a.insertCodeRange(0x41, 36);
    a.insertCodeRange(0x42, 37);
    a.insertCodeRange(0x43, 38);
    // Codes and glyphs both rise by one, so the three entries form one range. Its extent is the
    // last code less the first, 0x43 - 0x41 = 2, not the number of codes.
    ASSERT_EQ(a.rangeCount(), 1);
    EXPECT_EQ(a.range(0).extent, 2);
    // A code already in a range keeps its first glyph; the later 50 is ignored.
    a.insertCodeRange(0x41, 50);
    EXPECT_EQ(a.rangeLookup(0x41), 36);
    CodeMap b;
    b.insertCodeRange(0x43, 38);
    b.insertCodeRange(0x41, 36);
    // 0x42 fills the gap between two single ranges and has to join them into one, which then
    // starts at 0x41.
    b.insertCodeRange(0x42, 37);
    ASSERT_EQ(b.rangeCount(), 1);
    EXPECT_EQ(b.range(0).firstCode, 0x41);
    CodeMap m;
    // 95 codes from 0x20 to 0x7E get glyphs 1 to 95, so 0x41, 33 places in, has glyph 34.
    for (int i = 0; i <= 94; ++i)
        m.insertCodeRange(std::uint16_t(0x20 + i), std::uint16_t(1 + i));
    for (int i = 0; i <= 10; ++i)
        m.insertCodeRange(std::uint16_t(0x3000 + i), std::uint16_t(200 + i));
    ASSERT_EQ(m.rangeCount(), 2);
    EXPECT_EQ(m.rangeLookup(0x41), 34);
    EXPECT_EQ(m.rangeLookup(0x3000), 200);
    EXPECT_EQ(m.rangeLookup(0x300A), 210);
    EXPECT_EQ(m.rangeLookup(0x300B), kNoGlyph);
    EXPECT_EQ(m.rangeLookup(0x1F), kNoGlyph);
    std::uint16_t codes[4];
    EXPECT_EQ(m.reverseRangeLookup(34, codes), 1);
    EXPECT_EQ(codes[0], 0x41);
    // Glyph 0 was never inserted, so there is nothing to store, and the call is made without a
    // buffer.
    EXPECT_EQ(m.reverseRangeLookup(0, nullptr), 0);
    CodeMap empty;
    EXPECT_EQ(empty.rangeLookup(0x41), kNoGlyph);
}

TEST(EngineArithmetic, WideOperations)
{
    std::int32_t r = 0, rem = 0;
    // The code is 4 for a zero divisor and 6 for a result out of range; the result is then
    // 0x7FFFFFFF whatever the sign. Otherwise halves round away from zero: 7 / 2 gives 4 and -7 /
    // 2 gives -4. A magnitude of 2^31 is refused for negative results too.
    struct Case { std::int32_t a, b, c, result, code; };
    const Case rounded[] = {
        {7, 1, 2, 4, 0}, {-7, 1, 2, -4, 0}, {5, 3, 0, 0x7FFFFFFF, 4}, {0x40000000, 4, 2, 0x7FFFFFFF, 6},
        {-0x40000000, 4, 2, 0x7FFFFFFF, 6}, {0, 5, 0, 0, 0}, {1000, 1000, -3, -333333, 0},
    };
    for (const Case& c : rounded) {
        EXPECT_EQ(muldiv(c.a, c.b, c.c, r), c.code) << c.a << "*" << c.b << "/" << c.c;
        EXPECT_EQ(r, c.result) << c.a << "*" << c.b << "/" << c.c;
    }
    // Asking for the remainder switches from rounding to truncation, so that quotient × divisor +
    // remainder gives the product back. The remainder takes the sign of the product.
    EXPECT_EQ(muldiv(7, 1, 2, r, &rem), 0);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(rem, 1);
    muldiv(-7, 1, 2, r, &rem);
    EXPECT_EQ(r, -3);
    EXPECT_EQ(rem, -1);
    // With 16 fraction bits, 1.5 × 1.5 = 2.25 is 0x24000. In the next line the exact result is
    // half of the smallest unit, which rounds up to 1.
    EXPECT_EQ(mulFix16(0x18000, 0x18000), 0x24000);
    EXPECT_EQ(mulFix16(1, 0x8000), 1);
    EXPECT_EQ(mulFix16(-0x18000, 0x18000), -0x24000);
    EXPECT_EQ(mulS32(-32768, 32767).value(), -32768LL * 32767);
    // 2^16 × 2^16 = 2^32, the first product that reaches the high word.
    const Wide64 big = mulS32(65536, 65536);
    EXPECT_EQ(big.high, 1u);
    EXPECT_EQ(big.low, 0u);
    EXPECT_EQ(mulS32(-65536, 65536).value(), -(1LL << 32));
    std::int32_t code = 0;
    // The same split as in muldiv: rounded without a remainder, truncated with one.
    EXPECT_EQ(divS64(Wide64::of(7), 2, &code), 4);
    EXPECT_EQ(divS64(Wide64::of(-7), 2, &code, &rem), -3);
    EXPECT_EQ(rem, -1);
    divS64(Wide64::of(7), 0, &code);
    EXPECT_EQ(code, 4);
    // The low words overflow to 0 and the carry must reach the high word.
    EXPECT_EQ(add64({0, 0xFFFFFFFF}, {0, 1}).high, 1u);
    std::uint32_t remainder = 0;
    EXPECT_EQ(divU64({1, 5}, 2, &remainder), ((1ULL << 32) + 5) / 2);
    EXPECT_EQ(remainder, 1u);
    // The full product does not fit in 32 bits, which is reported with the same code 6 as in
    // muldiv.
    mulU32(0xFFFFFFFF, 0xFFFFFFFF, &code);
    EXPECT_EQ(code, 6);
}

TEST(EngineFace, NameLimitsAndDerivedShiftJisMap)
{
    std::vector<std::uint8_t> data(16);
    MemoryStream stream;
    initMemoryStream(stream, data.data(), 16);
    // The using declaration lets the test call initFitFace directly on a bare face, without a font
    // file behind it.
    struct Face : FitFace {
        using FitFace::initFitFace;
    } face;
    ASSERT_EQ(face.initFitFace(stream), 0);
    // 63 characters is the longest name accepted. A refused name leaves the earlier one in place.
    const std::string ok(63, 'a'), tooLong(64, 'b');
    EXPECT_EQ(face.setFaceName(ok.c_str()), 0);
    EXPECT_EQ(face.setFaceName(tooLong.c_str()), kFitBadData);
    EXPECT_EQ(std::string(face.name()), ok);
    EXPECT_EQ(face.setFaceNotice(std::string(1024, 'c').c_str()), kFitBadData);
    // A Unicode map alone: the Shift-JIS map is derived, codes that have no Shift-JIS form left out.
    face.addMapping(1, 0x41, 7);
    face.addMapping(1, 0x3042, 9);
    face.addMapping(1, 0x0E01, 11);
    EXPECT_EQ(face.deriveCodeMaps(), 0);
    EXPECT_EQ(face.glyphForCode(0x82A0, 2), 9);
    EXPECT_EQ(face.glyphForCode(0x41, 2), 7);
    GlyphCodes codes;
    ASSERT_EQ(face.codesForGlyph(9, 2, codes), 0);
    EXPECT_EQ(codes.count, 1);
    EXPECT_EQ(codes.codes[0], 0x82A0);
    // Marks the codes as coming from the derived map and not from one the face was given.
    EXPECT_EQ(codes.derived, 1);
    // The only code of glyph 11, 0x0E01, has no Shift-JIS form. That is no error: the call
    // succeeds with a count of 0.
    ASSERT_EQ(face.codesForGlyph(11, 2, codes), 0);
    EXPECT_EQ(codes.count, 0);
    // Encoding 3 was neither added nor derived, so looking up any code in it finds no glyph.
    EXPECT_FALSE(face.hasEncoding(3));
    EXPECT_EQ(face.glyphForCode(0x41, 3), kNoGlyph);
}

TEST(EngineHints, CopyKeepsMasksNotStems)
{
    HintData source;
    source.dictionary = 3;
    source.addStem({64, 64}, 0);
    // Eight bytes of mask with only the top bit of the first one set.
    const std::uint8_t mask[8] = {0x80};
    // A mask for the whole glyph is stored with contour -1; the next one is tied to element 2 of
    // contour 0. The copy keeps both in this order.
    source.addHintMaskAll(mask);
    source.addHintMask(0, 2, mask);
    HintData copy;
    ASSERT_EQ(copy.copyFrom(source), 0);
    EXPECT_EQ(copy.dictionary, 3u);
    EXPECT_EQ(copy.maskCount(), 2);
    EXPECT_EQ(copy.maskRecord(0).contour, -1);
    EXPECT_EQ(copy.maskRecord(1).element, 2);
    // The source has one stem in dimension 0, but stems are not copied, so whoever uses the copy
    // has to add its own.
    EXPECT_EQ(copy.stemCount(0), 0);
}
