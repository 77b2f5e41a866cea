// A text object's vertex storage for one glyph texture, used as a per-frame linear allocator.
#pragma once

#include "opal/TextVertex.h"

#include <cstdint>

namespace jasper::resource {
class VertexBuffer;
}

namespace opal {

// The vertices live in the vertex buffer's update-side copy, so the layout
// writes them where the upload reads them.
struct VertexPool {
    VertexPool() = default;
    VertexPool(VertexPool&& other) noexcept;
    VertexPool& operator=(VertexPool&&) = delete;
    VertexPool(const VertexPool&) = delete;
    ~VertexPool();
    // A buffer of sizeBytes with its update-side copy; false when it cannot be had.
    bool create(std::uint32_t sizeBytes);
    // Queues the upload of vertices [0, count) for the next sync point.
    void upload(std::uint32_t count);

    jasper::resource::VertexBuffer* buffer = nullptr;
    TextVertex* vertices = nullptr;
    std::uint32_t first = 0;   // first vertex of the next batch
    std::uint32_t pending = 0; // vertices since the last commit
    std::uint32_t glyphs = 0;  // glyphs since the last reset
    std::uint32_t sizeBytes = 0;
};

} // namespace opal
