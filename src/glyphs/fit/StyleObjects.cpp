// The slant and embolden styles that a render call may apply.
#include "glyphs/fit/StyleObjects.h"

namespace garnet::fit {

void initSlant(SlantShift& slant, std::int32_t level)
{
    slant.numerator = level == 0 ? 44 : level == 1 ? 53 : 67;
}

void initEmbolden(EmboldenRecord& record, std::int32_t pixelSize)
{
    record.offset = pixelSize * 960 / 1000;
    record.words[0] = 0;
    record.words[1] = 1;
    record.words[2] = 0;
    record.words[3] = 0;
}

} // namespace garnet::fit
