// Walks a scaled outline, flattening curves into chords, for both scan converters.
#pragma once

#include "glyphs/fit/FitTypes.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
struct SlantShift;

// Pixel bounding box: top and right are ceilings, left and bottom floors.
struct PixelBounds {
    std::int16_t top = -32768;
    std::int16_t left = 32767;
    std::int16_t bottom = 32767;
    std::int16_t right = -32768;
    void addToBounds(std::int32_t x, std::int32_t y); // floor for left and bottom, ceiling for right and top
};

class EdgeSink {
public:
    virtual ~EdgeSink() = default;
    virtual void beginContour() = 0;
    // firstOfElement: the first chord of a line or curve element.
    virtual void edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool firstOfElement) = 0;
    // False stops the walk (a record could not be stored).
    virtual bool endContour() = 0;
};

struct WalkOptions {
    std::int32_t flatLimit = 64;      // a piece whose ends are closer in x and y is a chord
    bool splitOnce = false;           // split every curve at least once
    const SlantShift* slant = nullptr;
    PixelBounds* bounds = nullptr;
};

void walkOutline(const ContourList& outline, EdgeSink& sink, const WalkOptions& options);

// The pixel cells an outline can reach: its points' box (curves stay inside
// their control points), shifted by the slant at its lowest and highest y and
// by widen (26.6) each way, one cell wider on each side for edges that run
// from exactly a boundary. The converters sum a glyph into a grid of this box.
struct CellBox {
    std::int32_t left = 0, low = 0, width = 0, rows = 0;
};
constexpr std::int32_t kBoxCells = 1 << 16, kBoxWidth = 4096, kBoxRows = 1024;
// False when the box is larger than kBoxWidth × kBoxRows or kBoxCells.
bool outlineCellBox(const ContourList& outline, const SlantShift* slant, std::int32_t widen, CellBox& box);

} // namespace garnet::fit
