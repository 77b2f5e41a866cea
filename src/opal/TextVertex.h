// The 20-byte vertex of text meshes and the corner order of a glyph quad.
#pragma once

#include <cstdint>

namespace opal {

struct TextVertex {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t color = 0; // red | green << 8 | blue << 16 | alpha << 24
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(TextVertex) == 20);

// Corners of the six vertices of a quad (two triangles, no index buffer):
// indexes into the glyph record's corners (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right).
constexpr int kQuadCorners[6] = {1, 0, 2, 3, 1, 2};

} // namespace opal
