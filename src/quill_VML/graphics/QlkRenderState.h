// What the library's primitives draw with: render state, material, custom renderer and the graphics context.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/common/QlkBase.h"

namespace quill {

struct QlkPrimitiveInfo;
struct QlkMeshRecord;
class PrimitiveRegister;

class QlkMaterial : public QlkBase {
public:
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float specular[4] = {0, 0, 0, 1.0f};
    float emissive[4] = {0, 0, 0, 1.0f};
    float power = 0.0f;
};

// A host's renderer that takes primitives over from the register.
class QlkCustomRenderer {
public:
    virtual ~QlkCustomRenderer() = default;
    virtual void apply() {}
    virtual void restore() {}
    virtual bool beginPrimitive(bool is2D) = 0;
    virtual bool beginBillboard(QlkPrimitiveInfo& info) = 0;
    virtual QlkMeshRecord* endPrimitive(QlkPrimitiveInfo& info, std::uint32_t layer, std::uint32_t variantBit,
                                        const float* matrix3x4) = 0;
    virtual QlkMeshRecord* endBillboard(QlkPrimitiveInfo& info, std::uint32_t layer, std::uint32_t variantBit,
                                        const float* matrix3x4) = 0;
};

// An animated texture: frames of texture handles, one selected from a source.
class QlkAnimatedTexture {
public:
    virtual ~QlkAnimatedTexture() = default;
    virtual void select(const void* source, int arg) { (void)source, (void)arg; }
    std::vector<std::uint32_t> frames;
};

struct QlkTextureSource {
    std::uint32_t kind = 0;
    std::int32_t id = -1;
};

// Id to texture handle: arrays of capacity n and links[n + b], links[n + key mod b] opening a bucket.
class QlkTextureTable {
public:
    QlkTextureTable(std::uint32_t capacity, std::uint32_t buckets);
    bool add(std::uint32_t key, std::uint32_t value);
    std::uint32_t lookup(std::uint32_t key) const;

private:
    std::uint32_t _n, _b, _used = 0;
    std::vector<std::uint32_t> _keys, _values, _links;
};

// The per-frame drawing state that render states write and primitives read.
struct QlkGraphicsContext {
    std::uint32_t textureHandles[3] = {};
    float stageValue[3] = {}, stageParam[3] = {};
    std::uint8_t stageUsed[3] = {};
    std::uint8_t depthTest = 1, depthWrite = 1, alphaTest = 0;
    std::uint32_t cullMode = 2;
    std::uint32_t blendMode = 3;
    std::uint32_t stateWord = 0;  // bits 2 to 4 the blend mode, bit 1 blending on
    std::uint8_t blending = 1;
    QlkCustomRenderer* customRenderer = nullptr;
    QlkTextureTable* textures = nullptr;
    PrimitiveRegister* primitives = nullptr;
    std::uint32_t layer = 0;
    std::uint32_t shaderVariant = 0;  // the current layer target's variant bits
    bool layerWantsBounds = false;
    struct Stencil {
        std::uint8_t enable = 0;
        std::uint32_t function = 0, reference = 0, readMask = 0xFF, writeMask = 0xFF, pass = 0, fail = 0, depthFail = 0;
    } stencil;
    std::uint8_t extraSwitch = 0;
    std::uint32_t extraValues[4] = {};
    std::uint8_t colourMask[4] = {1, 1, 1, 1};
    std::uint8_t overrideFlag = 0;
    float overrideValue = 0.0f;
    std::uint32_t counter = 0, counterCopy = 0;
    // Draw list: meshes of this frame and, per layer, the entry numbers.
    std::vector<QlkMeshRecord*> drawList;
    std::vector<std::vector<std::uint16_t>> layerLists;
    void addToDrawList(QlkMeshRecord* mesh, std::uint32_t layer);
};

// The material state of one mesh as the register fills it.
struct QlkMaterialState {
    std::uint32_t cullMode = 2;
    QlkGraphicsContext::Stencil stencil;
    std::uint8_t extraSwitch = 0;
    std::uint32_t extraValues[4] = {};
    std::uint8_t colourMask[4] = {1, 1, 1, 1};
    std::uint8_t alphaBlend = 0, alphaTest = 0, depthTest = 0, depthWrite = 0;
    std::uint32_t blendSrc = 1, blendDst = 0, blendOp = 0;
    bool hasOverride = false;
    float overrideParam[4] = {};
    std::uint8_t shading = 0;
    std::uint32_t texture = 0;
    std::uint32_t vertexShader = 0, pixelShader = 0;
};
// Copies the context's state into a mesh's material (the register does this for every mesh).
void applyContextToMaterial(QlkGraphicsContext& context, QlkMaterialState& state);
QlkGraphicsContext* graphicsContext();

class QlkRenderStateP0 : public QlkBase {
public:
    ~QlkRenderStateP0() override { customRenderer = nullptr; }
    void setTexture(int stage, QlkAnimatedTexture* texture, float value, float param);
    void setTextureSource(int stage, const QlkTextureSource* source);
    void setBlendMode(std::uint32_t mode) { blendMode = mode; }
    void setDepthWrite(bool on) { setBit(0, on); }
    void setDepthTest(bool on) { setBit(1, on); }
    void setSwitch2(bool on) { setBit(2, on); }
    void setSwitch3(bool on) { setBit(3, on); }
    void setMaterial(const QlkMaterial& m) { material = m; }
    void setCustomRenderer(QlkCustomRenderer* r) { customRenderer = r; }
    virtual void apply() = 0;
    virtual void restore() {}

    QlkCustomRenderer* customRenderer = nullptr;
    std::uint32_t blendMode = 3;  // 1 no blending
    std::uint32_t word4 = 4, word3 = 3;
    std::uint32_t switches = 7;  // bit 0 depth write, bit 1 depth test
    QlkAnimatedTexture* textures[3] = {};
    const QlkTextureSource* sources[3] = {};
    float stageValue[3] = {};
    float stageParam[3] = {};
    QlkMaterial material;
    std::uint32_t cullMode = 2;

private:
    void setBit(int bit, bool on) { switches = on ? (switches | (1u << bit)) : (switches & ~(1u << bit)); }
};

class QlkRenderState : public QlkRenderStateP0 {
public:
    void apply() override;
    void restore() override;
};

} // namespace quill
