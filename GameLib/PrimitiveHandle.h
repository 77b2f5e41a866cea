// Immediate-mode geometry for game code: lines, triangles and quads in screen units, batched by render state, flushed into a scene.
#pragma once

#include <cstdint>
#include <vector>

#include "basalt/Color32.h"

namespace jasper::resource {
class PrimitiveBatch;
class State;
class Texture;
class VertexBuffer;
class VertexDeclaration;
} // namespace jasper::resource
namespace jasper::scene::element {
class GeometryShape;
}
namespace zircon::cjasper {
class Mesh;
}

namespace glb {

class SceneHandle;
class TextureHandle;
struct UserShader;

class PrimitiveHandle {
public:
    enum Type : std::uint32_t { kLines = 0, kTriangles = 1, kQuads = 2 };

    struct RenderState {
        jasper::resource::Texture* texture = nullptr;
        std::uint8_t alphaTestEnable = 0;
        std::uint8_t alphaTestRef = 254;
        std::uint8_t blendEnable = 0;
        std::uint32_t blendSrc = 4;
        std::uint32_t blendDst = 5;
        std::uint32_t blendOp = 0;
        bool operator==(const RenderState&) const = default;
    };

    // Room for count primitives and count batches between two flushes.
    // Screen-space primitives are in the pixels of their scene's viewport
    // and drawn with the framework's 2D shaders; world-space ones go through
    // the handle's matrix and the framework's 3D shaders. A user shader (not
    // owned) replaces either selection.
    PrimitiveHandle(std::uint32_t type, std::uint32_t count, bool textured, bool screenSpace,
                    const UserShader* userShader = nullptr);
    virtual ~PrimitiveHandle();
    PrimitiveHandle(const PrimitiveHandle&) = delete;
    PrimitiveHandle& operator=(const PrimitiveHandle&) = delete;

    // Textured handles only.
    void setTexture(const TextureHandle* texture);
    void setTextureObject(jasper::resource::Texture* texture);
    void setBlendEnable(bool on);
    void setBlendFunc(std::uint32_t src, std::uint32_t dst, std::uint32_t op);
    void setAlphaTest(bool on, std::uint8_t ref);

    // Line handles without texture only; dropped past the capacity.
    void putLine(const float p0[3], const float p1[3], ore::Color32 colour);
    // Quad handles only: p0 top-left, p1 top-right, p2 bottom-left, p3 bottom-right.
    void putQuad(const float p0[3], const float p1[3], const float p2[3], const float p3[3], ore::Color32 colour,
                 float left, float top, float right, float bottom);
    // Triangle handles only.
    void putTriangle(const float p0[3], const float p1[3], const float p2[3], ore::Color32 colour);

    // Closes the open batch, gives this frame's batches to the scene; returns 0.
    std::uint32_t flush(SceneHandle* scene);

    // At once on every batch's state, this frame and later.
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    void setStencilEnable(bool on);
    void setStencilFunc(std::uint32_t func);
    void setStencilFailOp(std::uint32_t op);
    void setStencilZFailOp(std::uint32_t op);
    void setStencilPassOp(std::uint32_t op);
    void setStencilRef(std::uint32_t ref);
    void setStencilMask(std::uint32_t mask);
    void setStencilWriteMask(std::uint32_t mask);

    std::uint32_t getCount() const { return _count; }
    std::uint32_t getWritten() const { return _written; }
    std::uint32_t getClosed() const { return _closed; }
    std::uint32_t getDropped() const { return _dropped; }
    std::uint32_t getVerticesPerPrimitive() const { return _perPrimitive; }
    std::uint32_t getVertexSize() const { return _textured ? 24u : 16u; }
    jasper::resource::State* getState(std::uint32_t i) const { return i < _states.size() ? _states[i] : nullptr; }
    jasper::scene::element::GeometryShape* getShape(std::uint32_t i) const
    {
        return i < _shapes.size() ? _shapes[i] : nullptr;
    }
    // The layout batch i was last closed with (it stays after the flush).
    std::uint32_t getBatchStart(std::uint32_t i) const;
    std::uint32_t getBatchVertices(std::uint32_t i) const;
    const std::uint8_t* getVertexData() const;
    float* getMatrix() { return _matrix; }
    // The framework mesh that holds the batches' shapes.
    zircon::cjasper::Mesh* getMesh() const { return _mesh; }

protected:
    // Room for one more primitive: closes the open batch on a state change;
    // null (the primitive dropped) when the handle is full.
    std::uint8_t* reservePrimitive();
    void putQuadVertices(const float p[4][3], ore::Color32 colour, float left, float top, float right, float bottom);
    void putVertex(std::uint8_t*& out, const float p[3], ore::Color32 colour, float u, float v) const;
    void closeBatch();
    void markDirty(const RenderState& next);

    RenderState _applied;
    RenderState _requested;
    std::uint8_t _textured;
    std::uint8_t _screenSpace;
    std::uint32_t _type;
    std::uint32_t _written = 0;
    std::uint32_t _closed = 0;
    std::uint32_t _open = 0;
    std::uint8_t _dirty = 0;
    std::uint32_t _dropped = 0;
    float _matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

private:
    std::uint32_t _count;
    std::uint32_t _perPrimitive;
    jasper::resource::VertexBuffer* _vertexBuffer = nullptr;
    jasper::resource::VertexDeclaration* _declaration = nullptr;
    zircon::cjasper::Mesh* _mesh = nullptr;
    std::vector<jasper::resource::PrimitiveBatch*> _batches;
    std::vector<jasper::scene::element::GeometryShape*> _shapes;
    std::vector<jasper::resource::State*> _states;
    std::vector<std::uint32_t> _starts;
    std::vector<std::uint32_t> _vertices;
};

// The quad form for 2D sprites and rectangles.
class SpriteHandle : public PrimitiveHandle {
public:
    SpriteHandle(bool textured, std::uint32_t count, const UserShader* userShader = nullptr)
        : PrimitiveHandle(kQuads, count, textured, true, userShader)
    {
    }
    void setUseMatrix(bool on) { _useMatrix = on ? 1 : 0; }
    // One quad; with use-matrix its corners go through the handle's matrix.
    void putRect(float x, float y, float width, float height, ore::Color32 colour, float left = 0.0f,
                 float top = 0.0f, float right = 1.0f, float bottom = 1.0f);

private:
    std::uint8_t _useMatrix = 0;
};

} // namespace glb
