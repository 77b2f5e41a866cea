// Test aid: 2D shader pairs in the sprite vertex formats that map 1280 x 1024 units onto the whole target.
#pragma once

#include <cstring>

#include "GameLib/UserShaderTable.h"
#include "anim2d/Sprite.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/scene/element/Material.h"

namespace glb_test {

inline const char* const kTexturedVertex = R"(
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; float2 uv : TEXCOORD0; };
VsOut main(float3 position : POSITION, float4 colour : COLOR0, float2 uv : TEXCOORD0)
{
    VsOut o;
    o.pos = float4(position.x / 640.0 - 1.0, 1.0 - position.y / 512.0, 0.0, 1.0);
    o.col = colour;
    o.uv = uv;
    return o;
}
)";
inline const char* const kTexturedPixel = R"(
sampler2D Diffuse;
float4 main(float4 col : COLOR0, float2 uv : TEXCOORD0) : COLOR { return tex2D(Diffuse, uv) * col; }
)";
inline const char* const kColouredVertex = R"(
struct VsOut { float4 pos : POSITION; float4 col : COLOR0; };
VsOut main(float3 position : POSITION, float4 colour : COLOR0)
{
    VsOut o;
    o.pos = float4(position.x / 640.0 - 1.0, 1.0 - position.y / 512.0, 0.0, 1.0);
    o.col = colour;
    return o;
}
)";
inline const char* const kColouredPixel = R"(
float4 main(float4 col : COLOR0) : COLOR { return col; }
)";

class NoParameters : public jasper::resource::FormatTemplate<NoParameters, 1> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*, void*) override {}
};
class DiffusePixel : public jasper::resource::FormatTemplate<DiffusePixel, 0> {
public:
    DiffusePixel()
    {
        setTextureNumber(1);
        addTexture("Diffuse", 0, 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material* material,
                       void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

// Made once the renderer runs; released by the destructor.
struct SpriteTestShaders {
    SpriteTestShaders()
    {
        jasper::resource::ResourceManager* r = jasper::resource::ResourceManager::getInstance();
        auto size = [](const char* s) { return std::uint32_t(std::strlen(s) + 1); };
        shaders.texturedVertex = r->createVertexShader("glbSpriteTex", kTexturedVertex, size(kTexturedVertex),
                                                       NoParameters::getInstance(), nullptr, 0);
        shaders.texturedPixel = r->createPixelShader("glbSpriteTex", kTexturedPixel, size(kTexturedPixel),
                                                     DiffusePixel::getInstance(), nullptr, 0);
        shaders.colouredVertex = r->createVertexShader("glbSpriteCol", kColouredVertex, size(kColouredVertex),
                                                       NoParameters::getInstance(), nullptr, 0);
        shaders.colouredPixel = r->createPixelShader("glbSpriteCol", kColouredPixel, size(kColouredPixel),
                                                     DiffusePixel::getInstance(), nullptr, 0);
        shaders.vertexFormat = NoParameters::getInstance();
        shaders.pixelFormat = DiffusePixel::getInstance();
    }
    ~SpriteTestShaders()
    {
        for (auto* s : {shaders.texturedVertex, shaders.texturedPixel, shaders.colouredVertex, shaders.colouredPixel})
            if (s != nullptr)
                s->release();
    }
    SpriteTestShaders(const SpriteTestShaders&) = delete;
    SpriteTestShaders& operator=(const SpriteTestShaders&) = delete;
    zirconMica::SpriteShaders shaders;
};

// A user-shader entry holding the coloured pair under the name given, for a table to take.
inline glb::UserShader* colouredUserShader(const char* name)
{
    auto* entry = new glb::UserShader;
    entry->vertex = new jasper::resource::ShaderLoder;
    entry->pixel = new jasper::resource::ShaderLoder;
    auto length = [](const char* s) { return std::uint32_t(std::strlen(s) + 1); };
    entry->vertex->createFromSource(kColouredVertex, length(kColouredVertex), name, NoParameters::getInstance(),
                                    nullptr, {});
    entry->pixel->createFromSource(kColouredPixel, length(kColouredPixel), name, DiffusePixel::getInstance(), nullptr,
                                   {});
    return entry;
}

} // namespace glb_test
