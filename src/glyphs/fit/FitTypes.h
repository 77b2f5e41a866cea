// Error codes, the outline element and the tag of the outline-font engine (FiT).
#pragma once

#include <cstdint>

namespace garnet::fit {

enum FitError : std::int32_t {
    kFitOk = 0,
    kFitBadData = -1,   // malformed or unsupported data, index out of range, table full
    kFitEndOfData = -39,
    kFitNotWritable = -54,
    kFitNoMemory = -108,
};

constexpr std::uint16_t kNoGlyph = 0xFFFF;
constexpr std::uint32_t kStemTag = 0x5354454D; // "STEM"

enum ElementType : std::uint32_t { kMove = 0, kLine = 1, kCubic = 2, kQuadratic = 3, kCleared = 4 };

// 28 bytes; coordinates in 1/64 font unit before scaling, 26.6 pixels after.
struct OutlineElement {
    std::uint32_t type = kCleared;
    std::int32_t x = 0, y = 0;    // end point
    std::int32_t c1x = 0, c1y = 0; // first (or only) control point
    std::int32_t c2x = 0, c2y = 0;
};
static_assert(sizeof(OutlineElement) == 28);

} // namespace garnet::fit
