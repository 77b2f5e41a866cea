// Writing the vertices of one primitive and finishing them (colour, 2D placement) for the register.
#include "quill_VML/graphics/QlkDynamicPrimitive.h"

#include <cstring>

#include "basalt/CheckReport.h"

namespace quill {

namespace {
// Builds one primitive in memory that the context wrappers reserve. begin() turns its arguments
// into a QlkPrimitiveInfo and asks for room, the add methods write vertices through next(), which
// checks capacity and layout, and end() patches colour and 2D position before it hands the info
// back. The shared info carries everything between these steps, so the calls must come in that
// order. The custom renderer is read from the context at begin and the textures at end.
constexpr const char* kSource = "src/quill_VML/graphics/QlkDynamicPrimitive";
void put(std::uint8_t* at, std::size_t offset, const float* v, int n) { std::memcpy(at + offset, v, sizeof(float) * n); }
// The colour follows the 12 position bytes, or in the PNTC layout the 32 bytes of position, normal
// and texture coordinates.
std::size_t colourPlace(std::uint32_t decl) { return decl == kVertexDecl_PNTC ? 32 : 12; }
} // namespace

void QlkDynamicPrimitive::setColor(std::uint32_t color)
{
    std::memcpy(info.color, &color, 4);
    info.colorSet = 1;
}

bool QlkDynamicPrimitive::begin(std::uint32_t declKind, std::uint32_t capacity, std::uint32_t, std::uint32_t flags,
                                std::uint32_t entryMode, const float* matrix, std::uint32_t)
{
    // The matrix is kept as a pointer and read again in end(), so the caller's array must live
    // until then.
    beginFlags = info.flags = flags;
    info.numVertex = capacity;
    info.matrix = matrix;
    switch (entryMode) {
    case 0: info.primitiveType = 3; break;
    case 1: info.primitiveType = 4; break;
    case 3: info.primitiveType = 2; break;
    case 4: info.primitiveType = 1; break;
    default: ore::logFailedCheck("vellum", "invalid primitive entry mode", "false", kSource, __LINE__); break;
    }
    // The 2D flag moves the shader number up by 8: flags 2 with declaration kind 1 gives 2 * 4 + 1
    // = 9, without the flag 1. Kinds 3 and 4 use shader 3 in either case.
    if (declKind == 0)
        info.state = {kVertexDecl_PC, (flags & 2) * 4};
    else if (declKind == 1 || declKind == 2)
        info.state = {kVertexDecl_PCT, (flags & 2) * 4 + 1};
    else if (declKind == 3 || declKind == 4)
        info.state = {kVertexDecl_PNTC, 3};
    else
        ore::logFailedCheck("vellum", "invalid vertex decl", "false", kSource, __LINE__);
    // Screen coordinates win over a billboard request, so flags 0x20002 open an ordinary 2D
    // primitive.
    info.useBillboard = (flags & 0x20000) && !(flags & 2);
    QlkGraphicsContext* g = graphicsContext();
    info.customRenderer = g ? g->customRenderer : nullptr;
    info.currentIndex = 0;
    // Cleared before the request so that storage from an earlier primitive can't be written if
    // this one gets none; next() refuses vertices while it is null.
    info.vertices = nullptr;
    return info.useBillboard ? contextBeginBillboard(info) : contextBeginPrimitive(info);
}

std::uint8_t* QlkDynamicPrimitive::next(std::uint32_t decl, int line)
{
    if (info.currentIndex >= info.numVertex) {
        ore::logFailedCheck("vellum", "overflowed", "(currentIndex < Primitive.numVertex)", kSource, line);
        return nullptr;
    }
    // A vertex of another layout than begin reserved for would pass the reserved bytes.
    if (!info.vertices || vertexStride(decl) > vertexStride(info.state.decl))
        return nullptr;
    // The index moves on only after both checks, so a refused vertex isn't counted in end(). The
    // step is the stride chosen at begin, not that of the caller's layout, which may be smaller.
    return info.vertices + std::size_t(info.currentIndex++) * vertexStride(info.state.decl);
}

void QlkDynamicPrimitive::writeColor(std::uint8_t* vertex, std::uint32_t color)
{
    // The colour is also remembered in info.color. colorSet stays as it is, so vertex colours
    // survive end() unless setColor was called as well.
    std::memcpy(info.color, &color, 4);
    std::memcpy(vertex + colourPlace(info.state.decl), &color, 4);
}

void QlkDynamicPrimitive::addVertex(float x, float y, float z)
{
    const float p[3] = {x, y, z};
    if (std::uint8_t* v = next(kVertexDecl_PC, __LINE__))
        put(v, 0, p, 3);
}

void QlkDynamicPrimitive::addVertexColor(float x, float y, float z, std::uint32_t color)
{
    const float p[3] = {x, y, z};
    if (std::uint8_t* v = next(kVertexDecl_PC, __LINE__))
        put(v, 0, p, 3), writeColor(v, color);
}

void QlkDynamicPrimitive::addVertexUV(float x, float y, float z, float u, float w)
{
    const float p[5] = {x, y, z, u, w};
    // Bytes 12 to 15 between position and texture coordinates belong to the colour and are left
    // untouched here.
    if (std::uint8_t* v = next(kVertexDecl_PCT, __LINE__))
        put(v, 0, p, 3), put(v, 16, p + 3, 2);
}

void QlkDynamicPrimitive::addVertexColorUV(float x, float y, float z, std::uint32_t color, float u, float w)
{
    const float p[5] = {x, y, z, u, w};
    if (std::uint8_t* v = next(kVertexDecl_PCT, __LINE__))
        put(v, 0, p, 3), put(v, 16, p + 3, 2), writeColor(v, color);
}

void QlkDynamicPrimitive::addVertexNormalUV(float x, float y, float z, float nx, float ny, float nz, float u, float w)
{
    const float p[8] = {x, y, z, nx, ny, nz, u, w};
    if (std::uint8_t* v = next(kVertexDecl_PNTC, __LINE__))
        put(v, 0, p, 8);
}

void QlkDynamicPrimitive::addVertexNormalColorUV(float x, float y, float z, float nx, float ny, float nz,
                                                 std::uint32_t color, float u, float w)
{
    const float p[8] = {x, y, z, nx, ny, nz, u, w};
    if (std::uint8_t* v = next(kVertexDecl_PNTC, __LINE__))
        put(v, 0, p, 8), writeColor(v, color);
}

// The depth argument is dropped and 0 stored, matching what end() does to 2D vertices.
void QlkDynamicPrimitive::addVertex2DColor(float x, float y, float, std::uint32_t color)
{
    const float p[3] = {x, y, 0};
    if (std::uint8_t* v = next(kVertexDecl_PC, __LINE__))
        put(v, 0, p, 3), writeColor(v, color);
}

void QlkDynamicPrimitive::addVertex2DColorUV(float x, float y, float, std::uint32_t color, float u, float w)
{
    const float p[5] = {x, y, 0, u, w};
    if (std::uint8_t* v = next(kVertexDecl_PCT, __LINE__))
        put(v, 0, p, 3), put(v, 16, p + 3, 2), writeColor(v, color);
}

QlkMeshRecord* QlkDynamicPrimitive::end()
{
    // From here numVertex is the number written, not the capacity: 6 reserved and 4 added hands
    // over 4.
    info.numVertex = info.currentIndex;
    std::uint32_t stride = vertexStride(info.state.decl);
    if (info.vertices && stride) {
        // After setColor every vertex gets info.color, which is the last colour written by any add
        // method if one followed. Billboards are left out.
        if (!info.useBillboard && info.colorSet)
            for (std::uint32_t i = 0; i < info.numVertex; ++i)
                std::memcpy(info.vertices + std::size_t(i) * stride + colourPlace(info.state.decl), info.color, 4);
        // For 2D the matrix is reduced to its translation and added into the vertices: x 10 with
        // element 12 at 5 becomes 15. A null matrix moves nothing, but z is still set to 0.
        if ((info.flags & 2) && info.state.decl != kVertexDecl_PNTC) {
            double tx = info.matrix ? info.matrix[12] : 0.0, ty = info.matrix ? info.matrix[13] : 0.0;
            for (std::uint32_t i = 0; i < info.numVertex; ++i) {
                float p[3];
                std::uint8_t* v = info.vertices + std::size_t(i) * stride;
                std::memcpy(p, v, sizeof p);
                p[0] = float(p[0] + tx), p[1] = float(p[1] + ty), p[2] = 0.0f;
                std::memcpy(v, p, sizeof p);
            }
        }
    }
    QlkGraphicsContext* g = graphicsContext();
    if (g)
        std::memcpy(info.textures, g->textureHandles, sizeof info.textures);
    // Also called when no vertex was written, so each begin is paired with an end of the same
    // kind.
    QlkMeshRecord* r = info.useBillboard ? contextEndBillboard(info) : contextEndPrimitive(info);
    info.pending = 0;
    return r;
}

} // namespace quill
