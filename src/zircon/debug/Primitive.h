// A per-frame buffer of coloured lines or triangles that debug code fills during the update and hands
// over once a frame; its capacity is fixed at creation and never written past.
#pragma once

#include <cstdint>
#include <vector>

#include "basalt/Color32.h"
#include "math/Vector3.h"

namespace jasper::resource {
class Batch;
class State;
class VertexBuffer;
} // namespace jasper::resource
namespace zircon::cjasper {
class Mesh;
}

namespace zircon::debug {

class Primitive {
public:
    static constexpr std::uint32_t kVertexBytes = 16; // position (3 x f32), packed colour (u32)

    // Render objects sized for the full capacity once; the batch draws a triangle or line list, the mesh
    // with the framework's vertex-colour shaders (2D or 3D) and no culling.
    static Primitive* create(bool twoD, bool triangles, std::uint32_t maxCount);
    Primitive(const Primitive&) = delete;
    Primitive& operator=(const Primitive&) = delete;
    // Releases the vertex buffer, the batch and the state; the mesh goes once the draw side is done with it.
    void release();

    // On a full buffer: "exceeded max number." and the primitive is dropped.
    bool addLine(const agate::Vector3& from, const agate::Vector3& to, const ore::Color32& colour);
    bool addTriangle(const agate::Vector3& a, const agate::Vector3& b, const agate::Vector3& c,
                     const ore::Color32& colour);
    std::uint32_t getVertexCount() const { return _count * (_triangles ? 3u : 2u); }
    std::uint32_t getCount() const { return _count; }
    std::uint32_t getMaxCount() const { return _maxCount; }
    bool isTwoD() const { return _twoD; }
    // The queued vertices as the buffer holds them (little-endian, 16 bytes each).
    const std::uint8_t* getVertexData() const { return _vertices.data(); }
    // Null with nothing queued; else the mesh, its batch holding this frame's vertex count, and the count
    // starts again.
    cjasper::Mesh* flush();
    jasper::resource::Batch* getBatch() const { return _batch; }
    cjasper::Mesh* getMesh() const { return _mesh; }
    // The state of the mesh's one shape (blending, depth writes).
    jasper::resource::State* getState() const { return _state; }

private:
    Primitive() = default;
    ~Primitive() = default;
    bool report() const;
    void put(std::uint32_t vertex, const agate::Vector3& p, std::uint32_t colour);

    jasper::resource::VertexBuffer* _buffer = nullptr;
    jasper::resource::Batch* _batch = nullptr;
    jasper::resource::State* _state = nullptr;
    cjasper::Mesh* _mesh = nullptr;
    std::vector<std::uint8_t> _vertices;
    std::uint32_t _maxCount = 0;
    std::uint32_t _count = 0;
    bool _triangles = false;
    bool _twoD = false;
};

} // namespace zircon::debug
