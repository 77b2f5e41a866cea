// The sprite that stands for a user-defined character.
#pragma once

#include <cstdint>

namespace opal {

struct GaijiSprite {
    std::uint32_t textureKey = 0;
    std::uint16_t width = 0; // pixels
    std::uint16_t height = 0;
    float left = 0.0f;       // texture rectangle
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

} // namespace opal
