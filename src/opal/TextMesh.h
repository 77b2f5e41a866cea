// Carries one text object's vertices to the renderer: one batch per glyph texture.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jasper::resource {
class PrimitiveBatch;
}
namespace jasper::scene::element {
class GeometryShape;
class Mesh;
} // namespace jasper::scene::element

namespace opal {

class FontObject;
class DebugLiner;
struct TextVertex;
struct VertexPool;

struct TextMeshEntry {
    // What the scene draws: one shape binding the batch to the text material
    // and shaders. Null when no renderer runs (the layout still measures).
    jasper::scene::element::Mesh* drawable = nullptr;
    jasper::resource::PrimitiveBatch* batch = nullptr;
    jasper::scene::element::GeometryShape* shape = nullptr;
    std::uint32_t textureKey = 0;
    VertexPool* pool = nullptr;
    std::uint32_t vertices = 0; // this frame
    std::uint32_t glyphs = 0;   // this frame
    std::uint32_t capacity = 0; // glyph slots of the texture
    // The batch: triangle list over the pool's vertices.
    std::uint32_t primitiveType = 0;
    std::uint32_t startVertex = 0;
    std::uint32_t vertexNumber = 0;
};

class TextMesh {
public:
    TextMesh();
    virtual ~TextMesh();

    static TextVertex* getVertexPool(TextMesh* mesh, std::uint32_t textureKey, std::uint32_t glyphs);
    static void commit(TextMesh* mesh);
    static std::uint32_t getMeshCount(const TextMesh* mesh);
    // The entry when it holds vertices this frame, else null.
    static const TextMeshEntry* getMesh(const TextMesh* mesh, std::uint32_t index);
    static DebugLiner* getDebugMesh(TextMesh* mesh);
    static void clearDebugLines(TextMesh* mesh);
    static void resetCounts(FontObject* object);
    // Gives every entry's drawable and batch back and empties both tables.
    static void releaseEntries(TextMesh* mesh);

    float* bounds() { return bounds_.get(); } // min x, max x, min y, max y

    std::unordered_map<std::uint32_t, TextMeshEntry*> _mapMeshes;
    std::vector<TextMeshEntry> _vecMeshes;
    std::unique_ptr<DebugLiner> _debugLiner;

private:
    std::unique_ptr<float[]> bounds_;
};

} // namespace opal
