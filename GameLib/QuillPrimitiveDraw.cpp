// Turning the register's 2D meshes into primitive-handle triangles.
#include "GameLib/QuillPrimitiveDraw.h"

#include <cstring>

#include "GameLib/PrimitiveHandle.h"
#include "quill_VML/graphics/PrimitiveRegister.h"

namespace glb {

// Walks the frame's draw list, copies corners out of the register's shared vertex bytes and hands
// them to the primitive handle as flat-coloured triangles, each in the colour of its third corner.
// Meshes of other layouts or primitive types are skipped, yet both lists are emptied whole before
// the flush, so nothing carries over to the next frame.
std::uint32_t drawQuillFrame(quill::QlkGraphicsContext& context, const quill::PrimitiveRegister& primitives,
                             PrimitiveHandle& triangles, SceneHandle* scene)
{
    const std::vector<std::uint8_t>& data = primitives.vertexData();
    std::uint32_t given = 0;
    for (const quill::QlkMeshRecord* mesh : context.drawList) {
        if (!mesh || !mesh->is2D || mesh->decl != quill::kVertexDecl_PC ||
            (mesh->primitiveType != 3 && mesh->primitiveType != 4))
            continue;
        const std::size_t stride = 16, first = std::size_t(mesh->firstVertex) * stride;
        // The start is checked against the size first, so the unsigned subtraction cannot wrap.
        if (first > data.size() || std::size_t(mesh->vertexCount) * stride > data.size() - first)
            continue;
        auto vertex = [&](std::uint32_t k, float p[3], std::uint8_t rgba[4]) {
            std::memcpy(p, &data[first + k * stride], 12);
            std::memcpy(rgba, &data[first + k * stride + 12], 4);
        };
        const bool strip = mesh->primitiveType == 4;
        // Five strip vertices give 3 triangles, starting at vertices 0, 1 and 2; seven list
        // vertices give 2 and the last is ignored.
        const std::uint32_t count = strip ? (mesh->vertexCount >= 3 ? mesh->vertexCount - 2 : 0) : mesh->vertexCount / 3;
        for (std::uint32_t t = 0; t < count; ++t) {
            float p[3][3];
            std::uint8_t c[4];
            for (std::uint32_t k = 0; k < 3; ++k)
                vertex(strip ? t + k : 3 * t + k, p[k], c);
            // The colour bytes are red, green, blue, alpha in memory order.
            triangles.putTriangle(p[0], p[1], p[2], ore::Color32(c[0], c[1], c[2], c[3]));
            ++given;
        }
    }
    context.drawList.clear();
    context.layerLists.clear();
    triangles.flush(scene);
    return given;
}

} // namespace glb
