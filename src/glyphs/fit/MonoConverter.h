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

class MonoConverter {
public:
    // The most crossings one pixel of one line may hold; more are dropped.
    static constexpr int kMaxPixelTails = 64;

    MonoConverter(FitArray& records, std::int32_t dropoutMode, const SlantShift* slant, const EmboldenRecord* embolden);

    std::int32_t render(const ContourList& outline, PixelBounds* bounds);
    void sortAndSweep(PixelWriter& writer);
    // The same two steps by the render entry's names for the mono path.
    std::int32_t renderMono(const ContourList& outline, PixelBounds* bounds) { return render(outline, bounds); }
    void sortAndSweepCrossings(PixelWriter& writer) { sortAndSweep(writer); }

    std::int32_t splitCount() const { return split_; }

private:
    void sweep(PixelWriter& writer, bool rowMode, std::int32_t first, std::int32_t count);
    void fillDropout(PixelWriter& writer, bool rowMode, std::int32_t position, std::int32_t line);

    FitArray& records_;
    std::int32_t split_ = 0;
    const SlantShift* slant_;
    const EmboldenRecord* embolden_;
    std::uint8_t dropout_ = 1;
    std::uint8_t stub_ = 1;
};

// Whether two crossings bound a run too thin to hold a pixel centre.
bool isDropoutPair(const CrossingRecord& a, const CrossingRecord& b);

} // namespace garnet::fit
