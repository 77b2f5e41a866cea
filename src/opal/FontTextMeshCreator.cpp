/*
 * Keeps the table of glyph textures, each with a key and a slot count, and builds the drawables
 * that show text with them. buildVertexBuffers gives a text object one vertex pool per texture and
 * rebuilds its meshes; createTextMesh adds a mesh whose entries point into those same pools.
 * Textures therefore have to be added first, then the pools built, then meshes created. The
 * shaders and vertex declarations are made once in the constructor and shared by the drawables.
 */
#include "opal/FontTextMeshCreator.h"

#include "basalt/Platform.h"
#include "opal/FontObject.h"
#include "opal/TextMesh.h"
#include "opal/TextShaderFormats.h"
#include "opal/TextShaders.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/element/Shape.h"

#include <cstring>

namespace opal {

namespace {
constexpr std::uint32_t kUsagePosition = 0, kUsageColour = 9, kUsageTexCoord = 5;
constexpr std::uint32_t kTypeFloat2 = 1, kTypeFloat3 = 2, kTypeUByte4N = 8;
} // namespace

FontTextMeshCreator::FontTextMeshCreator()
{
    // Without a resource manager no shader or declaration is created; the null tests on the
    // declarations in the destructor and in buildTextMesh cover that case.
    if (jasper::resource::ResourceManager::getInstance() == nullptr)
        return;
    const BuiltinShader& vs = textVertexShader();
    const BuiltinShader& ps = textPixelShader();
    vertexShader_.createFromSource(vs.source, std::uint32_t(std::strlen(vs.source) + 1), vs.name,
                                   VSFormat::getInstance(), vs.prelude, 0);
    pixelShader_.createFromSource(ps.source, std::uint32_t(std::strlen(ps.source) + 1), ps.name,
                                  PSFormat::getInstance(), ps.prelude, 0);
    VSFormat::followScreenSize();
    declaration_ = jasper::resource::VertexDeclaration::create();
    // The count must match the number of addElement calls before commit. The pools are read
    // through this declaration, so TextVertex has to keep the same order and types.
    declaration_->setElementNumber(3);
    declaration_->addElement(kUsagePosition, kTypeFloat2, 0);
    declaration_->addElement(kUsageColour, kTypeUByte4N, 0); // red, green, blue, alpha bytes
    declaration_->addElement(kUsageTexCoord, kTypeFloat2, 0);
    declaration_->commit();

    const BuiltinShader& lineVs = opal::lineVertexShader();
    const BuiltinShader& linePs = opal::linePixelShader();
    lineVertexShader_.createFromSource(lineVs.source, std::uint32_t(std::strlen(lineVs.source) + 1), lineVs.name,
                                       VSFormat::getInstance(), lineVs.prelude, 0);
    linePixelShader_.createFromSource(linePs.source, std::uint32_t(std::strlen(linePs.source) + 1), linePs.name,
                                      PSFormat::getInstance(), linePs.prelude, 0);
    lineDeclaration_ = jasper::resource::VertexDeclaration::create();
    lineDeclaration_->setElementNumber(2);
    lineDeclaration_->addElement(kUsagePosition, kTypeFloat2, 0);
    lineDeclaration_->addElement(kUsageColour, kTypeFloat3, 0); // red, green, blue
    lineDeclaration_->commit();
}

FontTextMeshCreator::~FontTextMeshCreator()
{
    table_.clear();
    if (declaration_ != nullptr)
        declaration_->release();
    vertexShader_.release();
    pixelShader_.release();
    if (lineDeclaration_ != nullptr)
        lineDeclaration_->release();
    lineVertexShader_.release();
    linePixelShader_.release();
}

// Refuses a texture that is already in the table. Slots are twice the capacity because a glyph may
// need a second quad for its shadow: 100 glyphs get 200 slots. Keys count upwards, so a texture
// removed and added again gets a new key, and records laid out under the old one no longer match
// it.
bool FontTextMeshCreator::addTexture(jasper::resource::Texture* texture, std::uint32_t capacity)
{
    for (const auto& e : table_)
        if (e.texture == texture)
            return false;
    table_.push_back({texture, nextKey_++, 2 * capacity});
    return true;
}

// Only the table entry goes. Pools and mesh entries that objects hold under its key stay until
// they are released.
bool FontTextMeshCreator::removeTexture(jasper::resource::Texture* texture)
{
    for (auto it = table_.begin(); it != table_.end(); ++it)
        if (it->texture == texture) {
            table_.erase(it);
            return true;
        }
    return false;
}

// An unknown texture gives 0, the same key the layout uses when there is no creator.
std::uint32_t FontTextMeshCreator::keyOf(const jasper::resource::Texture* texture) const
{
    for (const auto& e : table_) // a handful of pages: a linear walk beats a hash
        if (e.texture == texture)
            return e.key;
    return 0;
}

// Pools that exist are kept, so a call after adding a texture creates just the missing ones.
// buildTextMesh only appends, so the old entries of a mesh are released before it is filled again.
bool FontTextMeshCreator::buildVertexBuffers(FontObject* object)
{
    for (const auto& e : table_) {
        if (object->_mapVertices.count(e.key) != 0)
            continue;
        VertexPool pool;
        if (!pool.create(e.slots * kVertexSize * 12))
            continue; // no pool: the layout skips glyphs of this texture
        object->_mapVertices.emplace(e.key, std::move(pool));
    }
    for (auto& [key, mesh] : object->_mapTextMeshes) {
        TextMesh::releaseEntries(mesh);
        buildTextMesh(object, mesh);
    }
    return true;
}

// Entries hold pointers to the pools, so they go first. The meshes stay registered, and
// buildVertexBuffers can fill them again.
void FontTextMeshCreator::releaseVertexBuffers(FontObject* object)
{
    for (auto& [key, mesh] : object->_mapTextMeshes)
        TextMesh::releaseEntries(mesh);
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
        // Without a declaration the entry has no drawable, but it still gets its key, pool and
        // capacity.
        if (declaration_ != nullptr)
            makeDrawable(entry, e.texture, pool->second);
        entry.textureKey = e.key;
        entry.pool = &pool->second;
        entry.capacity = e.slots;
        mesh->_vecMeshes.push_back(entry);
        mesh->_mapMeshes[e.key] = &mesh->_vecMeshes.back();
    }
}

void FontTextMeshCreator::makeDrawable(TextMeshEntry& entry, jasper::resource::Texture* texture, VertexPool& pool)
{
    jasper::resource::State* state = jasper::resource::State::create();
    state->setTextureNumber(1);
    state->setTexture(0, texture);
    state->setAlphaBlendEnable(true);
    state->setAlphaTestEnable(false);
    // With depth test and write off, the order inside the vertex buffer decides what covers what,
    // which is how shadows written ahead of the glyphs end up beneath them.
    state->setDepthWriteEnable(false);
    state->setDepthTestEnable(false);
    state->setBlendSrc(jasper::BlendFactor_SrcAlpha);
    state->setBlendDst(jasper::BlendFactor_InvSrcAlpha);
    state->setCullMode(jasper::CullMode_None);

    auto* drawable = new jasper::scene::element::Mesh;
    jasper::resource::PrimitiveBatch* batch = jasper::resource::PrimitiveBatch::create();
    batch->setVertexBuffer(pool.buffer);
    batch->setVertexDeclaration(declaration_);
    batch->setPrimitiveType(3); // triangle list
    // Starts at zero vertices, so a mesh without text draws nothing.
    batch->setVertexNumber(0);
    auto* shape = new jasper::scene::element::GeometryShape(true);
    shape->setDrawMode(jasper::scene::element::Shape::kDrawPlain);
    jasper::scene::element::Material* material = shape->getMaterial();
    material->setState(state);
    material->setVertexShaderFormat(VSFormat::getInstance());
    material->setPixelShaderFormat(PSFormat::getInstance());
    material->prepareCommands();
    material->setVertexShader(vertexShader_.getShader(), 0);
    material->setPixelShader(pixelShader_.getShader(), 0);
    shape->setBatch(batch);
    shape->setVertexDeclaration(declaration_);
    state->release(); // the material holds its own reference
    drawable->addShape(shape);
    drawable->updateRequirements();
    entry.drawable = drawable;
    entry.batch = batch;
    entry.shape = shape;
}

// Returns null while no texture has been added. The mesh is registered with the object, which lets
// buildVertexBuffers rebuild it and releaseTextMesh find it.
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
    // The pointer is only looked up, not followed, so a mesh that is null, already released or
    // owned by another object is ignored.
    auto it = object->_mapTextMeshes.find(mesh);
    if (it == object->_mapTextMeshes.end())
        return;
    delete it->second;
    object->_mapTextMeshes.erase(it);
}

} // namespace opal
