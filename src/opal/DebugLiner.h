// Coloured screen-space lines that mark text line origins and boxes while debugging.
#pragma once

#include <cstdint>
#include <memory>

namespace opal {

class DebugLiner {
public:
    struct Vertex {
        float x, y, r, g, b; // 20 bytes; alpha is not kept
    };

    explicit DebugLiner(std::uint32_t maxLines);
    virtual ~DebugLiner() = default;

    void addLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    void addRect(float x, float y, float w, float h, float r, float g, float b, float a);
    // The vertices to draw as a line list, or null when there is no line.
    const Vertex* prepare(std::uint32_t& vertexCount) const;
    void clear() { lines_ = 0; }
    std::uint32_t lineCount() const { return lines_; }

private:
    std::unique_ptr<Vertex[]> vertices_;
    std::uint32_t capacity_; // vertices
    std::uint32_t lines_ = 0;
};

} // namespace opal
