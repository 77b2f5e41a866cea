// The sprite adapter: a frame's 2D quads written into one vertex buffer and grouped into batches by texture and blending.
#pragma once

#include <cstdint>

namespace jasper::resource {
class PrimitiveBatch;
class Shader;
class ShaderFormat;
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

namespace zirconMica {

// The shader pairs of the two vertex kinds. A material keeps the parameter
// layouts it was given first, so both pairs share one vertex and one pixel
// layout (the pixel layout binds texture slot 0, which the coloured pair does
// not read). A set without any of the four shaders stands for the framework's
// own, selected when a sprite is made (frameworkSpriteShaders); in a set given
// otherwise any may be null: nothing draws then.
struct SpriteShaders {
    jasper::resource::Shader* texturedVertex = nullptr;
    jasper::resource::Shader* texturedPixel = nullptr;
    jasper::resource::Shader* colouredVertex = nullptr;
    jasper::resource::Shader* colouredPixel = nullptr;
    jasper::resource::ShaderFormat* vertexFormat = nullptr;
    jasper::resource::ShaderFormat* pixelFormat = nullptr;
};

// The framework shader manager's 2D shaders for the sprite's vertex kinds: textured by the flag sets
// {4, 20} and {4, 53, 52}, coloured by {4} and {4}; an empty set without a shader manager.
SpriteShaders frameworkSpriteShaders();

class Sprite {
public:
    static constexpr std::uint32_t kTexturedQuadBytes = 144; // 6 vertices of 24 bytes
    static constexpr std::uint32_t kColouredQuadBytes = 96;  // 6 vertices of 16 bytes

    // Room for capacity quads and capacity batches; the scene graph must run.
    Sprite(std::uint32_t capacity, const SpriteShaders& shaders);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    void setTexture(jasper::resource::Texture* texture);
    void setBlend(std::uint32_t src, std::uint32_t dst);
    void setBlendOp(std::uint32_t op);

    // corners: x, y of top-left, top-right, bottom-left, bottom-right;
    // colours: four colours, each stored blue, green, red, alpha; uv: u0,
    // v0, u1, v1; matrix: null or 3 rows of 4; modulate: null or a colour
    // (blue, green, red, alpha). A quad that finds no room is dropped.
    void addTexturedQuad(const float corners[8], const std::uint8_t colours[16], const float uv[4],
                         const float* matrix, const std::uint8_t* modulate);
    void addColouredQuad(const float corners[8], const std::uint8_t colours[16], const float* matrix,
                         const std::uint8_t* modulate);
    void closeBatch();
    // After the closed batches were handed over.
    void resetFrame();

    // Each channel times by's channel / 255, floored, within 0 .. 255.
    static void modulateColour(std::uint8_t colour[4], const std::uint8_t by[4]);

    std::uint32_t getCapacity() const { return _capacity; }
    std::uint32_t getBatchCount() const { return _batchIndex; }
    std::uint32_t getWriteOffset() const { return _writeOffset; }
    jasper::scene::element::GeometryShape* getShape(std::uint32_t i) const;
    jasper::resource::PrimitiveBatch* getBatch(std::uint32_t i) const;
    // Start vertex and vertex count of closed batch i (the draw-side batch
    // takes them at the next sync point).
    std::uint32_t getBatchStart(std::uint32_t i) const;
    std::uint32_t getBatchVertices(std::uint32_t i) const;
    bool isBatchTextured(std::uint32_t i) const;
    jasper::resource::State* getBatchState(std::uint32_t i) const;
    // The bytes written this frame (the vertex buffer's staging copy).
    const std::uint8_t* getVertexData() const;
    jasper::resource::VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    // The framework mesh that holds the batches' shapes (2D shader set).
    zircon::cjasper::Mesh* getMesh() const { return _mesh; }

private:
    struct BlendTexture {
        jasper::resource::Texture* texture = nullptr;
        std::uint32_t blendSrc = 4, blendDst = 5, blendOp = 0;
    };
    struct BatchInfo {
        std::uint32_t start = 0, vertices = 0;
        bool textured = false;
    };
    std::uint8_t* reserve(std::uint32_t bytes);

    jasper::resource::VertexBuffer* _vertexBuffer = nullptr;
    jasper::resource::VertexDeclaration* _texturedDecl = nullptr;
    jasper::resource::VertexDeclaration* _colouredDecl = nullptr;
    SpriteShaders _shaders;
    zircon::cjasper::Mesh* _mesh = nullptr;
    std::uint32_t _writeOffset = 0;
    std::uint32_t _openQuads = 0;
    std::uint32_t _batchIndex = 0;
    std::uint32_t _capacity = 0;
    std::uint8_t _dirty = 0;
    bool _openTextured = false;
    jasper::resource::PrimitiveBatch** _batches = nullptr;
    jasper::scene::element::GeometryShape** _shapes = nullptr;
    jasper::resource::State** _states = nullptr;
    BatchInfo* _info = nullptr;
    BlendTexture _current;
    BlendTexture _next;
};

} // namespace zirconMica
