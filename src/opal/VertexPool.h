// A text object's vertex storage for one glyph texture, used as a per-frame linear allocator.
#pragma once

#include "opal/TextVertex.h"

#include <cstdint>
#include <memory>

namespace opal {

struct VertexPool {
    std::unique_ptr<TextVertex[]> vertices; // allocated once, when the pool is made
    std::uint32_t first = 0;   // first vertex of the next batch
    std::uint32_t pending = 0; // vertices since the last commit
    std::uint32_t glyphs = 0;  // glyphs since the last reset
    std::uint32_t sizeBytes = 0;
};

} // namespace opal
