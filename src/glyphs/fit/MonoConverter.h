// Bilevel scan conversion: row and column crossings, their sort and the non-zero sweep with dropout control.
#pragma once

#include "glyphs/fit/OutlineWalk.h"
#include "glyphs/fit/ScanRecords.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitArray;
class PixelWriter;
struct EmboldenRecord;

// Where the row crossings of a glyph are summed when only row runs can reach
// the writer: per row, the winding change at each pixel whose centre is the
// first past a crossing, and each row's first and last such pixel.
struct RunGrid {
    std::int32_t* cells = nullptr;
    std::int32_t left = 0, low = 0, width = 0, rows = 0;
    std::int32_t* first = nullptr;
    std::int32_t* last = nullptr;
    std::int32_t* total = nullptr; // winding left open at the row's end
    bool outside = false;          // a crossing fell outside the box: the records are needed
};

class MonoConverter : public ScanConverter {
public:
    // The most crossings one pixel of one line may hold; more are dropped.
    static constexpr int kMaxPixelTails = 64;

    // initMonoConverter: the dropout mode changes nothing, dropout control and
    // stub exclusion are always on.
    MonoConverter(FitArray& records, std::int32_t dropoutMode, const SlantShift* slant, const EmboldenRecord* embolden);

    std::int32_t render(const ContourList& outline, PixelBounds* bounds);
    void sortAndSweep(PixelWriter& writer);
    // The same two steps by the render entry's names for the mono path.
    std::int32_t renderMono(const ContourList& outline, PixelBounds* bounds) { return render(outline, bounds); }
    void sortAndSweepCrossings(PixelWriter& writer) { sortAndSweep(writer); }

    std::int32_t splitCount() const { return split_; }

    // For a writer whose isPixelSet answers true for every pixel (the
    // bridge's bitmap writers) the column pass and the dropout fills set no
    // pixel: render then sums a glyph-sized outline's row crossings into a
    // grid and the sweep fills the runs of non-zero winding, the same pixels
    // the full sweep sets.
    void setRowRunsOnly(bool on) { rowRunsOnly_ = on; }

private:
    // Row crossings first (their count is the split count), each part by line and position.
    void sortCrossings();
    void sweepCrossings(PixelWriter& writer, bool rowMode, std::int32_t first, std::int32_t count);
    void fillDropout(PixelWriter& writer, bool rowMode, std::int32_t position, std::int32_t line);
    bool renderRuns(const ContourList& outline, PixelBounds* bounds);
    void sweepRuns(PixelWriter& writer);

    std::int32_t split_ = 0;
    const SlantShift* slant_;
    const EmboldenRecord* embolden_;
    std::uint8_t dropout_ = 1;
    std::uint8_t stub_ = 1;
    bool rowRunsOnly_ = false;
    bool gridded_ = false; // the last render summed into grid_ (in the records' storage)
    RunGrid grid_;
};

// Whether two crossings bound a run too thin to hold a pixel centre.
bool isDropoutPair(const CrossingRecord& a, const CrossingRecord& b);

} // namespace garnet::fit
