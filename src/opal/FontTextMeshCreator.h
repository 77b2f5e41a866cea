// Knows the glyph textures of the open fonts; gives every text object one vertex pool per texture.
#pragma once

#include <cstdint>
#include <vector>

namespace jasper::resource {
class Texture;
}

namespace opal {

class FontObject;
class TextMesh;

class FontTextMeshCreator {
public:
    struct TextureEntry {
        jasper::resource::Texture* texture = nullptr;
        std::uint32_t key = 0;   // the texture key of glyph records, never 0
        std::uint32_t slots = 0; // glyph slots of a vertex pool
    };
    static constexpr std::uint32_t kVertexSize = 20;

    FontTextMeshCreator() = default;
    virtual ~FontTextMeshCreator() = default;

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

private:
    std::vector<TextureEntry> table_;
    std::uint32_t nextKey_ = 1;
};

} // namespace opal
