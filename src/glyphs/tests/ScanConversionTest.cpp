// Scan conversion against exact geometry: squares at fractional offsets, circles, crossings and sweep cases.
#include "PlainWriter.h"

#include "glyphs/BitmapWriter.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/MonoConverter.h"
#include "glyphs/fit/CoverageConverter.h"
#include "glyphs/fit/PixelWriter.h"
#include "glyphs/fit/RenderOutline.h"
#include "glyphs/fit/StyleObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace garnet::fit;

namespace {

// Records every coverage value and set pixel by (x, y).
class RecordingWriter final : public PixelWriter {
public:
    void moveTo(std::int32_t x, std::int32_t y) override
    {
        x_ = x;
        y_ = y;
    }
    void advance(std::int32_t n) override { x_ += n; }
    void putCoverage(std::int32_t v) override { coverage[{x_, y_}] = v; }
    void setPixel() override { pixels[{x_, y_}] = 1; }
    bool isPixelSet() override { return pixels.count({x_, y_}) != 0; }
    std::map<std::pair<int, int>, int> coverage, pixels;

private:
    std::int32_t x_ = 0, y_ = 0;
};

void addPolygon(ContourList& outline, const std::vector<std::pair<double, double>>& pixels)
{
    const std::int32_t c = outline.addContour();
    auto fixed = [](double v) { return std::int32_t(std::lround(v * 64)); };
    outline.addElement(c, 0, {kMove, fixed(pixels[0].first), fixed(pixels[0].second), 0, 0, 0, 0});
    for (std::size_t i = 1; i <= pixels.size(); ++i) {
        const auto& p = pixels[i % pixels.size()];
        outline.addElement(c, std::int32_t(i), {kLine, fixed(p.first), fixed(p.second), 0, 0, 0, 0});
    }
}

double overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

} // namespace

// Each pixel's coverage is the exact area of the square inside it, to within
// the 1/4095 quantisation and the 1/64 pixel grid of the outline.
TEST(ScanConversion, SquaresAtFractionalOffsetsHaveTheirExactArea)
{
    const double offsets[] = {0.0, 0.25, 0.5, 0.3125, 0.75, 0.984375};
    for (double ox : offsets)
        for (double oy : offsets) {
            for (bool clockwise : {false, true}) {
                ContourList outline;
                const double x0 = 2 + ox, y0 = 3 + oy, x1 = x0 + 3.5, y1 = y0 + 2.25;
                std::vector<std::pair<double, double>> square = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                if (clockwise)
                    std::reverse(square.begin(), square.end());
                addPolygon(outline, square);
                FitArray records;
                records.init(8, 64, 64, true);
                RecordingWriter writer;
                ASSERT_EQ(renderOutline(outline, records, writer, 9, nullptr, nullptr), 0);
                double total = 0;
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x) {
                        const double exact = overlap(x, x + 1, x0, x1) * overlap(y, y + 1, y0, y1);
                        const auto it = writer.coverage.find({x, y});
                        const double got = it == writer.coverage.end() ? 0 : it->second / 4095.0;
                        EXPECT_NEAR(got, exact, 1.5 / 4095) << ox << "," << oy << " pixel " << x << "," << y;
                        total += got;
                    }
                EXPECT_NEAR(total, 3.5 * 2.25, 0.01);
            }
        }
}

TEST(ScanConversion, CircleAreaAndMonoCentres)
{
    // A circle of radius 10.3 px from four cubic arcs (the usual 0.5523 handles).
    const double r = 10.3, cx = 16.4, cy = 15.7, k = 0.5522847498 * r;
    auto f = [](double v) { return std::int32_t(std::lround(v * 64)); };
    ContourList outline;
    const std::int32_t c = outline.addContour();
    outline.addElement(c, 0, {kMove, f(cx + r), f(cy), 0, 0, 0, 0});
    outline.addElement(c, 1, {kCubic, f(cx), f(cy + r), f(cx + r), f(cy + k), f(cx + k), f(cy + r)});
    outline.addElement(c, 2, {kCubic, f(cx - r), f(cy), f(cx - k), f(cy + r), f(cx - r), f(cy + k)});
    outline.addElement(c, 3, {kCubic, f(cx), f(cy - r), f(cx - r), f(cy - k), f(cx - k), f(cy - r)});
    outline.addElement(c, 4, {kCubic, f(cx + r), f(cy), f(cx + k), f(cy - r), f(cx + r), f(cy - k)});
    FitArray records;
    records.init(8, 64, 64, true);
    RecordingWriter aa;
    ASSERT_EQ(renderOutline(outline, records, aa, 9, nullptr, nullptr), 0);
    double total = 0;
    for (const auto& [cell, v] : aa.coverage)
        total += v / 4095.0;
    // The cubic approximation is within 0.03% of the circle's area.
    EXPECT_NEAR(total, M_PI * r * r, M_PI * r * r * 0.003);
    RecordingWriter mono;
    ASSERT_EQ(renderOutline(outline, records, mono, 1, nullptr, nullptr), 0);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 34; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const bool on = mono.pixels.count({x, y}) != 0;
            // Away from the rim the centre rule decides exactly.
            if (std::abs(d - r) > 0.05)
                wrong += on != (d < r);
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ScanConversion, CrossingsOfRowCentres)
{
    struct Case { int y1, y2, count, line, direction; };
    const Case cases[] = {
        {32, 96, 1, 1, 1},  // sample line 96 reached upward
        {96, 32, 1, 1, -1}, // the same edge downward: start on the line counts
        {33, 95, 0, 0, 0},
        {0, 64, 1, 0, 1},
        {-40, 0, 1, -1, 1}, // negative rows
    };
    for (const Case& c : cases) {
        ContourList outline;
        const std::int32_t k = outline.addContour();
        outline.addElement(k, 0, {kMove, 100, c.y1, 0, 0, 0, 0});
        outline.addElement(k, 1, {kLine, 100, c.y2, 0, 0, 0, 0});
        FitArray records;
        records.init(8, 16, 16, true);
        MonoConverter converter(records, 1, nullptr, nullptr);
        ASSERT_EQ(converter.render(outline, nullptr), 0);
        int rows = 0;
        for (std::int32_t i = 0; i < records.count(); ++i) {
            const auto& r = *static_cast<const CrossingRecord*>(records.at(i));
            if (!(r.flags & kRowCrossing))
                continue;
            ++rows;
            EXPECT_EQ(r.line, c.line) << c.y1 << "->" << c.y2;
            EXPECT_EQ(r.direction, c.direction);
            EXPECT_EQ(r.position, 1);
            EXPECT_EQ(r.fraction, 36);
        }
        EXPECT_EQ(rows, c.count) << c.y1 << "->" << c.y2;
    }
}

TEST(ScanConversion, EmptyOutlineBoundsAndHorizontalEdges)
{
    ContourList outline;
    FitArray records;
    records.init(8, 16, 16, true);
    PixelBounds bounds;
    CoverageConverter converter(records, nullptr, nullptr);
    EXPECT_EQ(converter.render(outline, &bounds), 0);
    EXPECT_EQ(records.count(), 0);
    EXPECT_EQ(bounds.top, -32768);
    EXPECT_EQ(bounds.left, 32767);
    EXPECT_EQ(bounds.bottom, 32767);
    EXPECT_EQ(bounds.right, -32768);
    const std::int32_t k = outline.addContour();
    outline.addElement(k, 0, {kMove, 0, 100, 0, 0, 0, 0});
    outline.addElement(k, 1, {kLine, 500, 100, 0, 0, 0, 0});
    EXPECT_EQ(converter.render(outline, &bounds), 0);
    EXPECT_EQ(records.count(), 0); // a horizontal edge contributes nothing
    MonoConverter mono(records, 1, nullptr, nullptr);
    EXPECT_EQ(mono.render(outline, nullptr), 0);
    for (std::int32_t i = 0; i < records.count(); ++i)
        EXPECT_FALSE(static_cast<const CrossingRecord*>(records.at(i))->flags & kRowCrossing);
}

// A failed growth of the record array is reported, not drawn as success.
TEST(ScanConversion, RecordArrayThatCannotGrowFailsTheRender)
{
    ContourList outline;
    addPolygon(outline, {{1, 1}, {30, 1}, {30, 30}, {1, 30}});
    FitArray records;
    std::uint8_t storage[8 * 4];
    records.initOver(8, storage, 4); // external, never grows
    RecordingWriter writer;
    EXPECT_NE(renderOutline(outline, records, writer, 9, nullptr, nullptr), 0);
    EXPECT_TRUE(writer.coverage.empty());
}

TEST(ScanConversion, SlantShiftsRowsByTheirHeight)
{
    SlantShift slant;
    initSlant(slant, 0);
    EXPECT_EQ(slant.numerator, 44);
    EXPECT_EQ(slant.offset(250), 44);
    EXPECT_EQ(slant.offset(-250), -43); // truncates toward zero after the +125
    initSlant(slant, 1);
    EXPECT_EQ(slant.numerator, 53);
    initSlant(slant, 7);
    EXPECT_EQ(slant.numerator, 67);
    EXPECT_EQ(slant.tableEntry(250), 67);
    EXPECT_EQ(slant.tableEntry(2), 1); // round(2 × 67 / 250) = round(0.536)
    EmboldenRecord bold;
    initEmbolden(bold, 24);
    EXPECT_EQ(bold.offset, 23);
    EXPECT_EQ(bold.words[1], 1);
}

TEST(ScanConversion, BitmapWriterScalesAndClips)
{
    std::uint8_t bitmap[4 * 4] = {};
    BitmapWriter four = BitmapWriter::topDown(bitmap, 4, 4, 0, 4);
    EXPECT_EQ(four.max(), 15);
    four.moveTo(0, 1); // row 4 - 1 = 3
    four.putCoverage(4095);
    four.advance(1);
    four.putCoverage(2048);
    four.advance(5);
    four.putCoverage(4095); // outside: dropped
    EXPECT_EQ(bitmap[12], 15);
    EXPECT_EQ(bitmap[13], 8);
    EXPECT_EQ(BitmapWriter::topDown(bitmap, 4, 4, 0, 8).max(), 255);
    BitmapWriter up(bitmap, 4, 4, 1, 0, 255, true);
    up.moveTo(0, 0);
    up.setPixel();
    EXPECT_EQ(bitmap[1], 255);
    up.moveTo(-5, 0);
    up.setPixel(); // dropped, not wrapped into the previous row
    EXPECT_EQ(bitmap[0], 0);
}

// A span of every coverage value from an odd column: each byte is the
// writer's (value × max + 2047) / 4095, and a 0 leaves what was there.
TEST(ScanConversion, CoverageSpanScalesEveryValue)
{
    std::vector<std::uint16_t> values;
    for (int v = 0; v < 4096; ++v)
        values.push_back(std::uint16_t(v % 7 == 3 ? 0 : v));
    for (int max : {255, 15}) {
        std::vector<std::uint8_t> bitmap(4200, 9);
        BitmapWriter writer(bitmap.data(), 4200, 1, 0, 0, max, true);
        writer.moveTo(3, 0);
        writer.putCoverageSpan(values.data(), std::int32_t(values.size()));
        int inkFirst = -1, inkLast = -1;
        for (int i = 0; i < 4096; ++i) {
            const int v = values[i];
            const int expected = v == 0 ? 9 : (v * max + 2047) / 4095;
            ASSERT_EQ(bitmap[3 + i], expected) << "value " << v << " max " << max;
            if (v != 0 && expected != 0) {
                inkFirst = inkFirst < 0 ? 3 + i : inkFirst;
                inkLast = 3 + i;
            }
        }
        EXPECT_EQ(bitmap[2], 9);
        EXPECT_EQ(bitmap[3 + 4096], 9);
        EXPECT_EQ(writer.inkLeft(), inkFirst);
        EXPECT_EQ(writer.inkRight(), inkLast);
    }
}

// Spans shorter than eight pixels, in the middle of the bitmap and ending at
// its last byte: the same bytes as the scaling of each value, the pixels
// around them kept, and the ink from the first to the last non-zero byte.
TEST(ScanConversion, ShortCoverageSpansKeepTheirNeighbours)
{
    const std::uint16_t values[7] = {0, 2047, 2048, 4095, 0, 16, 3000};
    for (int count = 1; count <= 7; ++count)
        for (int start : {5, 32 - count}) {
            std::vector<std::uint8_t> bitmap(32, 9);
            BitmapWriter writer(bitmap.data(), 16, 2, 0, 0, 255, true);
            writer.moveTo(start % 16, start / 16);
            writer.putCoverageSpan(values, count);
            int inkFirst = -1, inkLast = -1;
            for (int i = 0; i < 32; ++i) {
                const int k = i - start;
                const bool inside = k >= 0 && k < count;
                const int expected = !inside || values[k] == 0 ? 9 : (values[k] * 255 + 2047) / 4095;
                ASSERT_EQ(bitmap[i], expected) << "count " << count << " start " << start << " byte " << i;
                if (inside && values[k] != 0 && expected != 0) {
                    inkFirst = inkFirst < 0 ? i % 16 : inkFirst;
                    inkLast = i % 16;
                }
            }
            EXPECT_EQ(writer.inkLeft(), inkFirst < 0 ? 0x7FFFFFFF : inkFirst) << "count " << count;
            EXPECT_EQ(writer.inkRight(), inkLast) << "count " << count;
        }
}

// The padded entry reads values up to the next multiple of eight: what lies
// past the span (here full coverage) changes no pixel, whether the span is
// short, longer than eight, clipped on the left or at the row's end.
TEST(ScanConversion, PaddedCoverageSpansIgnoreWhatFollows)
{
    const std::uint16_t spanValues[12] = {0, 2047, 2048, 4095, 0, 16, 3000, 1, 4094, 0, 700, 2};
    for (int count = 1; count <= 12; ++count)
        for (int start : {5, 32 - count, -3}) {
            std::uint16_t values[16];
            std::fill(values, values + 16, std::uint16_t(4095));
            std::copy(spanValues, spanValues + count, values);
            std::vector<std::uint8_t> bitmap(32, 9);
            BitmapWriter writer(bitmap.data(), 16, 2, 0, 0, 255, true);
            writer.putCoverageSpanPadded(start < 0 ? start : start % 16, start < 0 ? 0 : start / 16, values, count);
            for (int i = 0; i < 32; ++i) {
                const int k = i - start;
                const bool inside = k >= 0 && k < count && i / 16 == (start < 0 ? 0 : start / 16);
                const int expected = !inside || values[k] == 0 ? 9 : (values[k] * 255 + 2047) / 4095;
                ASSERT_EQ(bitmap[i], expected) << "count " << count << " start " << start << " byte " << i;
            }
        }
}

// The coverage sweep writing a bitmap writer's bytes itself gives the bytes
// and ink box the writer's own pixel calls give, for a shape inside the bitmap,
// clipped on each side or outside it, top-down and bottom-up, 8- and 4-bit.
TEST(ScanConversion, SweepIntoTheBitmapMatchesTheWritersPixelCalls)
{
    ContourList outline;
    addPolygon(outline, {{0.3, 0.2}, {13.7, 2.1}, {11.2, 9.8}, {5.5, 6.4}, {1.1, 11.6}});
    const std::pair<int, int> origins[] = {{4, 3}, {8, 5}, {-6, 3}, {14, 3}, {4, -7}, {4, 12}, {-20, 3}, {4, 40}};
    for (const auto& [ox, oy] : origins)
        for (bool bottomUp : {false, true})
            for (int max : {255, 15}) {
                std::vector<std::uint8_t> direct(24 * 20, 0), spans(24 * 20, 0);
                BitmapWriter a(direct.data(), 24, 20, std::int16_t(ox), std::int16_t(oy), max, bottomUp);
                BitmapWriter b(spans.data(), 24, 20, std::int16_t(ox), std::int16_t(oy), max, bottomUp);
                testwriters::PlainWriter viaSpans(b);
                FitArray records;
                records.init(8, 64, 64, true);
                ASSERT_EQ(renderOutline(outline, records, a, 9, nullptr, nullptr), 0);
                ASSERT_EQ(renderOutline(outline, records, viaSpans, 9, nullptr, nullptr), 0);
                EXPECT_EQ(direct, spans) << "origin " << ox << "," << oy << " bottom-up " << bottomUp << " max " << max;
                EXPECT_EQ(a.inkTop(), b.inkTop());
                EXPECT_EQ(a.inkBottom(), b.inkBottom());
                EXPECT_EQ(a.inkLeft(), b.inkLeft());
                EXPECT_EQ(a.inkRight(), b.inkRight());
            }
}

// A whole-pixel square drawn through the render entry's names of both paths.
TEST(ScanConversion, BothPathsByTheRenderEntrysNames)
{
    ContourList outline;
    addPolygon(outline, {{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    RecordArray records;
    records.init(8, 16, 16, true);
    RecordingWriter mono;
    MonoConverter monoConverter(records, 1, nullptr, nullptr);
    ASSERT_EQ(monoConverter.renderMono(outline, nullptr), 0);
    monoConverter.sortAndSweepCrossings(mono);
    EXPECT_EQ(mono.pixels.size(), 4u);
    RecordingWriter coverage;
    CoverageConverter coverageConverter(records, nullptr, nullptr);
    ASSERT_EQ(coverageConverter.renderCoverage(outline, nullptr), 0);
    coverageConverter.sortAndSweepCells(coverage);
    int full = 0;
    for (const auto& [pixel, value] : coverage.coverage)
        full += value == 4095;
    EXPECT_EQ(full, 4);
}
