// The engine's render entry: one scaled outline through a scan converter into a pixel writer.
#pragma once

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitArray;
class PixelWriter;
struct EmboldenRecord;
struct SlantShift;

// Flags bit 3 selects anti-aliased coverage; else bilevel with dropout mode flags & 3.
constexpr std::uint32_t kRenderCoverage = 0x8;

std::int32_t renderOutline(const ContourList& outline, FitArray& records, PixelWriter& writer, std::uint32_t flags,
                           const SlantShift* slant, const EmboldenRecord* embolden);

} // namespace garnet::fit
