// Debug text: a font texture painted from the built-in bitmap font and a batch of textured quads filled by print.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/ShaderLoder.h"

namespace jasper::resource {
class VertexBuffer;
class IndexBuffer;
class IndexedBatch;
class VertexDeclaration;
class Texture;
class State;
} // namespace jasper::resource

namespace jasper::scene::element {
class Mesh;
class GeometryShape;
} // namespace jasper::scene::element

namespace jasper::option {

// Vertex format of the debug font: "ScreenSize", the half screen size.
class DFVSFormat : public resource::FormatTemplate<DFVSFormat, 1> {
public:
    DFVSFormat();
    void setParameters(scene::element::Mesh* owner, std::uint32_t ownerData, scene::element::Material* material,
                       void* userArg) override;
};

// Pixel format of the debug font: the sampler "fontTexture".
class DFPSFormat : public resource::FormatTemplate<DFPSFormat, 0> {
public:
    DFPSFormat();
    void setParameters(scene::element::Mesh* owner, std::uint32_t ownerData, scene::element::Material* material,
                       void* userArg) override;
};

class DebugFont {
public:
    static constexpr std::uint32_t kTextureWidth = 480;
    static constexpr std::uint32_t kTextureHeight = 92;
    static constexpr std::uint32_t kCellWidth = 15;
    static constexpr std::uint32_t kCellHeight = 23;
    static constexpr std::uint32_t kVertexSize = 20;

    // x, y in pixels, u, v, colour bytes red, green, blue, alpha.
    struct Vertex {
        float x, y, u, v;
        std::uint8_t colour[4];
    };
    static_assert(sizeof(Vertex) == kVertexSize);

    explicit DebugFont(std::uint32_t maxChars);
    DebugFont(std::uint32_t maxChars, std::uint32_t quadWidth, std::uint32_t quadHeight);
    DebugFont(std::uint32_t maxChars, std::uint32_t quadWidth, std::uint32_t quadHeight, std::uint32_t advance,
              std::uint32_t lineHeight);
    DebugFont(const DebugFont&) = delete;
    DebugFont& operator=(const DebugFont&) = delete;
    ~DebugFont();

    // Adds text to the open batch; colour factors scale the built-in gradient.
    void print(float x, float y, float scaleX, float scaleY, const char* text, float red, float green, float blue);
    void print(float x, float y, const char* text, float red, float green, float blue);
    // Closes the open batch: null when it holds no character, else the mesh
    // to draw, its batch set to the text's triangles. The counts restart.
    scene::element::Mesh* flush();

    std::uint32_t getCharNumber() const { return _charNum; }
    std::uint32_t getVertexNumber() const { return _vertexNum; }
    std::uint32_t getMaxChars() const { return _charMax; }
    resource::VertexBuffer* getVertexBuffer() const { return _vertexBuffer; }
    // The batch also holds the index buffer and the declaration.
    resource::IndexedBatch* getBatch() const { return _batch; }
    resource::Texture* getTexture() const { return _texture; }
    resource::State* getState() const { return _state; }
    scene::element::Mesh* getMesh() const { return _mesh; }
    resource::Shader* getVertexShader() const { return _vertexShader.getShader(); }
    resource::Shader* getPixelShader() const { return _pixelShader.getShader(); }
    const Vertex* getQuadTemplate() const { return _template; }

    // Paints the font into an 8-bit alpha image of 480 x 92 pixels.
    static void paintFont(std::uint8_t* pixels, std::int32_t pitch);

private:
    void initialize(std::uint32_t maxChars, std::uint32_t quadWidth, std::uint32_t quadHeight, std::uint32_t advance,
                    std::uint32_t lineHeight);
    void createTexture();

    resource::VertexBuffer* _vertexBuffer = nullptr;
    std::uint32_t _vertexBufferSize = 0;
    std::uint32_t _charMax = 0;
    std::uint32_t _glyphWidth = kCellWidth, _glyphHeight = kCellHeight;
    resource::IndexBuffer* _indexBuffer = nullptr;
    resource::VertexDeclaration* _declaration = nullptr;
    scene::element::Mesh* _mesh = nullptr;
    resource::IndexedBatch* _batch = nullptr;
    resource::State* _state = nullptr;
    resource::ShaderLoder _vertexShader;
    resource::ShaderLoder _pixelShader;
    resource::Texture* _texture = nullptr;
    std::uint32_t _charNum = 0, _vertexNum = 0;
    Vertex* _template = nullptr;
    std::uint32_t _advance = 10, _lineHeight = 18;
};

} // namespace jasper::option
