// One laid-out character of a text object.
#pragma once

#include "basalt/Color32.h"

#include <cstdint>

namespace opal {

struct FontGlyph;

struct GlyphRecord {
    std::uint32_t index = 0;          // order of creation
    const FontGlyph* glyph = nullptr; // null for sprites
    std::uint32_t textureKey = 0;     // glyph page or sprite texture
    std::uint32_t flags = 0;
    float x = 0.0f;                   // top-left of the quad
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float reserved = 0.0f;
    float clipLeft = 0.0f;
    float clipTop = 0.0f;
    float clipRight = 0.0f;
    float clipBottom = 0.0f;
    ore::Color32 colors[4];           // top-left, top-right, bottom-left, bottom-right
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float uv[4][2] = {};              // same corners, same order
};

} // namespace opal
