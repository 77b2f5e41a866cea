// The engine's render entry: one scaled outline through a scan converter into a pixel writer.
#include "glyphs/fit/RenderOutline.h"

#include "glyphs/fit/CoverageConverter.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/MonoConverter.h"

namespace garnet::fit {

// Picks the coverage or the bilevel converter from the flags, lets it fill the caller's record
// array from the outline, then sorts the records and sweeps them into the writer. A non-zero
// result from render skips the sweep and goes back to the caller as it is.
std::int32_t renderOutline(const ContourList& outline, FitArray& records, PixelWriter& writer, std::uint32_t flags,
                           const SlantShift* slant, const EmboldenRecord* embolden)
{
    // Both record types the converters share this array for are 8 bytes.
    if (records.elementSize() != 8)
        records.setElementSize(8);
    if (flags & kRenderCoverage) {
        CoverageConverter converter(records, slant, embolden);
        const std::int32_t result = converter.render(outline, nullptr);
        if (result == 0)
            converter.sortAndSweep(writer);
        converter.destroy();
        return result;
    }
    // Mode 3 folds into 0.
    const std::int32_t mode = (flags & 3) == 3 ? 0 : std::int32_t(flags & 3);
    MonoConverter converter(records, mode, slant, embolden);
    converter.setRowRunsOnly(!writer.readsPixels());
    const std::int32_t result = converter.render(outline, nullptr);
    if (result == 0)
        converter.sortAndSweep(writer);
    converter.destroy();
    return result;
}

} // namespace garnet::fit
