// Coloured screen-space lines that mark text line origins and boxes while debugging.
#pragma once

#include <cstdint>
#include <memory>

namespace jasper::resource {
class PrimitiveBatch;
class VertexBuffer;
} // namespace jasper::resource
namespace jasper::scene::element {
class Mesh;
}

namespace opal {

class DebugLiner {
public:
    struct Vertex {
        float x, y, r, g, b; // 20 bytes; alpha is not kept
    };

    // With the font manager's line resources (a renderer runs) the lines get a vertex buffer, a
    // batch and a mesh to draw with; without them only the vertices are kept.
    explicit DebugLiner(std::uint32_t maxLines);
    virtual ~DebugLiner();
    DebugLiner(const DebugLiner&) = delete;
    DebugLiner& operator=(const DebugLiner&) = delete;

    void addLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    void addRect(float x, float y, float w, float h, float r, float g, float b, float a);
    // The vertices to draw as a line list, or null when there is no line.
    const Vertex* prepare(std::uint32_t& vertexCount) const;
    // Once a draw: the batch set to this frame's lines and their vertices sent; the mesh that draws
    // them, or null without a line or without a renderer.
    jasper::scene::element::Mesh* prepareMesh();
    void clear() { lines_ = 0; }
    std::uint32_t lineCount() const { return lines_; }
    jasper::resource::PrimitiveBatch* getBatch() const { return batch_; }

private:
    jasper::scene::element::Mesh* mesh_ = nullptr;
    jasper::resource::VertexBuffer* buffer_ = nullptr;
    jasper::resource::PrimitiveBatch* batch_ = nullptr;
    std::unique_ptr<Vertex[]> own_; // without a renderer
    Vertex* vertices_ = nullptr;    // the buffer's update-side copy, or own_
    std::uint32_t capacity_;        // vertices
    std::uint32_t lines_ = 0;
};

} // namespace opal
