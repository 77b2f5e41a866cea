// The slant and embolden styles that a render call may apply.
#pragma once

#include <cstdint>

namespace garnet::fit {

// x offset for a y (26.6): (N·y + 125) / 250, truncated; about 10°, 12° or 15°.
struct SlantShift {
    std::int32_t numerator = 44;
    std::int32_t offset(std::int32_t y) const
    {
        return std::int32_t((std::int64_t(numerator) * y + 125) / 250);
    }
    // round(i × N / 250) for whole pixels 0..250.
    std::int32_t tableEntry(std::int32_t i) const { return (i * numerator * 2 + 250) / 500; }
};

void initSlant(SlantShift& slant, std::int32_t level);

// words[0] is the coverage walk's x offset (26.6); words[1..4] widen mono
// runs: toward smaller x, larger x, then column dropouts larger, smaller.
struct EmboldenRecord {
    std::int32_t offset = 0;
    std::int32_t words[4] = {0, 1, 0, 0};
};

void initEmbolden(EmboldenRecord& record, std::int32_t pixelSize);

} // namespace garnet::fit
