// Anti-aliased scan conversion: cell cover and area records, their sort and the coverage sweep.
#pragma once

#include "glyphs/fit/OutlineWalk.h"

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitArray;
class PixelWriter;
struct EmboldenRecord;

class CoverageConverter {
public:
    CoverageConverter(FitArray& records, const SlantShift* slant, const EmboldenRecord* embolden)
        : records_(records), slant_(slant), embolden_(embolden)
    {
    }

    std::int32_t render(const ContourList& outline, PixelBounds* bounds);
    // Coverage 0 (empty) to 4095 (full) per pixel.
    void sortAndSweep(PixelWriter& writer);

private:
    FitArray& records_;
    const SlantShift* slant_;
    const EmboldenRecord* embolden_;
};

} // namespace garnet::fit
