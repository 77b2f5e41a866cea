// The stem hinter's matching, overlap repair and handle rules on small hand-made outlines
// (1000 units per em, bilevel configuration: whole-pixel grids, no write offset).
#include "AllocationCounter.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/StemHinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

using namespace garnet::fit;

namespace {

constexpr std::int32_t U = 64; // one font unit in outline coordinates

// A counter-clockwise rectangle in font units: bottoms face low edges, tops high edges.
void rectangle(ContourList& list, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    const std::int32_t c = list.addContour();
    const std::int32_t pts[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 5; ++i)
        list.addElement(c, i, {i == 0 ? kMove : kLine, pts[i][0] * U, pts[i][1] * U, 0, 0, 0, 0});
}

struct Hinter {
    std::int32_t standard[16][2] = {};
    std::unique_ptr<StemHinter> h;
    Hinter(std::int32_t stdY, std::int32_t stdX, std::uint16_t ppem)
    {
        for (auto& pair : standard) {
            pair[0] = stdY * U;
            pair[1] = stdX * U;
        }
        h = std::make_unique<StemHinter>(1000, 880, standard);
        h->configure(16, 16, 0);
        h->setSize(ppem, ppem);
    }
};

std::int32_t roundedScale(std::int32_t units, std::int32_t ppem) { return ((units * U * ppem / 1000) + 32) & -64; }

} // namespace

TEST(StemHinter, IntervalRelations)
{
    struct Case { std::int32_t a0, a1, b0, b1; int r; };
    const Case cases[] = {
        {0, 1, 2, 3, 6},   {0, 2, 2, 3, 5},   {0, 3, 2, 4, 4},  {0, 4, 2, 4, 3},  {0, 5, 2, 4, 2},
        {0, 5, 0, 4, 1},   {0, 4, 0, 4, 0},   {0, 3, 0, 4, -1}, {1, 3, 0, 4, -2}, {1, 4, 0, 4, -3},
        {1, 5, 0, 4, -4},  {4, 5, 0, 4, -5},  {5, 6, 0, 4, -6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intervalRelation(c.a0, c.a1, c.b0, c.b1), c.r) << c.a0 << " " << c.a1 << " " << c.b0 << " " << c.b1;
        EXPECT_EQ(intervalRelation(c.b0, c.b1, c.a0, c.a1), -c.r);
    }
}

// Two stems whose separate fitting breaks the relation of their design intervals are
// put back in it: equal lows stay equal, and an overlap that fitting turned into a
// touch or a gap is closed the way the size of the overlap asks.
TEST(StemHinter, OverlappingStemsAreRepaired)
{
    struct Case {
        const char* what;
        std::pair<std::int32_t, std::int32_t> a, b; // design low, high
        bool masks;                                 // each rectangle sees only its own stem
        std::int32_t aLow, aHigh, bLow, bHigh;      // fitted at 16 px after repair
    };
    const Case cases[] = {
        // Fitted apart a (256, 320), b (192, 384): a takes b's low.
        {"equal lows", {208, 298}, {208, 378}, true, 192, 256, 192, 384},
        // Fitted a (64, 128), b (128, 192), touching; the overlap is most of a, which keeps
        // less of its scaled height and moves onto b's low.
        {"overlap to shared lows", {100, 140}, {110, 160}, false, 128, 192, 128, 192},
        // Fitted a (128, 192), b (256, 320), apart; a small overlap: b moves down to touch a.
        {"overlap to touching", {127, 217}, {207, 297}, false, 128, 192, 192, 256},
    };
    for (const Case& c : cases) {
        Hinter t(0, 0, 16);
        ContourList outline;
        rectangle(outline, 0, c.a.first, 100, c.a.second);
        rectangle(outline, 300, c.b.first, 400, c.b.second);
        HintData hints;
        hints.addStem({c.a.first * U, (c.a.second - c.a.first) * U}, 0);
        hints.addStem({c.b.first * U, (c.b.second - c.b.first) * U}, 0);
        if (c.masks) {
            const std::uint8_t onlyA[8] = {0x80}, onlyB[8] = {0x40};
            hints.addHintMask(0, 0, onlyA);
            hints.addHintMask(1, 0, onlyB);
        }
        ASSERT_EQ(t.h->transform(outline, nullptr, &hints), 0);
        EXPECT_TRUE(t.h->lastStemsOverlap(0)) << c.what;
        const FittedStem a = t.h->lastStem(0, 0), b = t.h->lastStem(0, 1);
        EXPECT_EQ(a.fittedLow, c.aLow) << c.what;
        EXPECT_EQ(b.fittedLow, c.bLow) << c.what;
        EXPECT_EQ(a.fittedHigh, c.aHigh) << c.what;
        EXPECT_EQ(b.fittedHigh, c.bHigh) << c.what;
        // The rectangles' corners sit on the repaired edges.
        EXPECT_EQ(outline.contourElements(0)[0].y, c.aLow) << c.what;
        EXPECT_EQ(outline.contourElements(0)[2].y, c.aHigh) << c.what;
        EXPECT_EQ(outline.contourElements(1)[0].y, c.bLow) << c.what;
        EXPECT_EQ(outline.contourElements(1)[2].y, c.bHigh) << c.what;
    }
}

// Segments of one edge with nothing across from them on the other edge are dropped: a stem
// made only of such segments rounds its edges apart instead of taking a fitted width, and a
// point whose segment went while its edge kept others leaves the edge.
TEST(StemHinter, SegmentsWithoutPartnersAreDropped)
{
    {
        // Stem 230..270: its bottom at x 0..100, its top far off at x 800..900.
        Hinter t(100, 100, 16);
        ContourList outline;
        rectangle(outline, 0, 230, 100, 250);
        rectangle(outline, 800, 250, 900, 270);
        HintData hints;
        hints.addStem({230 * U, 40 * U}, 0);
        ASSERT_EQ(t.h->transform(outline, nullptr, &hints), 0);
        EXPECT_EQ(t.h->lastPointType(0, 0, 0), kSoftOnEdge);
        EXPECT_EQ(t.h->lastPointType(0, 1, 2), kSoftOnEdge);
        const FittedStem s = t.h->lastStem(0, 0);
        EXPECT_EQ(s.fittedLow, roundedScale(230, 16));
        EXPECT_EQ(s.fittedHigh, roundedScale(270, 16));
        EXPECT_EQ(s.fittedLow, s.fittedHigh); // 0.64 px apart after scaling, both rounded to 4 px
        // Across from each other, the same stem is fitted: one pixel, centred.
        ContourList whole;
        rectangle(whole, 0, 230, 100, 270);
        ASSERT_EQ(t.h->transform(whole, nullptr, &hints), 0);
        EXPECT_EQ(t.h->lastPointType(0, 0, 0), kOnEdge);
        EXPECT_EQ(t.h->lastStem(0, 0).fittedLow, 256);
        EXPECT_EQ(t.h->lastStem(0, 0).fittedHigh, 320);
    }
    {
        // Stem 200..300 matched by a full rectangle; a second, shorter rectangle far away shares only the bottom.
        Hinter t(50, 50, 16);
        ContourList outline;
        rectangle(outline, 0, 200, 100, 300);
        rectangle(outline, 600, 200, 700, 260);
        HintData hints;
        hints.addStem({200 * U, 100 * U}, 0);
        ASSERT_EQ(t.h->transform(outline, nullptr, &hints), 0);
        EXPECT_EQ(t.h->lastPointType(0, 0, 0), kOnEdge);
        EXPECT_EQ(t.h->lastPointType(0, 0, 2), kOnEdge);
        EXPECT_GE(t.h->lastPointType(0, 1, 0), kBetweenEdges); // detached, then placed like a free point
        EXPECT_GE(t.h->lastPointType(0, 1, 1), kBetweenEdges);
    }
}

// A point that is no extremum is still taken by a stem that matched nothing when it lies
// within one font unit of one of its edges.
TEST(StemHinter, FreePointsNearEmptyStemsFollowThem)
{
    Hinter t(0, 0, 13);
    ContourList outline;
    const std::int32_t c = outline.addContour();
    const std::int32_t pts[5][2] = {{0, 0}, {600, 0}, {300, 300}, {0, 600}, {0, 0}}; // (300, 300) on the slope
    for (int i = 0; i < 5; ++i)
        outline.addElement(c, i, {i == 0 ? kMove : kLine, pts[i][0] * U, pts[i][1] * U, 0, 0, 0, 0});
    HintData hints;
    hints.addStem({300 * U - 32, 100 * U}, 0); // low edge half a unit below the point
    ASSERT_EQ(t.h->transform(outline, nullptr, &hints), 0);
    EXPECT_EQ(t.h->lastPointType(0, 0, 2), kSoftNearEdge);
    const FittedStem s = t.h->lastStem(0, 0);
    EXPECT_TRUE(s.highGhost); // nothing took the top edge
    EXPECT_EQ(outline.contourElements(0)[2].y, s.fittedLow);
    EXPECT_EQ(s.fittedLow % 64, 0);
    // Two units away it is interpolated instead.
    ContourList far;
    const std::int32_t f = far.addContour();
    for (int i = 0; i < 5; ++i)
        far.addElement(f, i, {i == 0 ? kMove : kLine, pts[i][0] * U, pts[i][1] * U, 0, 0, 0, 0});
    HintData farHints;
    farHints.addStem({298 * U, 100 * U}, 0);
    ASSERT_EQ(t.h->transform(far, nullptr, &farHints), 0);
    EXPECT_GE(t.h->lastPointType(0, 0, 2), kBetweenEdges);
}

// Cubic handles: one shorter than a quarter pixel collapses onto its end point; with hints
// but no stems every point takes its rounded scaled place.
TEST(StemHinter, ShortHandlesCollapseAndStemlessPointsScale)
{
    Hinter t(0, 0, 16);
    ContourList outline;
    const std::int32_t c = outline.addContour();
    outline.addElement(c, 0, {kMove, 100 * U, 100 * U, 0, 0, 0, 0});
    // First handle 1 unit long (1/64 px at 16 px), second 200 units.
    outline.addElement(c, 1, {kCubic, 500 * U, 500 * U, 101 * U, 100 * U, 500 * U, 300 * U});
    outline.addElement(c, 2, {kLine, 100 * U, 500 * U, 0, 0, 0, 0});
    outline.addElement(c, 3, {kLine, 100 * U, 100 * U, 0, 0, 0, 0});
    HintData hints;
    ASSERT_EQ(t.h->transform(outline, nullptr, &hints), 0);
    const OutlineElement* e = outline.contourElements(0);
    EXPECT_EQ(e[0].x, 102); // 100 units × 16 / 1000 = 1.6 px, rounded in 1/64 px
    EXPECT_EQ(e[1].c1x, e[0].x);
    EXPECT_EQ(e[1].c1y, e[0].y);
    EXPECT_EQ(e[1].c2x, e[1].x);
    EXPECT_EQ(e[1].c2y, e[1].y - 205); // 200 units: 3.2 px
}

// A long curve with long handles, as a large face gives: the products of chord and handle
// pass 2^63 when squared (undefined behaviour the sanitizer build reports). The curve ends on
// a slope, half a pixel off the grid and half a unit from a stem of its own, which takes the
// end point onto the grid; the handles then keep their scaled lengths (16 px / 1000 units).
TEST(StemHinter, LongHandlesOnALongChordStayScaled)
{
    Hinter t(0, 0, 16);
    constexpr std::int32_t L = 1 << 30;        // scales to 17,179,869
    constexpr std::int32_t B = 536874000;      // scales to 8,589,984: half a pixel off the grid
    constexpr std::int32_t H = 200000000;      // handles that scale to 3,200,000
    ContourList outline;
    const std::int32_t c = outline.addContour();
    outline.addElement(c, 0, {kMove, 0, L, 0, 0, 0, 0});
    outline.addElement(c, 1, {kCubic, B, B, H, L, B, B + H});
    outline.addElement(c, 2, {kLine, L, 0, 0, 0, 0, 0});
    outline.addElement(c, 3, {kLine, 0, 0, 0, 0, 0, 0});
    outline.addElement(c, 4, {kLine, 0, L, 0, 0, 0, 0});
    HintData hints;
    hints.addStem({-32, 100 * U}, 1);
    hints.addStem({B - 32, 100 * U}, 1);
    ASSERT_EQ(t.h->transform(outline, nullptr, &hints), 0);
    const OutlineElement* e = outline.contourElements(0);
    EXPECT_EQ(e[1].x, 8589984 - 32); // onto the grid with the stem
    EXPECT_EQ(e[1].c1x, e[0].x + 3200000);
    EXPECT_EQ(e[1].c1y, e[0].y);
    EXPECT_EQ(e[1].c2x, e[1].x);
    EXPECT_EQ(e[1].c2y, e[1].y + 3200000);
}

// The hinter's records outlive each glyph: once it has hinted a glyph, one with no more stems,
// contours or segments hints without allocating, and hints the same as when its records were new.
TEST(StemHinter, AGlyphNoLargerThanAnEarlierOneHintsWithoutAllocating)
{
    if (!mica_test::allocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    // Five bars with a stem each way, and a small glyph of one bar.
    auto large = [](ContourList& outline, HintData& hints) {
        for (std::int32_t i = 0; i < 5; ++i) {
            rectangle(outline, 40 + 150 * i, 100 + 120 * i, 120 + 150 * i, 160 + 120 * i);
            hints.addStem({(100 + 120 * i) * U, 60 * U}, 0);
            hints.addStem({(40 + 150 * i) * U, 80 * U}, 1);
        }
    };
    auto small = [](ContourList& outline, HintData& hints) {
        rectangle(outline, 200, 300, 290, 370);
        hints.addStem({300 * U, 70 * U}, 0);
    };
    ContourList outlines[4];
    HintData hints[4];
    large(outlines[0], hints[0]);
    small(outlines[1], hints[1]);
    large(outlines[2], hints[2]);
    small(outlines[3], hints[3]);
    Hinter t(60, 80, 17);
    ASSERT_EQ(t.h->transform(outlines[0], nullptr, &hints[0]), 0);
    FittedStem first[2][5];
    for (int dim = 0; dim < 2; ++dim)
        for (int s = 0; s < 5; ++s)
            first[dim][s] = t.h->lastStem(dim, s);

    mica_test::startCountingAllocations();
    const std::int32_t r1 = t.h->transform(outlines[1], nullptr, &hints[1]);
    const std::int32_t r2 = t.h->transform(outlines[2], nullptr, &hints[2]);
    const std::size_t allocations = mica_test::stopCountingAllocations();
    ASSERT_EQ(r1, 0);
    ASSERT_EQ(r2, 0);
    EXPECT_EQ(allocations, 0u);
    for (int dim = 0; dim < 2; ++dim)
        for (int s = 0; s < 5; ++s) {
            const FittedStem f = t.h->lastStem(dim, s);
            EXPECT_EQ(f.fittedLow, first[dim][s].fittedLow) << dim << " " << s;
            EXPECT_EQ(f.fittedHigh, first[dim][s].fittedHigh) << dim << " " << s;
        }
    for (std::int32_t c = 0; c < 5; ++c)
        for (std::int32_t k = 0; k < 5; ++k) {
            EXPECT_EQ(outlines[2].contourElements(c)[k].x, outlines[0].contourElements(c)[k].x) << c << " " << k;
            EXPECT_EQ(outlines[2].contourElements(c)[k].y, outlines[0].contourElements(c)[k].y) << c << " " << k;
        }
    ASSERT_EQ(t.h->transform(outlines[3], nullptr, &hints[3]), 0);
    for (std::int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(outlines[3].contourElements(0)[k].y, outlines[1].contourElements(0)[k].y) << k;
}
