// Placeholder pictures of a crop sheet: each crop a filled box with an outline and its label, as a DDS image.
#pragma once

#include "SetDescription.h"

#include <cstdint>
#include <vector>

namespace micaset {

// Pixels 0xAARRGGBB, row after row from the top.
std::vector<std::uint32_t> paintSheet(const SheetText& sheet);
// An uncompressed 32-bit DDS file (A8R8G8B8, one level) of the pixels.
std::vector<std::uint8_t> encodeDds(const std::vector<std::uint32_t>& pixels, std::int32_t width,
                                    std::int32_t height);

} // namespace micaset
