/*
 * Hands out room in a text object's vertex pools and turns what was written there into one draw
 * range per texture. Within a frame, getVertexPool reserves vertices, commit closes them into a
 * range and uploads the pool, getMesh yields the entries with something to draw, and resetCounts
 * rewinds it all for the next frame. The pools sit in the font object and its meshes can share
 * them, so the ranges of several meshes follow one another in one pool.
 */
#include "opal/TextMesh.h"

#include "basalt/Platform.h"
#include "opal/DebugLiner.h"
#include "opal/FontObject.h"
#include "opal/TextVertex.h"
#include "opal/VertexPool.h"
#include "jasper/resource/Batch.h"
#include "jasper/scene/element/Mesh.h"

namespace opal {

TextMesh::TextMesh() : bounds_(std::make_unique<float[]>(4)) {}
TextMesh::~TextMesh() { releaseEntries(this); }

void TextMesh::releaseEntries(TextMesh* mesh)
{
    for (TextMeshEntry& e : mesh->_vecMeshes) {
        if (e.drawable != nullptr)
            e.drawable->deleteLater(); // its shape goes with it
        if (e.batch != nullptr)
            e.batch->release();
        e.drawable = nullptr;
        e.batch = nullptr;
        e.shape = nullptr;
    }
    // The map points at elements of the vector, so the two are emptied together; the pools are
    // left as they are.
    mesh->_mapMeshes.clear();
    mesh->_vecMeshes.clear();
}

TextVertex* TextMesh::getVertexPool(TextMesh* mesh, std::uint32_t textureKey, std::uint32_t n)
{
    if (mesh == nullptr || textureKey == 0)
        return nullptr;
    auto it = mesh->_mapMeshes.find(textureKey);
    if (it == mesh->_mapMeshes.end()) {
        ore::Platform::report(ore::kSeverityError,
                              "[oreFontRenderer] getVertexPool() : itrMB != pTextMesh->_mapMeshes.end(), \n");
        return nullptr;
    }
    TextMeshEntry& e = *it->second;
    VertexPool& p = *e.pool;
    if (p.glyphs + n >= e.capacity)
        return nullptr;
    // Each glyph takes six vertices, two triangles. Both limits are tested before a counter moves,
    // so a refused request changes nothing.
    if ((std::uint64_t(p.first) + p.pending + 6ull * n) * sizeof(TextVertex) >= p.sizeBytes)
        return nullptr;
    TextVertex* at = p.vertices + p.first + p.pending;
    p.glyphs += n;
    p.pending += 6 * n;
    e.vertices += 6 * n;
    e.glyphs += n;
    return at;
}

void TextMesh::commit(TextMesh* mesh)
{
    if (mesh == nullptr)
        return;
    for (TextMeshEntry& e : mesh->_vecMeshes) {
        if (e.vertices != 0) {
            e.primitiveType = 3; // triangle list
            e.startVertex = e.pool->first;
            e.vertexNumber = e.vertices;
            // With first at 12 and 18 new vertices, this batch draws from 12 and the next range
            // starts at 30. Pending vertices carry no owner, so a mesh must be committed before
            // another one writes to the same pool.
            e.pool->first += e.vertices;
            e.pool->pending = 0;
            if (e.batch != nullptr) {
                e.batch->setPrimitiveType(e.primitiveType);
                e.batch->setStartVertex(e.startVertex);
                e.batch->setVertexNumber(e.vertexNumber);
            }
            e.pool->upload(e.pool->first);
        } else {
            e.vertexNumber = 0;
        }
    }
}

std::uint32_t TextMesh::getMeshCount(const TextMesh* mesh) { return mesh ? std::uint32_t(mesh->_vecMeshes.size()) : 0; }

const TextMeshEntry* TextMesh::getMesh(const TextMesh* mesh, std::uint32_t index)
{
    if (mesh == nullptr)
        return nullptr;
    if (index >= mesh->_vecMeshes.size()) {
        ore::Platform::report(ore::kSeverityError, "nMeshId is over _vecMeshes.size().\n");
        return nullptr;
    }
    const TextMeshEntry& e = mesh->_vecMeshes[index];
    return e.vertices != 0 ? &e : nullptr;
}

DebugLiner* TextMesh::getDebugMesh(TextMesh* mesh)
{
    if (mesh == nullptr || !mesh->_debugLiner || mesh->_debugLiner->lineCount() == 0)
        return nullptr;
    return mesh->_debugLiner.get();
}

void TextMesh::clearDebugLines(TextMesh* mesh)
{
    if (mesh != nullptr && mesh->_debugLiner)
        mesh->_debugLiner->clear();
}

void TextMesh::resetCounts(FontObject* object)
{
    // Pools and entries must be rewound together: an entry that kept its count would make the next
    // commit push first past vertices nobody wrote.
    for (auto& [key, pool] : object->_mapVertices)
        pool.first = pool.pending = pool.glyphs = 0;
    for (auto& [key, mesh] : object->_mapTextMeshes)
        for (TextMeshEntry& e : mesh->_vecMeshes)
            e.vertices = e.glyphs = 0;
}

} // namespace opal
