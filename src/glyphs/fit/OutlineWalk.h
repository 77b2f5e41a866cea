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
    void add(std::int32_t x, std::int32_t y);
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

} // namespace garnet::fit
