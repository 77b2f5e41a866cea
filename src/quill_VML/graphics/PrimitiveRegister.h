// The per-frame store behind the dynamic primitives: one vertex buffer and pools of 2D, 3D and billboard meshes.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/graphics/QlkRenderState.h"

namespace quill {

struct QlkGraphicsContext;

enum QlkVertexDecl : std::uint32_t { kVertexDecl_PC = 0, kVertexDecl_PCT = 1, kVertexDecl_PNTC = 3 };
enum QlkShaderKind : std::uint32_t { kShaderPC = 0, kShaderPC_2D = 8 };
// Vertex size by declaration (2 is not a layout of its own).
std::uint32_t vertexStride(std::uint32_t decl);

struct QlkPrimitiveInfo {
    std::uint32_t flags = 0;  // 2: screen coordinates; 0x20000: billboard request
    std::uint32_t numVertex = 0;
    std::uint32_t primitiveType = 3;  // 1 lines, 2 line strip, 3 triangles, 4 triangle strip
    std::uint8_t* vertices = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t billboard[4] = {};
    struct {
        std::uint32_t decl = 4;
        std::uint32_t shader = 11;
    } state;
    std::uint32_t textures[3] = {};
    std::uint8_t useBillboard = 0;
    class QlkCustomRenderer* customRenderer = nullptr;
    std::uint8_t pending = 0;
    float unused[6] = {};
    const float* matrix = nullptr;  // 4 x 4, translation in elements 12 to 14
    std::uint8_t flag1 = 1, flag2 = 1;
    std::uint32_t word3 = 3;
    std::uint8_t color[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::uint32_t currentIndex = 0;
    std::uint8_t colorSet = 0;
};

// One particle of a billboard as the host writes it; a clone's position is relative to its group's leader.
struct QlkParticle {
    float position[3] = {};
    float width = 0, height = 0;
    float uv[4] = {0, 0, 1, 1};  // left, top, right, bottom
    std::uint32_t color = 0xFFFFFFFFu;  // red, green, blue, alpha in memory order
};

// One prebuilt mesh of a pool as the register fills it; a scene adapter draws it.
struct QlkMeshRecord {
    std::uint32_t primitiveType = 3, firstVertex = 0, vertexCount = 0, decl = 0;
    QlkMaterialState material;
    float world[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};  // 3 x 4, rows of the scene graph
    float boxCentre[3] = {}, boxExtent[3] = {}, sphereCentre[3] = {}, radius = 0;
    bool is2D = false;
    // Billboards: particle format (14, or 15 for declaration 3), the two counts (particles drawn,
    // clones per leader), the matrix flag, and the particles the host wrote.
    std::uint32_t particleFormat = 0, counts[2] = {};
    bool worldMatrixSet = false;
    std::vector<QlkParticle> particles;
    // Particle i as drawn: a clone at its leader's position plus its own, with its leader's size.
    bool particle(std::uint32_t i, float position[3], float* width, float* height) const;
};

class PrimitiveRegister {
public:
    static constexpr int kShaderPairs = 44;  // 4 groups of 11
    struct ShaderPair {
        std::uint32_t vertexShader = 0, pixelShader = 0;
    };

    PrimitiveRegister(std::uint32_t bufferSize, std::uint32_t max2D, std::uint32_t max3D, std::uint32_t maxBillBoard);

    bool beginPrimitive(QlkPrimitiveInfo& info);
    bool beginBillboard(QlkPrimitiveInfo& info);
    QlkMeshRecord* endPrimitive(QlkPrimitiveInfo& info, std::uint32_t layer, std::uint32_t variant, const float* m34);
    QlkMeshRecord* endBillboard(QlkPrimitiveInfo& info, std::uint32_t layer, std::uint32_t variant, const float* m34);
    // The start of a frame: every pool and the buffer are free again.
    void resetFrame();

    const std::vector<std::uint8_t>& vertexData() const { return _vertexBuffer; }
    std::uint32_t vertexOffset() const { return _vertexOffset; }
    ShaderPair shaders[kShaderPairs];
    struct Last {
        std::uint32_t index = 0, vertexCount = 0, flags = 0, layer = 0, primitiveType = 0, texture = 0;
    } lastPrimitive;
    // The particles of the billboard that begin handed out as number info.billboard[3]; null for none.
    std::vector<QlkParticle>* billboardParticles(const QlkPrimitiveInfo& info);

private:
    bool setShaders(QlkMeshRecord& mesh, QlkGraphicsContext& g, std::uint32_t decl, std::uint32_t variant, bool is2D);
    void bounds(QlkMeshRecord& mesh, const QlkPrimitiveInfo& info, bool compute) const;
    std::vector<std::uint8_t> _vertexBuffer;
    std::uint32_t _vertexBufferSize, _vertexOffset = 0;
    std::uint32_t _max2DPrimitive, _draw2DNumber = 0, _max3DPrimitive, _draw3DNumber = 0;
    std::uint32_t _maxBillBoard, _drawBillBoardNumber = 0;
    std::vector<QlkMeshRecord> _pool2D, _pool3D, _poolBillBoard;
    std::vector<std::uint8_t> _matrixSet;
};

// The context's wrappers: matrix conversion, the current layer target, the draw list.
bool contextBeginPrimitive(QlkPrimitiveInfo& info);
bool contextBeginBillboard(QlkPrimitiveInfo& info);
QlkMeshRecord* contextEndPrimitive(QlkPrimitiveInfo& info);
QlkMeshRecord* contextEndBillboard(QlkPrimitiveInfo& info);

} // namespace quill
