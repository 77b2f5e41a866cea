// Anti-aliased scan conversion: cell cover and area records, their sort and the coverage sweep.
#pragma once

#include "glyphs/fit/OutlineWalk.h"
#include "glyphs/fit/ScanRecords.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitArray;
class PixelWriter;
struct EmboldenRecord;

// Where a glyph's cells are summed when its box is known, in one plane row
// by row: a cell's cover c and area a add a - 64c to it and -a to the cell
// on its right, so that a row's running sum is each cell's area less 64
// times the cover up to it, the cell's coverage before its magnitude. And
// each row's last cell that received any.
struct CellGrid {
    std::int32_t* sums = nullptr;
    std::int32_t left = 0, low = 0, width = 0, rows = 0;
    std::int32_t* last = nullptr;
    bool outside = false; // a cell fell outside the box: the records are needed
    std::uint32_t pieces = 0; // row pieces summed, which bounds every sum
};

class CoverageConverter : public ScanConverter {
public:
    // initCoverageConverter: the slant and embolden objects go to the walk.
    CoverageConverter(FitArray& records, const SlantShift* slant, const EmboldenRecord* embolden)
        : ScanConverter(records), slant_(slant), embolden_(embolden)
    {
    }

    std::int32_t render(const ContourList& outline, PixelBounds* bounds);
    // Coverage 0 (empty) to 4095 (full) per pixel.
    void sortAndSweep(PixelWriter& writer);
    // The same two steps by the render entry's names for the anti-aliased path.
    std::int32_t renderCoverage(const ContourList& outline, PixelBounds* bounds) { return render(outline, bounds); }
    void sortAndSweepCells(PixelWriter& writer) { sortAndSweep(writer); }

private:
    const SlantShift* slant_;
    const EmboldenRecord* embolden_;
    bool gridded_ = false; // the last render summed into grid_ (in the records' storage)
    CellGrid grid_;
};

} // namespace garnet::fit
