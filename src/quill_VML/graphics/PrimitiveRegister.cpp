// Reserving vertex storage and billboards, and turning finished primitives into the meshes of a frame.
#include "quill_VML/graphics/PrimitiveRegister.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basalt/CheckReport.h"

namespace quill {

namespace {
// Carries primitives and billboards from reservation to filled mesh records on the draw list.
// Begin hands out vertex storage or a billboard slot, the caller fills it, and end completes a
// record from a pool of fixed size. The QlkPrimitiveInfo holds the reserved position in between,
// so the same one goes to both calls. The context functions choose between the register and a
// custom renderer set in the info. resetFrame rewinds the counters without clearing the pools, so
// what was handed out before it gets overwritten by later primitives.
constexpr const char* kSource = "src/quill_VML/graphics/PrimitiveRegister";
// Bytes per vertex, indexed by declaration. vertexStride gives 0 past the table, which
// beginPrimitive refuses and bounds leaves unmeasured.
constexpr std::uint32_t kStrides[] = {16, 24, 24, 36, 36};
} // namespace

std::uint32_t vertexStride(std::uint32_t decl) { return decl < 5 ? kStrides[decl] : 0; }

// The buffer and pools get their full size here and the methods below do not grow them, so
// pointers already handed out stay valid as more is reserved.
PrimitiveRegister::PrimitiveRegister(std::uint32_t bufferSize, std::uint32_t max2D, std::uint32_t max3D,
                                     std::uint32_t maxBillBoard)
    : _vertexBuffer(bufferSize), _vertexBufferSize(bufferSize), _max2DPrimitive(max2D), _max3DPrimitive(max3D),
      _maxBillBoard(maxBillBoard), _pool2D(max2D), _pool3D(max3D), _poolBillBoard(maxBillBoard), _matrixSet(maxBillBoard)
{
}

void PrimitiveRegister::resetFrame() { _vertexOffset = _draw2DNumber = _draw3DNumber = _drawBillBoardNumber = 0; }

bool PrimitiveRegister::beginPrimitive(QlkPrimitiveInfo& info)
{
    std::uint32_t stride = vertexStride(info.state.decl);
    if (!stride)
        return false;
    // 64 bits are needed: 24 bytes times 200,000,000 vertices is 4,800,000,000, which would wrap
    // in 32 bits and could pass the size check.
    std::uint64_t size = std::uint64_t(stride) * info.numVertex;
    // The start is rounded up to a whole number of strides because firstVertex counts vertices,
    // not bytes. At offset 40 with stride 24, first is 63 / 24 = 2 and the primitive starts at
    // byte 48; three vertices then move the offset to 120.
    std::uint64_t first = (std::uint64_t(_vertexOffset) + stride - 1) / stride;
    std::uint64_t offset = first * stride;
    if (offset + size > _vertexBufferSize) {
        ore::logCheckWarning("vellum", "頂点バッファの最大サイズを超えました", "_vertexOffset + size <= _vertexBufferSize",
                             kSource, __LINE__);
        return false;
    }
    bool is2D = info.flags & 2;
    // A custom renderer replaces the mesh limit check, but the vertices still come from this
    // buffer. The mesh counters are only compared here and move in endPrimitive, so a primitive
    // begun and never ended costs vertex space but no mesh. A refusal returns before the offset
    // moves.
    if (info.customRenderer) {
        if (!info.customRenderer->beginPrimitive(is2D))
            return false;
    } else if (is2D && _draw2DNumber >= _max2DPrimitive) {
        ore::logCheckWarning("vellum", "登録可能メッシュの上限を超えました", "_draw2DNumber < _max2DPrimitive", kSource,
                             __LINE__);
        return false;
    } else if (!is2D && _draw3DNumber >= _max3DPrimitive) {
        ore::logCheckWarning("vellum", "登録可能メッシュの上限を超えました", "_draw3DNumber < _max3DPrimitive", kSource,
                             __LINE__);
        return false;
    }
    info.vertices = _vertexBuffer.data() + offset;
    info.firstVertex = static_cast<std::uint32_t>(first);
    // The reservation is the primitive's whole share of the buffer: end does not
    // advance the offset a second time.
    _vertexOffset = static_cast<std::uint32_t>(offset + size);
    return true;
}

bool PrimitiveRegister::beginBillboard(QlkPrimitiveInfo& info)
{
    if (info.customRenderer)
        return info.customRenderer->beginBillboard(info);
    if (_drawBillBoardNumber + 1 > _maxBillBoard) {
        ore::logCheckWarning("vellum",
                             "\n事前に確保しているパーティクルの数をオーバーしました\n初期化パラメータのregistParticleMaxを変更して下さい",
                             "_drawBillBoardNumber + 1 < _maxBillBoard", kSource, __LINE__);
        return false;
    }
    // Unlike a primitive's mesh, the slot is taken at begin. The first call of a frame gets n = 0
    // and sets billboard to {1, 0, 0, 0}; element 3 is how endBillboard and billboardParticles
    // find the slot again.
    std::uint32_t n = _drawBillBoardNumber++;
    _poolBillBoard[n].counts[0] = _poolBillBoard[n].counts[1] = 0;
    _poolBillBoard[n].particles.clear();
    info.billboard[0] = n + 1, info.billboard[1] = 0, info.billboard[2] = 0, info.billboard[3] = n;
    return true;
}

bool PrimitiveRegister::setShaders(QlkMeshRecord& mesh, QlkGraphicsContext& g, std::uint32_t decl,
                                   std::uint32_t variant, bool is2D)
{
    // The variant's bit of value 2 counts only while shading is 0, so the material has to be
    // filled in before this call. With variant 3, shading 0, declaration 1, 2D and no override, s
    // is 1, group 3 and entry 9, giving pair 3 * 11 + 9 = 42.
    std::uint32_t s = ((variant & 2) && mesh.material.shading == 0) ? 1 : 0;
    std::uint32_t group = 2 * (variant & 1) + s;
    std::uint32_t entry = g.overrideFlag ? decl + 4 : (is2D ? decl + 8 : decl);
    // Each group holds 11 pairs; an entry past them (a 2D primitive of declaration 3)
    // would take another group's pair, or one past the table.
    if (entry >= 11 || group * 11 + entry >= kShaderPairs) {
        ore::logFailedCheck("vellum", "illegal shader kind", "entry < 11", kSource, __LINE__);
        // Zeroed so that a record reused from the pool does not keep shaders set earlier.
        mesh.material.vertexShader = mesh.material.pixelShader = 0;
        return false;
    }
    const ShaderPair& pair = shaders[group * 11 + entry];
    mesh.material.vertexShader = pair.vertexShader, mesh.material.pixelShader = pair.pixelShader;
    return true;
}

void PrimitiveRegister::bounds(QlkMeshRecord& mesh, const QlkPrimitiveInfo& info, bool compute) const
{
    // The record may hold the box of an earlier use; a mesh that is not measured ends with zeros.
    std::memset(mesh.boxCentre, 0, sizeof mesh.boxCentre), std::memset(mesh.boxExtent, 0, sizeof mesh.boxExtent);
    std::memset(mesh.sphereCentre, 0, sizeof mesh.sphereCentre);
    mesh.radius = 0;
    std::uint32_t stride = vertexStride(info.state.decl);
    if (!compute || !info.vertices || !stride || info.numVertex == 0)
        return;
    float lo[3], hi[3];
    for (std::uint32_t v = 0; v < info.numVertex; ++v) {
        float p[3];
        // The position is read as the first three floats of a vertex, whatever the declaration.
        std::memcpy(p, info.vertices + std::size_t(v) * stride, sizeof p);
        for (int k = 0; k < 3; ++k) {
            lo[k] = v ? std::fmin(lo[k], p[k]) : p[k];
            hi[k] = v ? std::fmax(hi[k], p[k]) : p[k];
        }
    }
    float r2 = 0;
    for (int k = 0; k < 3; ++k) {
        // The extent is the full side: 1 to 5 gives extent 4 and centre 3. The radius reaches from
        // the centre to a corner, so sides 2, 4 and 4 give sqrt(1 + 4 + 4) = 3.
        mesh.boxExtent[k] = hi[k] - lo[k];
        mesh.boxCentre[k] = mesh.sphereCentre[k] = lo[k] + mesh.boxExtent[k] / 2;
        r2 += (hi[k] - mesh.boxCentre[k]) * (hi[k] - mesh.boxCentre[k]);
    }
    mesh.radius = std::sqrt(r2);
}

QlkMeshRecord* PrimitiveRegister::endPrimitive(QlkPrimitiveInfo& info, std::uint32_t layer, std::uint32_t variant,
                                               const float* m34)
{
    QlkGraphicsContext* g = graphicsContext();
    bool is2D = info.flags & 2;
    std::uint32_t& used = is2D ? _draw2DNumber : _draw3DNumber;
    std::vector<QlkMeshRecord>& pool = is2D ? _pool2D : _pool3D;
    // The limit is tested again because several primitives can be begun, each passing the check in
    // beginPrimitive, before one is ended.
    if (!g || used >= pool.size())
        return nullptr;
    std::uint32_t index = used++;
    QlkMeshRecord& mesh = pool[index];
    mesh.is2D = is2D;
    mesh.primitiveType = info.primitiveType, mesh.firstVertex = info.firstVertex, mesh.vertexCount = info.numVertex;
    mesh.decl = info.state.decl;
    applyContextToMaterial(*g, mesh.material);
    setShaders(mesh, *g, info.state.decl, variant, is2D);
    // These checks only report, and the mesh is built either way. A textured primitive must avoid
    // the PC declaration and shaders; an untextured one must use them.
    if (info.textures[0]) {
        if (info.state.decl == kVertexDecl_PC)
            ore::logFailedCheck("vellum", "illegal vertex decl", "primInfo.state.decl != kVertexDecl_PC", kSource, __LINE__);
        if (info.state.shader == kShaderPC || info.state.shader == kShaderPC_2D)
            ore::logFailedCheck("vellum", "illegal shader kind",
                                "(primInfo.state.shader != kShaderPC && primInfo.state.shader != kShaderPC_2D)", kSource,
                                __LINE__);
    } else {
        if (info.state.decl != kVertexDecl_PC)
            ore::logFailedCheck("vellum", "illegal vertex decl", "primInfo.state.decl == kVertexDecl_PC", kSource, __LINE__);
        if (info.state.shader != kShaderPC && info.state.shader != kShaderPC_2D)
            ore::logFailedCheck("vellum", "illegal shader kind",
                                "(primInfo.state.shader == kShaderPC || primInfo.state.shader == kShaderPC_2D)", kSource,
                                __LINE__);
    }
    mesh.material.texture = info.textures[0];
    static constexpr float kIdentity34[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(mesh.world, m34 ? m34 : kIdentity34, sizeof mesh.world);
    // The index counts within the 2D or the 3D pool, so the flags are needed to tell which.
    lastPrimitive = {index, info.numVertex, info.flags, layer, info.primitiveType, info.textures[0]};
    // Reads the vertices back from the reserved storage, so the caller must have written them by
    // now. 2D meshes keep a zero box.
    bounds(mesh, info, !is2D && g->layerWantsBounds);
    return &mesh;
}

QlkMeshRecord* PrimitiveRegister::endBillboard(QlkPrimitiveInfo& info, std::uint32_t, std::uint32_t variant,
                                               const float* m34)
{
    QlkGraphicsContext* g = graphicsContext();
    std::uint32_t n = info.billboard[3];
    if (!g || n >= _poolBillBoard.size())
        return nullptr;
    QlkMeshRecord& mesh = _poolBillBoard[n];
    mesh.particleFormat = info.state.decl == 3 ? 15 : 14;
    // The caller sets these between begin and end: the number of particles to draw and the clones
    // per leader, both 0 after begin.
    mesh.counts[0] = info.billboard[1], mesh.counts[1] = info.billboard[2];
    applyContextToMaterial(*g, mesh.material);
    setShaders(mesh, *g, info.state.decl, variant, false);
    if (info.textures[0])
        mesh.material.texture = info.textures[0];
    static constexpr float kIdentity34[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    if (m34) {
        std::memcpy(mesh.world, m34, sizeof mesh.world);
        mesh.worldMatrixSet = true;
        _matrixSet[n] = 1;
    } else {
        // _matrixSet remembers that the slot still holds a caller's matrix, perhaps from an
        // earlier frame, so identity is copied back only on the first use without one.
        if (_matrixSet[n])
            std::memcpy(mesh.world, kIdentity34, sizeof mesh.world), _matrixSet[n] = 0;
        mesh.worldMatrixSet = false;
    }
    std::memset(mesh.boxCentre, 0, sizeof mesh.boxCentre), std::memset(mesh.boxExtent, 0, sizeof mesh.boxExtent);
    std::memset(mesh.sphereCentre, 0, sizeof mesh.sphereCentre);
    mesh.radius = 0;
    // Only the particles the counts draw: whole groups of a leader and its clones, and no
    // more than the host wrote.
    const std::uint64_t group = std::uint64_t(mesh.counts[1]) + 1;
    // The 64-bit group keeps counts[1] + 1 from wrapping to 0 and dividing by zero. With counts
    // {10, 2} and 12 particles written, group is 3 and drawn is 10 / 3 * 3 = 9.
    const std::uint64_t drawn = std::min<std::uint64_t>(mesh.counts[0], mesh.particles.size()) / group * group;
    if (g->layerWantsBounds && drawn > 0) {
        float lo[3], hi[3];
        for (std::uint32_t i = 0; i < drawn; ++i) {
            float q[3], width, height;
            mesh.particle(i, q, &width, &height);
            // The size widens the box in x and y only; z spans just the particle centres.
            const float half[3] = {width / 2, height / 2, 0};
            for (int k = 0; k < 3; ++k) {
                lo[k] = i ? std::fmin(lo[k], q[k] - half[k]) : q[k] - half[k];
                hi[k] = i ? std::fmax(hi[k], q[k] + half[k]) : q[k] + half[k];
            }
        }
        float r2 = 0;
        for (int k = 0; k < 3; ++k) {
            mesh.boxExtent[k] = hi[k] - lo[k];
            mesh.boxCentre[k] = mesh.sphereCentre[k] = lo[k] + mesh.boxExtent[k] / 2;
            r2 += (hi[k] - mesh.boxCentre[k]) * (hi[k] - mesh.boxCentre[k]);
        }
        mesh.radius = std::sqrt(r2);
    }
    return &mesh;
}

bool QlkMeshRecord::particle(std::uint32_t i, float position[3], float* width, float* height) const
{
    if (i >= particles.size())
        return false;
    const std::uint64_t group = std::uint64_t(counts[1]) + 1;
    // With two clones per leader, group is 3 and particle 7 has leader 7 - 7 % 3 = 6. A clone's
    // position is an offset added to its leader's, and its size is the leader's.
    const QlkParticle& leader = particles[std::size_t(i - i % group)];
    for (int k = 0; k < 3; ++k)
        position[k] = particles[i].position[k] + (&leader != &particles[i] ? leader.position[k] : 0.0f);
    *width = leader.width, *height = leader.height;
    return true;
}

std::vector<QlkParticle>* PrimitiveRegister::billboardParticles(const QlkPrimitiveInfo& info)
{
    // Null unless the slot number has been handed out since the last resetFrame.
    return info.billboard[3] < _drawBillBoardNumber ? &_poolBillBoard[info.billboard[3]].particles : nullptr;
}

namespace {
// Turns a matrix with its translation in elements 12 to 14 into three rows of four with the
// translation last, so m44[12] ends in out[3]. Elements 3, 7, 11 and 15 are dropped.
void toScene(const float* m44, float out[12])
{
    for (int j = 0; j < 3; ++j)
        out[j * 4] = m44[j], out[j * 4 + 1] = m44[4 + j], out[j * 4 + 2] = m44[8 + j], out[j * 4 + 3] = m44[12 + j];
}
} // namespace

bool contextBeginPrimitive(QlkPrimitiveInfo& info)
{
    QlkGraphicsContext* g = graphicsContext();
    if (!g || (!g->primitives && !info.customRenderer))
        return false;
    // Without a register the custom renderer is asked directly and no vertex storage is reserved
    // here; with one, the register asks it after its own size check.
    if (info.customRenderer && !g->primitives)
        return info.customRenderer->beginPrimitive(info.flags & 2);
    return g->primitives->beginPrimitive(info);
}

bool contextBeginBillboard(QlkPrimitiveInfo& info)
{
    QlkGraphicsContext* g = graphicsContext();
    return g && g->primitives && g->primitives->beginBillboard(info);
}

QlkMeshRecord* contextEndPrimitive(QlkPrimitiveInfo& info)
{
    QlkGraphicsContext* g = graphicsContext();
    if (!g)
        return nullptr;
    float m[12];
    const float* m34 = info.matrix ? (toScene(info.matrix, m), m) : nullptr;
    QlkMeshRecord* mesh = nullptr;
    // A null from the custom renderer is final here: the register is not tried, and nothing joins
    // the draw list.
    if (info.customRenderer)
        mesh = info.customRenderer->endPrimitive(info, g->layer, g->shaderVariant & 1, m34);
    else if (g->primitives)
        mesh = g->primitives->endPrimitive(info, g->layer, g->shaderVariant, m34);
    if (mesh)
        g->addToDrawList(mesh, g->layer);
    return mesh;
}

QlkMeshRecord* contextEndBillboard(QlkPrimitiveInfo& info)
{
    QlkGraphicsContext* g = graphicsContext();
    if (!g)
        return nullptr;
    float m[12];
    const float* m34 = info.matrix ? (toScene(info.matrix, m), m) : nullptr;
    QlkMeshRecord* mesh = info.customRenderer ? info.customRenderer->endBillboard(info, g->layer, g->shaderVariant & 1, m34)
                                              : nullptr;
    // Unlike in contextEndPrimitive, a null from the custom renderer falls through to the
    // register.
    if (!mesh && g->primitives)
        mesh = g->primitives->endBillboard(info, g->layer, g->shaderVariant, m34);
    if (mesh)
        g->addToDrawList(mesh, g->layer);
    return mesh;
}

} // namespace quill
