#include "opal/FontTextMeshCreator.h"

#include "basalt/Platform.h"
#include "opal/FontObject.h"
#include "opal/TextMesh.h"

namespace opal {

bool FontTextMeshCreator::addTexture(jasper::resource::Texture* texture, std::uint32_t capacity)
{
    for (const auto& e : table_)
        if (e.texture == texture)
            return false;
    table_.push_back({texture, nextKey_++, 2 * capacity});
    return true;
}

bool FontTextMeshCreator::removeTexture(jasper::resource::Texture* texture)
{
    for (auto it = table_.begin(); it != table_.end(); ++it)
        if (it->texture == texture) {
            table_.erase(it);
            return true;
        }
    return false;
}

std::uint32_t FontTextMeshCreator::keyOf(const jasper::resource::Texture* texture) const
{
    for (const auto& e : table_) // a handful of pages: a linear walk beats a hash
        if (e.texture == texture)
            return e.key;
    return 0;
}

bool FontTextMeshCreator::buildVertexBuffers(FontObject* object)
{
    for (const auto& e : table_) {
        if (object->_mapVertices.count(e.key) != 0)
            continue;
        VertexPool pool;
        pool.sizeBytes = e.slots * kVertexSize * 12;
        pool.vertices = std::make_unique<TextVertex[]>(pool.sizeBytes / kVertexSize);
        object->_mapVertices.emplace(e.key, std::move(pool));
    }
    for (auto& [key, mesh] : object->_mapTextMeshes) {
        mesh->_mapMeshes.clear();
        mesh->_vecMeshes.clear();
        buildTextMesh(object, mesh);
    }
    return true;
}

void FontTextMeshCreator::releaseVertexBuffers(FontObject* object)
{
    for (auto& [key, mesh] : object->_mapTextMeshes) {
        mesh->_mapMeshes.clear();
        mesh->_vecMeshes.clear();
    }
    object->_mapVertices.clear();
}

void FontTextMeshCreator::buildTextMesh(FontObject* object, TextMesh* mesh)
{
    mesh->_vecMeshes.reserve(table_.size()); // the map points into the vector
    for (const auto& e : table_) {
        auto pool = object->_mapVertices.find(e.key);
        if (pool == object->_mapVertices.end()) {
            ore::Platform::report(ore::kSeverityError,
                                  "[\"oreFontRenderer\"]\n  EXP : itrVB != pFontObj->_mapVertices.end()\n"
                                  "  FILE : src/opal/FontTextMeshCreator : 419\n");
            return;
        }
        TextMeshEntry entry;
        entry.textureKey = e.key;
        entry.pool = &pool->second;
        entry.capacity = e.slots;
        mesh->_vecMeshes.push_back(entry);
        mesh->_mapMeshes[e.key] = &mesh->_vecMeshes.back();
    }
}

TextMesh* FontTextMeshCreator::createTextMesh(FontObject* object)
{
    if (table_.empty())
        return nullptr;
    auto* mesh = new TextMesh;
    buildTextMesh(object, mesh);
    object->_mapTextMeshes[mesh] = mesh;
    return mesh;
}

void FontTextMeshCreator::releaseTextMesh(FontObject* object, TextMesh* mesh)
{
    auto it = object->_mapTextMeshes.find(mesh);
    if (it == object->_mapTextMeshes.end())
        return;
    delete it->second;
    object->_mapTextMeshes.erase(it);
}

} // namespace opal
