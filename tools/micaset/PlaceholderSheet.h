// Placeholder pictures of a crop sheet: each crop a filled box with an outline and its label, as a DDS image.
#pragma once

#include "SetDescription.h"

#include <cstdint>
#include <vector>

namespace micaset {

// How much wider and taller than the crop a face draws it.
struct Stretch {
    double x = 1, y = 1;
};

// Pixels 0xAARRGGBB, row after row from the top. drawnAt holds, per crop of the sheet in list order, the
// stretch of every face that draws it: a label is printed so that it reads in shape on those faces, and
// left off (a plain panel) where it cannot be.
std::vector<std::uint32_t> paintSheet(const SheetText& sheet, const std::vector<std::vector<Stretch>>& drawnAt = {});
// The stretches of the set's image faces that draw the crops of its sheet at the position.
std::vector<std::vector<Stretch>> faceStretches(const SetText& set, std::size_t sheetIndex);
// An uncompressed 32-bit DDS file (A8R8G8B8, one level) of the pixels.
std::vector<std::uint8_t> encodeDds(const std::vector<std::uint32_t>& pixels, std::int32_t width,
                                    std::int32_t height);

} // namespace micaset
