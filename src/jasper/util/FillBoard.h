// Screen-aligned textured quads: full-screen copies and post-effect passes, each quad with its own pixel shader.
#pragma once

#include <cstdint>
#include <map>

#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/sync/SyncValue.h"
#include "math/Vector4.h"

namespace jasper::resource {
class Shader;
class State;
class Texture;
} // namespace jasper::resource

namespace jasper::scene::element {
class Mesh;
}

namespace jasper::util {

// Vertex format of the fill board: "HalfTexel". The value travels as the
// material's 32-bit user value, so boards register their value for a handle.
class VSFormat : public resource::FormatTemplate<VSFormat, 1> {
public:
    using HalfTexelValue = sync::SyncValueTemplate<agate::Vector4>;
    VSFormat();
    void setParameters(scene::element::Mesh* owner, std::uint32_t ownerData, scene::element::Material* material,
                       void* userArg) override;
    std::uint32_t registerValue(HalfTexelValue* value);
    void unregisterValue(std::uint32_t handle);

private:
    std::map<std::uint32_t, HalfTexelValue*> _values;
    std::uint32_t _nextHandle = 1;
};

class FillBoard {
public:
    class InitParam {
    public:
        struct Entry {
            resource::Shader* shader = nullptr;
            float tu0 = 0, tv0 = 0, tu1 = 1, tv1 = 1;
            float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
            std::uint32_t targetWidth = 0, targetHeight = 0;
        };
        InitParam() = default;
        void setCount(std::uint32_t n) { _count = n; }
        std::uint32_t getCount() const { return _count; }
        void setShader(std::uint32_t index, resource::Shader* shader) { _entries[index].shader = shader; }
        void setTextureRect(std::uint32_t index, float tu0, float tv0, float tu1, float tv1);
        void setScreenRect(std::uint32_t index, float x0, float y0, float x1, float y1);
        void setTargetSize(std::uint32_t index, std::uint32_t width, std::uint32_t height);
        // Reading an index that is not there creates it with the defaults.
        Entry& entry(std::uint32_t index) { return _entries[index]; }

    private:
        std::map<std::uint32_t, Entry> _entries;
        std::uint32_t _count = 1;
    };

    explicit FillBoard(InitParam& param);
    FillBoard(const FillBoard&) = delete;
    FillBoard& operator=(const FillBoard&) = delete;
    ~FillBoard();

    void setScreenSize(std::uint32_t width, std::uint32_t height);
    std::uint32_t getScreenWidth() const { return _screenWidth; }
    std::uint32_t getScreenHeight() const { return _screenHeight; }
    void setTexelOffset(float x, float y);
    void setTexture(std::uint32_t i, resource::Texture* texture);
    void setTextureUncounted(std::uint32_t i, resource::Texture* texture);
    void setPixelShader(std::uint32_t i, resource::Shader* shader);
    // Draw side: quad i.
    void draw(std::uint32_t i);

    scene::element::Mesh* getMesh() const { return _mesh; }
    resource::State* getState() const { return _state; }
    const agate::Vector4& getHalfTexel() const { return *_halfTexel->get(); }
    std::uint32_t getCount() const { return _count; }

    // The clip-space corners and texture coordinates of an entry's quad (x, y, u, v per vertex).
    static void quadVertices(const InitParam::Entry& entry, float out[16]);

private:
    scene::element::Mesh* _mesh = nullptr;
    resource::State* _state = nullptr;
    resource::ShaderLoder _vertexShader;
    VSFormat::HalfTexelValue* _halfTexel;
    std::uint32_t _screenWidth = 0, _screenHeight = 0;
    std::uint32_t _count = 0;
    std::uint32_t _handle = 0;
};

} // namespace jasper::util
