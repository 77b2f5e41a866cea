// Knows the glyph textures of the open fonts; gives every text object one vertex pool per texture.
#pragma once

#include <cstdint>
#include <vector>

#include "jasper/resource/ShaderLoder.h"

namespace jasper::resource {
class Texture;
class VertexDeclaration;
} // namespace jasper::resource

namespace opal {

class FontObject;
class TextMesh;
struct TextMeshEntry;
struct VertexPool;

class FontTextMeshCreator {
public:
    struct TextureEntry {
        jasper::resource::Texture* texture = nullptr;
        std::uint32_t key = 0;   // the texture key of glyph records, never 0
        std::uint32_t slots = 0; // glyph slots of a vertex pool
    };
    static constexpr std::uint32_t kVertexSize = 20;

    // Compiles the two text shaders and builds the vertex declaration when a
    // renderer runs; without one, pools and meshes are made for layout only.
    FontTextMeshCreator();
    virtual ~FontTextMeshCreator();
    FontTextMeshCreator(const FontTextMeshCreator&) = delete;
    FontTextMeshCreator& operator=(const FontTextMeshCreator&) = delete;

    bool addTexture(jasper::resource::Texture* texture, std::uint32_t capacity);
    bool removeTexture(jasper::resource::Texture* texture);
    // 0 for an unknown texture.
    std::uint32_t keyOf(const jasper::resource::Texture* texture) const;
    const std::vector<TextureEntry>& textures() const { return table_; }

    bool buildVertexBuffers(FontObject* object);
    void releaseVertexBuffers(FontObject* object);
    TextMesh* createTextMesh(FontObject* object);
    void releaseTextMesh(FontObject* object, TextMesh* mesh);
    void buildTextMesh(FontObject* object, TextMesh* mesh);
    // The debug line drawers' shared resources, made and released with the text ones.
    jasper::resource::Shader* lineVertexShader() const { return lineVertexShader_.getShader(); }
    jasper::resource::Shader* linePixelShader() const { return linePixelShader_.getShader(); }
    jasper::resource::VertexDeclaration* lineDeclaration() const { return lineDeclaration_; }
    jasper::resource::Shader* vertexShader() const { return vertexShader_.getShader(); }
    jasper::resource::Shader* pixelShader() const { return pixelShader_.getShader(); }

private:
    void makeDrawable(TextMeshEntry& entry, jasper::resource::Texture* texture, VertexPool& pool);

    std::vector<TextureEntry> table_;
    jasper::resource::VertexDeclaration* declaration_ = nullptr;
    jasper::resource::ShaderLoder vertexShader_;
    jasper::resource::ShaderLoder lineVertexShader_;
    jasper::resource::ShaderLoder linePixelShader_;
    jasper::resource::VertexDeclaration* lineDeclaration_ = nullptr; // position (2 floats), colour (3 floats)
    jasper::resource::ShaderLoder pixelShader_;
    std::uint32_t nextKey_ = 1;
};

} // namespace opal
