// The nibble-coded FWJ glyph programs and the stem hinter, on hand-made bytes and stems.
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/GlyphScaler.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/NibbleDecoder.h"
#include "glyphs/fit/StemHinter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace garnet::fit;

namespace {

const std::uint32_t kWidths[15] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, std::uint32_t(-21)};

struct Decoded {
    std::int32_t status;
    std::int32_t advance;
    ContourList outline;
    HintData hints;
};

void decode(Decoded& d, const std::vector<std::uint8_t>& bytes, bool delta, std::int32_t V = 0)
{
    OutlineBuilder b(&d.outline, &d.hints);
    d.status = delta ? decodeDeltaOutline(bytes.data(), std::uint32_t(bytes.size()), b, kWidths)
                     : decodeAbsoluteOutline(bytes.data(), std::uint32_t(bytes.size()), b, V, kWidths);
    d.advance = b.advance();
}

} // namespace

TEST(NibbleCode, AbsoluteEdgeCases)
{
    {
        Decoded d;
        decode(d, {200, 0x20}, false);
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.advance, 200);
        EXPECT_EQ(d.outline.contourCount(), 0);
    }
    {
        Decoded d;
        decode(d, {200}, false);
        EXPECT_EQ(d.status, -1);
    }
    {
        Decoded d;
        decode(d, {100, 0x71, 0x02}, false); // move with its second operand cut
        EXPECT_EQ(d.status, -1);
    }
    // Square from (10, 10): three lines get a closing line; four lines back at the start get none.
    {
        Decoded d;
        decode(d, {50, 0x70, 0xA0, 0xA8, 0x14, 0x0A, 0x81, 0x41, 0x48, 0x0A, 0x14, 0x20}, false);
        ASSERT_EQ(d.status, 0);
        ASSERT_EQ(d.outline.contourCount(), 1);
        ASSERT_EQ(d.outline.contourLength(0), 5);
        EXPECT_EQ(d.outline.contourElements(0)[4].x, 10 * 64);
        EXPECT_EQ(d.outline.contourElements(0)[4].y, 10 * 64);
        Decoded closed;
        decode(closed, {50, 0x70, 0xA0, 0xA8, 0x14, 0x0A, 0x81, 0x41, 0x48, 0x0A, 0x14, 0x80, 0xA0, 0xA2}, false);
        ASSERT_EQ(closed.status, 0);
        EXPECT_EQ(closed.outline.contourLength(0), 5);
    }
    // A horizontal stem at byte 40 with V = 8 lies at 32; a ghost (width -21) at (p - 21).
    {
        Decoded d;
        decode(d, {50, 0x00, 0x22, 0x83, 0xF0, 0xE2}, false, 8);
        ASSERT_EQ(d.status, 0);
        ASSERT_EQ(d.hints.stemCount(0), 2);
        EXPECT_EQ(d.hints.stem(0, 0).position, 32 * 64);
        EXPECT_EQ(d.hints.stem(0, 0).width, 40 * 64);
        EXPECT_EQ(d.hints.stem(0, 1).position, (240 - 8 - 21) * 64);
        EXPECT_EQ(d.hints.stem(0, 1).width, -21 * 64);
    }
}

TEST(NibbleCode, DeltaNumbersAndMasks)
{
    struct Case { std::vector<std::uint8_t> nibbles; std::int32_t value; };
    const Case cases[] = {
        {{3, 0xF}, 63}, {{4, 0}, -64}, {{8, 3, 0xE}, 62}, {{0xF, 0xF, 0xF}, -1}, {{0xC, 0, 0}, -1024}, {{0xB, 0xF, 0xF}, 1023},
    };
    for (const Case& c : cases) {
        // Program: dictionary byte, advance 100 (0x064), move by (n, 0) with code 3, end.
        std::vector<std::uint8_t> nib = {0, 6, 4, 3};
        nib.insert(nib.end(), c.nibbles.begin(), c.nibbles.end());
        nib.push_back(2);
        std::vector<std::uint8_t> bytes = {7};
        for (std::size_t i = 0; i < nib.size(); i += 2)
            bytes.push_back(std::uint8_t(nib[i] << 4 | (i + 1 < nib.size() ? nib[i + 1] : 0)));
        Decoded d;
        decode(d, bytes, true);
        ASSERT_EQ(d.status, 0);
        EXPECT_EQ(d.advance, 100);
        ASSERT_EQ(d.outline.contourCount(), 1);
        EXPECT_EQ(d.outline.contourElements(0)->x, c.value * 64);
    }
    // 70 vertical stems declared: 64 stored, the mask takes 18 nibbles and only 16 are kept.
    std::vector<std::uint8_t> nib = {0, 6, 4, 1, 4, 6};
    for (int i = 0; i < 70; ++i) {
        nib.push_back(1); // position 16 + i as a 7-bit number
        nib.push_back(std::uint8_t(i % 16));
        nib.push_back(0); // width W[0]
    }
    nib.push_back(0xC);
    for (int i = 0; i < 18; ++i)
        nib.push_back(0xF);
    nib.push_back(2);
    std::vector<std::uint8_t> bytes = {0};
    for (std::size_t i = 0; i < nib.size(); i += 2)
        bytes.push_back(std::uint8_t(nib[i] << 4 | (i + 1 < nib.size() ? nib[i + 1] : 0)));
    Decoded d;
    decode(d, bytes, true);
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(d.hints.stemCount(1), 64);
    ASSERT_EQ(d.hints.maskCount(), 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.hints.maskRecord(0).mask[i], 0xFF);
}

TEST(StemHinter, GridsStandardWidthsAndGhosts)
{
    EXPECT_EQ(makeGrid(64).step, 64);
    EXPECT_EQ(makeGrid(0).step, 1);
    EXPECT_EQ(makeGrid(20).step, 16);
    EXPECT_EQ(makeGrid(20).mask, -16);
    std::int32_t standard[16][2] = {};
    for (auto& pair : standard) {
        pair[0] = 100 * 64;
        pair[1] = 94 * 64;
    }
    StemHinter aa(1000, 880, standard);
    aa.configure(64, 32, 16);
    aa.setSize(16, 16);
    aa.fitStem(0, 64, 0, 0);
    EXPECT_EQ(aa.widthGrid(0).step, 16); // a quarter pixel
    EXPECT_EQ(aa.writeOffset(), 16);
    StemHinter bilevel(1000, 880, standard);
    bilevel.configure(16, 16, 0);
    bilevel.setSize(16, 16);
    bilevel.fitStem(0, 64, 0, 0);
    EXPECT_EQ(bilevel.widthGrid(0).step, 64);
    // 99 units at 16 px is 1.58 px, within half a pixel of the 1.6 px standard: 2 px, low edge on a pixel.
    FittedStem s = bilevel.fitStem(300 * 64, 99 * 64, 0, 0);
    EXPECT_EQ(s.fittedHigh - s.fittedLow, 128);
    EXPECT_EQ(s.fittedLow % 64, 0);
    // Centred on the scaled centre: (300 + 49.5) × 16 / 1000 = 5.59 px, minus 1 px.
    EXPECT_EQ(s.fittedLow, 320);
    // Far from the standard: its own width rounded; thinner than a pixel: one pixel.
    s = bilevel.fitStem(0, 300 * 64, 0, 0);
    EXPECT_EQ(s.fittedHigh - s.fittedLow, 320);
    s = bilevel.fitStem(0, 10 * 64, 1, 0);
    EXPECT_EQ(s.fittedHigh - s.fittedLow, 64);
    // A ghost: zero width at a whole pixel.
    s = bilevel.fitStem(510 * 64, StemHinter::kGhostWidth, 0, 0);
    EXPECT_EQ(s.fittedLow, s.fittedHigh);
    EXPECT_EQ(s.fittedLow % 64, 0);
    EXPECT_TRUE(s.highGhost);
}

TEST(StemHinter, PointsFollowTheirStemsAndNoHintsScalePlainly)
{
    std::int32_t standard[16][2] = {};
    StemHinter hinter(1000, 880, standard);
    hinter.configure(16, 16, 0);
    hinter.setSize(13, 13);
    auto square = [](ContourList& list) {
        const std::int32_t c = list.addContour();
        const std::int32_t pts[5][2] = {{110, 203}, {405, 203}, {405, 291}, {110, 291}, {110, 203}}; // counter-clockwise
        for (int i = 0; i < 5; ++i)
            list.addElement(c, i, {i == 0 ? kMove : kLine, pts[i][0] * 64, pts[i][1] * 64, 0, 0, 0, 0});
    };
    ContourList plain, hinted;
    square(plain);
    square(hinted);
    PlainScaler scaler(1000);
    scaler.setSize(13, 13);
    ContourList expected;
    square(expected);
    scaler.transform(expected, nullptr, nullptr);
    hinter.transform(plain, nullptr, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(plain.contourElements(0)[i].x, expected.contourElements(0)[i].x);
        EXPECT_EQ(plain.contourElements(0)[i].y, expected.contourElements(0)[i].y);
    }
    HintData hints;
    hints.addStem({203 * 64, 88 * 64}, 0);
    hints.addStem({110 * 64, 295 * 64}, 1);
    hinter.transform(hinted, nullptr, &hints);
    for (int i = 0; i < 5; ++i) {
        const OutlineElement& e = hinted.contourElements(0)[i];
        EXPECT_EQ(e.x % 64, 0) << i; // every point lies on a fitted edge
        EXPECT_EQ(e.y % 64, 0) << i;
    }
    const FittedStem h = hinter.fitStem(203 * 64, 88 * 64, 0, 0);
    EXPECT_EQ(hinted.contourElements(0)[0].y, h.fittedLow);
    EXPECT_EQ(hinted.contourElements(0)[2].y, h.fittedHigh);
    // Run the other way round, the same square's points face away from their edges and are interpolated.
    ContourList reversed;
    const std::int32_t c = reversed.addContour();
    const std::int32_t back[5][2] = {{110, 203}, {110, 291}, {405, 291}, {405, 203}, {110, 203}};
    for (int i = 0; i < 5; ++i)
        reversed.addElement(c, i, {i == 0 ? kMove : kLine, back[i][0] * 64, back[i][1] * 64, 0, 0, 0, 0});
    hinter.transform(reversed, nullptr, &hints);
    EXPECT_EQ(reversed.contourElements(0)[0].y, h.fittedLow); // interpolation at an edge lands on it too
}

TEST(NibbleCode, BuilderOperationsByTheirCodesNames)
{
    Decoded d;
    OutlineBuilder b(&d.outline, &d.hints);
    b.moveToAbs(10, 10);
    b.lineToRel(20, 0);
    b.curveToRel(0, 5, 0, 10, -10, 20);
    b.closeContourRel();
    b.moveToRel(40, 0);
    b.lineToAbs(60, 10);
    b.curveToAbs(60, 15, 60, 20, 50, 30);
    b.closeContourAbs();
    b.addHorizontalStem(10, 20);
    b.addVerticalStem(30, 40);
    b.addVerticalStem(50, 10);
    EXPECT_EQ(d.outline.contourCount(), 2);
    EXPECT_EQ(b.x(), 50);
    EXPECT_EQ(d.hints.stemCount(0), 1);
    EXPECT_EQ(d.hints.stemCount(1), 2);
}
