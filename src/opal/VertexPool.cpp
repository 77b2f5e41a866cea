// A text object's vertex storage for one glyph texture, used as a per-frame linear allocator.
#include "opal/VertexPool.h"

#include "jasper/resource/Buffer.h"

namespace opal {

VertexPool::VertexPool(VertexPool&& o) noexcept
    : buffer(o.buffer), vertices(o.vertices), first(o.first), pending(o.pending), glyphs(o.glyphs),
      sizeBytes(o.sizeBytes)
{
    o.buffer = nullptr;
    o.vertices = nullptr;
    o.sizeBytes = 0;
}

VertexPool::~VertexPool()
{
    if (buffer != nullptr)
        buffer->release();
}

bool VertexPool::create(std::uint32_t size)
{
    jasper::resource::VertexBuffer* b = jasper::resource::VertexBuffer::create();
    if (b == nullptr)
        return false;
    b->initialize(nullptr, size, 1); // 1: keeps the update-side copy that the layout writes
    if (b->getBuffer() == nullptr) {
        b->release();
        return false;
    }
    buffer = b;
    vertices = reinterpret_cast<TextVertex*>(b->getBuffer());
    sizeBytes = size;
    return true;
}

void VertexPool::upload(std::uint32_t count)
{
    if (buffer != nullptr && count != 0)
        buffer->lock(0, count * std::uint32_t(sizeof(TextVertex)));
}

} // namespace opal
