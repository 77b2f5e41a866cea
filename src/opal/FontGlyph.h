// One glyph a font back-end produced: where its image lies and how it advances.
#pragma once

#include <cstdint>

namespace jasper::resource {
class Texture;
}

namespace opal {

class FontResource;

// Owned by its back-end; text objects keep pointers until the resource is
// closed or the back-end's cache is cleared. A new record is all zero.
struct FontGlyph {
    struct TexCoord {
        float u = 0.0f;
        float v = 0.0f;
    };

    FontResource* pResource = nullptr;
    std::uint16_t nSlot = 0;
    std::uint16_t nCode = 0;
    std::uint32_t nFlags = 0;
    std::uint16_t nSizeX = 0;
    std::uint16_t nSizeY = 0;
    std::int32_t nTexX = 0;
    std::int32_t nTexY = 0;
    jasper::resource::Texture* pTexture = nullptr; // null for a glyph without image
    float fTexelU = 0.0f;
    float fTexelV = 0.0f;
    std::int32_t nMargin = 0;
    std::int32_t nOffsetX = 0;
    std::int32_t nOffsetY = 0;
    std::int32_t nWidth = 0;
    std::int32_t nHeight = 0;
    std::int32_t nCellHeight = 0;
    std::int32_t nAdvanceX = 0;
    std::int32_t nAdvanceY = 0;
    std::int32_t nPixelSizeX = 0;
    std::int32_t nPixelSizeY = 0;
    std::int32_t nBoldWidth = 0;
    std::int32_t nEdgeWidth = 0;
    std::int32_t nItalicLevel = 0;
    std::uint16_t nEdgeColor = 0;
    TexCoord uv[4];                // top-left, top-right, bottom-left, bottom-right
    std::uint16_t nRotated = 0;    // image turned by a quarter turn on its texture
};

} // namespace opal
