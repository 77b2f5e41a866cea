#include "opal/DebugLiner.h"

namespace opal {

DebugLiner::DebugLiner(std::uint32_t maxLines)
    : vertices_(std::make_unique<Vertex[]>(2 * std::size_t(maxLines))), capacity_(2 * maxLines)
{
}

void DebugLiner::addLine(float x1, float y1, float x2, float y2, float r, float g, float b, float)
{
    if (2 * lines_ + 2 > capacity_)
        return;
    vertices_[2 * lines_] = {x1, y1, r, g, b};
    vertices_[2 * lines_ + 1] = {x2, y2, r, g, b};
    ++lines_;
}

void DebugLiner::addRect(float x, float y, float w, float h, float r, float g, float b, float a)
{
    if (2 * lines_ + 8 > capacity_)
        return;
    addLine(x + w, y, x, y, r, g, b, a);
    addLine(x, y, x, y + h, r, g, b, a);
    addLine(x, y + h, x + w, y + h, r, g, b, a);
    addLine(x + w, y + h, x + w, y, r, g, b, a);
}

const DebugLiner::Vertex* DebugLiner::prepare(std::uint32_t& vertexCount) const
{
    vertexCount = 2 * lines_;
    return lines_ > 0 ? vertices_.get() : nullptr;
}

} // namespace opal
