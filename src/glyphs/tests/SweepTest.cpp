// The sort-and-sweep steps on hand-made records: run filling, dropouts, open runs, coverage groups and gaps.
#include "glyphs/fit/CoverageConverter.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/MonoConverter.h"
#include "glyphs/fit/PixelWriter.h"
#include "glyphs/fit/RadixExchangeSort.h"
#include "glyphs/fit/ScanRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace garnet::fit;

namespace {

class Recorder final : public PixelWriter {
public:
    void moveTo(std::int32_t x, std::int32_t y) override
    {
        x_ = x;
        y_ = y;
    }
    void advance(std::int32_t n) override { x_ += n; }
    void putCoverage(std::int32_t v) override { coverage[{x_, y_}] = v; }
    void setPixel() override { pixels.insert({x_, y_}); }
    bool isPixelSet() override { return pixels.count({x_, y_}) != 0; }
    std::set<std::pair<int, int>> pixels;
    std::map<std::pair<int, int>, int> coverage;

private:
    std::int32_t x_ = 0, y_ = 0;
};

struct Crossing {
    int position, fraction, direction;
};

// Row crossings on row 0, swept; the set pixels' x.
std::set<int> sweepRow(const std::vector<Crossing>& crossings)
{
    FitArray records;
    records.init(8, 16, 16, true);
    for (const Crossing& c : crossings) {
        CrossingRecord r{std::int16_t(c.position), 0, std::uint8_t(c.fraction), std::int8_t(c.direction), kRowCrossing};
        records.append(&r);
    }
    MonoConverter converter(records, 1, nullptr, nullptr);
    Recorder writer;
    converter.sortAndSweep(writer);
    std::set<int> xs;
    for (const auto& p : writer.pixels)
        xs.insert(p.first);
    return xs;
}

} // namespace

TEST(Sweep, RunsAndDropoutsFollowPixelCentres)
{
    struct Case { std::vector<Crossing> crossings; std::set<int> pixels; };
    const Case cases[] = {
        {{{5, 10, 1}, {5, 40, -1}}, {5}},          // the centre lies inside
        {{{5, 10, 1}, {5, 20, -1}}, {4}},          // a dropout before the centre: the pixel to its left
        {{{5, 40, 1}, {5, 50, -1}}, {5}},          // after the centre: the pixel itself
        {{{3, 40, 1}, {7, 20, -1}}, {4, 5, 6}},
        {{{7, 20, -1}, {3, 40, 1}}, {4, 5, 6}},    // records arrive in any order
        {{{-3, 10, 1}, {2, 40, -1}}, {-3, -2, -1, 0, 1, 2}}, // negative positions sort first
        {{{3, 10, 1}, {9, 10, 1}}, {}},            // the winding never returns to 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(sweepRow(c.crossings), c.pixels);
}

TEST(Sweep, CoverageGroupsAndGaps)
{
    struct Cell { int x, cover, area; };
    struct Case { std::vector<Cell> cells; std::map<int, int> coverage; };
    const Case cases[] = {
        {{{2, 10, 640}}, {}},                     // area = 64 × cover: nothing written
        {{{2, 64, 0}, {3, -64, 0}}, {{2, 4095}}},  // |A − 64C| = 4096 is written as 4095
        {{{2, 0, 100}, {6, 0, -100}}, {{2, 100}, {6, 100}}}, // running cover 0: the gap stays untouched
        {{{2, 80, 80 * 64}, {6, -80, 0}}, {{3, 4095}, {4, 4095}, {5, 4095}}}, // cover 80 fills with 4095
        {{{1, 64, 32 * 64}, {4, -64, 0}}, {{1, 2048}, {2, 4095}, {3, 4095}}}, // half a cell, then full ones
    };
    for (const Case& c : cases) {
        FitArray records;
        records.init(8, 16, 16, true);
        for (const Cell& cell : c.cells) {
            CellRecord r{std::int16_t(cell.x), 0, std::int16_t(cell.cover), std::int16_t(cell.area)};
            records.append(&r);
        }
        CoverageConverter converter(records, nullptr, nullptr);
        Recorder writer;
        converter.sortAndSweep(writer);
        std::map<int, int> got;
        for (const auto& [cell, v] : writer.coverage)
            got[cell.first] = v;
        EXPECT_EQ(got, c.coverage);
    }
}

TEST(Sweep, RadixExchangeSortOrdersByLineThenPosition)
{
    // Lines and positions of both signs, repeats, runs of equal keys and a
    // far line that widens the key span to its whole range.
    std::vector<std::pair<int, int>> keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back({(i * 7919) % 23 - 11, (i * 104729) % 97 - 48});
    for (int i = 0; i < 9; ++i)
        keys.push_back({3, -5});
    keys.push_back({-32768, 32767});
    keys.push_back({32767, -32768});
    FitArray records;
    records.init(8, 16, 16, true);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CrossingRecord r{std::int16_t(keys[i].second), std::int16_t(keys[i].first), std::uint8_t(i % 64), 1,
                               kRowCrossing};
        records.append(&r);
    }
    MonoConverter converter(records, 1, nullptr, nullptr);
    radixExchangeSort<CrossingRecord>(converter, records, 0, records.count(),
                                      [](const CrossingRecord& r) { return recordKey(r.line, r.position); });
    std::vector<std::pair<int, int>> sorted;
    std::multiset<std::pair<int, int>> tails;
    for (std::int32_t i = 0; i < records.count(); ++i) {
        const auto* r = static_cast<const CrossingRecord*>(records.at(i));
        sorted.push_back({r->line, r->position});
        tails.insert({r->line * 65536 + r->position, r->fraction});
    }
    std::vector<std::pair<int, int>> expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // Records move whole.
    std::multiset<std::pair<int, int>> expectedTails;
    for (std::size_t i = 0; i < keys.size(); ++i)
        expectedTails.insert({keys[i].first * 65536 + keys[i].second, int(i % 64)});
    EXPECT_EQ(tails, expectedTails);
}
