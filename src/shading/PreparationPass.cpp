// The preparation pass over a model database: visibility classes, roughness levels, shadow copies, state normalisation.
#include "shading/PreparationPass.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/Shape.h"
#include "modeldata/State.h"
#include "modeldata/VertexDeclaration.h"
#include "shading/ModelLoader.h"

namespace onyx::cjasper {

namespace {

// Rewrites a model database in place so that it holds the camera-visible records followed by
// reduced copies for shadow casting. One walk over the meshes gathers flags per full name into a
// table for each kind of record; the later steps rebuild the database lists from those tables.
// Copies find each other by name, source name plus this suffix, so the steps must run in order of
// dependency: layouts before vertex buffers, buffers before batches, and batches and states before
// shapes. Environment textures get their ten roughness copies on the way. The vertex bytes of the
// copies belong to the loader, since the pass itself is short-lived.
constexpr const char* kShadowSuffix = "_OnyxShadow";

// The result carries the creator's reference, which the caller must release or hand on. It can be
// null, so callers check it before use.
template <typename T>
T* make()
{
    return static_cast<T*>(T::ensureClass()->create());
}

// The flag present separates a missing parameter from a stored 0. That matters for
// tsVisibleToCamera, where missing means visible and 0 means hidden.
std::int32_t intParameter(const topaz::Resource& r, const char* name, bool& present)
{
    topaz::Parameter* p = r.findUserParameter(name);
    present = p != nullptr && p->_value != nullptr;
    return present ? p->_value->_valueS32 : 0;
}

// A fill type outside the three gives 0, which collectVisibilityFlags then treats as not
// transparent.
std::uint32_t fillFlags(const topaz::State* state)
{
    if (state == nullptr)
        return 0;
    switch (state->_fillType) {
    case topaz::kFILL_OPAQUE:
        return kOpaque;
    case topaz::kFILL_PUNCHTHROUGH:
        return kPunchThrough;
    case topaz::kFILL_TRANSPARENT:
        return kTransparent;
    default:
        return 0;
    }
}

// Shadows need positions and skinning data. Texture coordinates stay only for punch-through, whose
// shadow state keeps its base textures: from position, normal and texture coordinate, an opaque
// caster keeps the first alone, a punch-through caster the first and last.
bool keptForShadow(std::uint32_t semantics, std::uint32_t flags)
{
    return semantics == topaz::kVIS_POSITION || semantics == topaz::kVIS_BLENDWEIGHT ||
           semantics == topaz::kVIS_BLENDINDICES || (semantics == topaz::kVIS_TEXCOORD && (flags & kPunchThrough) != 0);
}

void copyNames(topaz::Resource& copy, const topaz::Resource& source)
{
    copy._fullName = (std::string(source.getFullName()) + kShadowSuffix).c_str();
    copy._name = (std::string(source.getName()) + kShadowSuffix).c_str();
}

// Records of a list by full name, the first of each name: the shadow
// look-ups stay linear in the model's size.
std::unordered_map<std::string, topaz::Resource*> byName(const obsidian::ObjectVector& list)
{
    // The pointers are borrowed from the list, so a map is good only while the list keeps its
    // records. The steps build it from a list that an earlier step has finished.
    std::unordered_map<std::string, topaz::Resource*> map;
    for (obsidian::s32 i = 0; i < list.getArraySize(); ++i)
        if (auto* r = list.getAs<topaz::Resource>(i))
            map.emplace(r->getFullName(), r);
    return map;
}

topaz::Resource* lookUp(const std::unordered_map<std::string, topaz::Resource*>& map, const std::string& name)
{
    auto it = map.find(name);
    return it != map.end() ? it->second : nullptr;
}

std::string shadowName(const topaz::Resource* r) { return std::string(r != nullptr ? r->getFullName() : "") + kShadowSuffix; }

// The number goes into _userID, where ModelLoader::buildTexture reads it back; the variant is
// attached without a value being set.
topaz::Parameter* newParameter(const char* name, std::uint32_t userID)
{
    auto* p = make<topaz::Parameter>();
    auto* v = make<topaz::Variant>();
    if (p == nullptr || v == nullptr)
        return p;
    p->_name = name;
    p->_userID = userID;
    p->_value = v; // the parameter takes the creator's reference
    return p;
}

} // namespace

VisibilityTable::~VisibilityTable()
{
    for (auto& [name, entry] : _entries)
        for (obsidian::Object* r : entry._records)
            r->release();
}

// Flags add up over all uses of a name. A batch used by an opaque visible shape (1 + 8) and by a
// punch-through caster (2 + 16) ends with 27. A record met again adds its flags but no second
// reference.
void VisibilityTable::add(obsidian::Object* record, const char* fullName, std::uint32_t flags)
{
    if (record == nullptr)
        return;
    VisibilityEntry& e = _entries[fullName != nullptr ? fullName : ""];
    e._flags |= flags;
    if (std::find(e._records.begin(), e._records.end(), record) == e._records.end()) {
        record->addRef();
        e._records.push_back(record);
    }
}

std::uint32_t VisibilityTable::flagsOf(const char* fullName) const
{
    auto it = _entries.find(fullName != nullptr ? fullName : "");
    return it != _entries.end() ? it->second._flags : 0;
}

// An entry with both flags goes into both lists, with a separate reference for each, and the
// caller must release every item. An entry with neither flag appears in neither list. front() is
// valid because add creates an entry only together with a record.
void VisibilityTable::split(std::vector<Item>& visible, std::vector<Item>& casters) const
{
    for (const auto& [name, entry] : _entries) {
        // Full names are expected unique per kind; the first record stands for its name.
        obsidian::Object* r = entry._records.front();
        if (entry._flags & kCameraVisible) {
            r->addRef();
            visible.push_back({r, entry._flags});
        }
        if (entry._flags & kShadowCaster) {
            r->addRef();
            casters.push_back({r, entry._flags});
        }
    }
}

void PreparationPass::run(bool allowTransparentCasters)
{
    // The flags must be gathered while the lists and meshes still hold the source records, since
    // the steps below replace them.
    collectVisibilityFlags(allowTransparentCasters);
    buildEnvironmentLevels();
    buildShadowDeclarations();
    buildShadowVertexBuffers();
    buildShadowBatches();
    buildStates();
    addShadowShapes();
}

void PreparationPass::collectVisibilityFlags(bool allowTransparentCasters)
{
    for (obsidian::s32 m = 0; m < _db._mesh.getArraySize(); ++m) {
        auto* mesh = _db._mesh.getAs<topaz::Mesh>(m);
        for (obsidian::s32 s = 0; mesh != nullptr && s < mesh->_shape.getArraySize(); ++s) {
            auto* shape = mesh->_shape.getAs<topaz::Shape>(s);
            // A skipped shape enters no table. Its flags then read as 0 unless another shape
            // shares its name, and addShadowShapes leaves it out of the mesh.
            if (shape == nullptr || shape->_state == nullptr || shape->_batch == nullptr)
                continue;
            topaz::State* t = shape->_state;
            std::uint32_t flags = fillFlags(t);
            bool present = false;
            const std::int32_t visible = intParameter(*t, "tsVisibleToCamera", present);
            // The defaults are opposite: a shape is visible unless told otherwise, but casts a
            // shadow only if tsShadowCaster is present and not 0.
            if (!present || visible != 0)
                flags |= kCameraVisible;
            const std::int32_t caster = intParameter(*t, "tsShadowCaster", present);
            if (_loader._shadowSupport && ((flags & kTransparent) == 0 || allowTransparentCasters) && present &&
                caster != 0)
                flags |= kShadowCaster;
            // The state, batch, buffers and layouts inherit the shape's flags, so whatever a
            // caster needs is marked as a caster too. Records that no accepted shape reaches stay
            // out of the tables and drop out of the rebuilt lists.
            _tables[kShapes].add(shape, shape->getFullName(), flags);
            _tables[kStates].add(t, t->getFullName(), flags);
            topaz::Batch* b = shape->_batch;
            _tables[kBatches].add(b, b->getFullName(), flags);
            for (obsidian::s32 v = 0; v < b->_vertexBufferList.getArraySize(); ++v) {
                auto* vb = b->_vertexBufferList.getAs<topaz::VertexBuffer>(v);
                if (vb == nullptr)
                    continue;
                _tables[kVertexBuffers].add(vb, vb->getFullName(), flags);
                if (vb->_vertexDeclaration != nullptr)
                    _tables[kLayouts].add(vb->_vertexDeclaration, vb->_vertexDeclaration->getFullName(), flags);
            }
        }
    }
}

void PreparationPass::buildEnvironmentLevels()
{
    std::vector<topaz::Texture*> environment;
    for (obsidian::s32 i = 0; i < _db._texture.getArraySize(); ++i) {
        auto* t = _db._texture.getAs<topaz::Texture>(i);
        if (t != nullptr && t->_textureType == "environment") {
            t->addRef();
            environment.push_back(t);
        }
    }
    if (environment.empty())
        return;
    const obsidian::s32 previous = _db._texture.getArraySize();
    // References are taken before the resize and every record is set again after it, so the
    // originals do not depend on what resize does with the old contents.
    std::vector<obsidian::Object*> kept;
    for (obsidian::s32 i = 0; i < previous; ++i) {
        obsidian::Object* t = _db._texture.get(i);
        if (t != nullptr)
            t->addRef();
        kept.push_back(t);
    }
    // Ten extra slots per environment texture: 6 textures with 2 environments among them grow to
    // 26, and the copies go into slots 6 to 25.
    _db._texture.resize(previous + 10 * obsidian::s32(environment.size()));
    for (obsidian::s32 i = 0; i < previous; ++i) {
        _db._texture.set(i, kept[std::size_t(i)]);
        if (kept[std::size_t(i)] != nullptr)
            kept[std::size_t(i)]->release();
    }
    obsidian::s32 slot = previous;
    for (topaz::Texture* e : environment) {
        // The row holds bare pointers; the database's list keeps the records alive. If two
        // environment textures share a full name, the later one replaces the whole row.
        auto& levels = _loader._environmentLevels[e->getFullName()];
        levels.fill(nullptr);
        levels[0] = e;
        for (int level = 1; level <= 10; ++level) {
            auto* c = static_cast<topaz::Texture*>(obsidian::Object::clone(e, false));
            // A failed copy leaves its level null in the row and uses no slot, so the copies that
            // follow close up.
            if (c == nullptr)
                continue;
            // A texture named sky gives sky_roughness1 to sky_roughness10. The distinct names keep
            // the copies apart from their source in look-ups by full name.
            const std::string suffix = "_roughness" + std::to_string(level);
            c->_fullName = (std::string(e->getFullName()) + suffix).c_str();
            c->_name = (std::string(e->getName()) + suffix).c_str();
            c->createUserParameters(0);
            c->createUserParameters(1);
            // The level travels with the record as this parameter, because the texture itself is
            // built later by ModelLoader::buildTexture.
            c->setUserParameter(0, newParameter("MaxMipLevel", std::uint32_t(level)));
            _db._texture.set(slot++, c);
            levels[std::size_t(level)] = c;
            c->release(); // the database's vector holds it
        }
        e->release();
    }
}

// Take A visible, B visible and casting, C casting only: the list becomes A, B, copy of B, copy of
// C, and C itself leaves it. The references from split keep the source records alive across the
// resize, so copy can still read C.
template <typename T, typename Copy>
void PreparationPass::rebuild(obsidian::ObjectVector& list, Table table, Copy copy)
{
    std::vector<VisibilityTable::Item> visible, casters;
    _tables[table].split(visible, casters);
    list.resize(obsidian::s32(visible.size() + casters.size()));
    obsidian::s32 i = 0;
    for (const VisibilityTable::Item& item : visible) {
        list.set(i++, item.record);
        item.record->release();
    }
    for (const VisibilityTable::Item& item : casters) {
        T* c = copy(*static_cast<T*>(item.record), item.flags);
        // A copy that could not be made still fills its slot with null, so the list keeps the
        // length set above.
        list.set(i++, c);
        if (c != nullptr)
            c->release();
        item.record->release();
    }
}

void PreparationPass::buildShadowDeclarations()
{
    rebuild<topaz::VertexDeclaration>(_db._vertexDeclaration, kLayouts,
                                      [](topaz::VertexDeclaration& d, std::uint32_t flags) {
        auto* c = make<topaz::VertexDeclaration>();
        if (c == nullptr)
            return c;
        copyNames(*c, d);
        std::vector<topaz::VertexElement*> kept;
        // The flags are those merged over all users of the layout, so a single punch-through shape
        // is enough to keep the texture coordinates for every buffer that shares it.
        for (topaz::u32 i = 0; i < d.getElementNumber(); ++i)
            if (topaz::VertexElement* e = d.getElement(i); e != nullptr && keptForShadow(e->_semantics, flags))
                kept.push_back(e);
        // The elements are collected first because the count must be known here. They keep their
        // order, but dropping some moves the offsets of the rest, which is why copyShadowVertices
        // asks both layouts for offsets.
        c->createVertexElements(obsidian::s32(kept.size()));
        for (std::size_t j = 0; j < kept.size(); ++j) {
            topaz::VertexElement* e = c->getElement(topaz::u32(j));
            e->_semantics = kept[j]->_semantics;
            e->_elementType = kept[j]->_elementType;
            e->_index = kept[j]->_index;
        }
        return c;
    });
}

// The caller must supply room for the vertex count times the shadow layout's vertex size in out.
void PreparationPass::copyShadowVertices(const topaz::VertexBuffer& v, const topaz::VertexDeclaration& shadow,
                                         std::uint32_t flags, std::uint8_t* out)
{
    const topaz::VertexDeclaration* d = v._vertexDeclaration;
    const std::int32_t s = shadow.getVertexSize();
    if (d == nullptr || s <= 0 || out == nullptr)
        return;
    const std::uint32_t n = v._vertexNumber;
    std::memset(out, 0, std::size_t(n) * std::size_t(s)); // attributes this buffer's filter skips stay zero
    const std::int32_t stride = d->getVertexSize();
    // The product is formed in 64 bits: 100,000,000 vertices of 48 bytes make 4.8 billion, which
    // would wrap in 32 bits and pass the check. If the data is missing or too short, the output
    // stays all zero.
    if (v._chunkData == nullptr || stride <= 0 || std::uint64_t(n) * std::uint64_t(stride) > v._dataSize)
        return;
    for (topaz::u32 i = 0; i < d->getElementNumber(); ++i) {
        const topaz::VertexElement* e = d->getElement(i);
        if (e == nullptr || !keptForShadow(e->_semantics, flags))
            continue;
        // Found by semantics and index, not by position: a layout shared with punch-through casters
        // keeps texture coordinates that this buffer's filter skips.
        const std::int32_t at = shadow.findElement(e->_semantics, e->_index);
        const std::uint32_t size = topaz::VertexElement::getTypeSize(e->_elementType);
        if (at < 0)
            continue;
        // With a source stride of 32 and coordinates at offset 24, going to a shadow stride of 20
        // and offset 12, vertex 2 is copied from byte 88 to byte 52.
        const std::uint32_t from = d->getElementOffset(i), to = shadow.getElementOffset(topaz::u32(at));
        for (std::uint32_t k = 0; k < n; ++k)
            std::memcpy(out + std::size_t(k) * std::size_t(s) + to, v._chunkData + std::size_t(k) * std::size_t(stride) + from,
                        size);
    }
}

void PreparationPass::buildShadowVertexBuffers()
{
    // These are the layouts left by buildShadowDeclarations, so the shadow copies are already
    // among them.
    const auto layouts = byName(_db._vertexDeclaration);
    rebuild<topaz::VertexBuffer>(_db._vertexBuffer, kVertexBuffers, [&](topaz::VertexBuffer& v, std::uint32_t flags) {
        auto* c = make<topaz::VertexBuffer>();
        if (c == nullptr)
            return c;
        copyNames(*c, v);
        auto* d = static_cast<topaz::VertexDeclaration*>(lookUp(layouts, shadowName(v._vertexDeclaration)));
        const std::int32_t s = d != nullptr ? d->getVertexSize() : 0;
        const std::uint32_t n = v._vertexNumber;
        const std::size_t bytes = s > 0 ? std::size_t(n) * std::size_t(s) : 0;
        // An empty buffer still asks for one byte, so a null block means that the allocation
        // failed. The loader owns the block, because the record only points to it and is used
        // after the pass has ended.
        std::uint8_t* block = _loader.ownBlock(bytes != 0 ? bytes : 1);
        // Only the punch-through bit matters to the filter. These are the buffer's own flags,
        // which can be narrower than those of a shared layout.
        if (d != nullptr && block != nullptr)
            copyShadowVertices(v, *d, flags & kPunchThrough, block);
        c->_vertexNumber = n;
        c->_dataSize = topaz::u32(bytes);
        c->_chunkFileName = "none";
        c->_chunkData = block;
        c->_chunkOffset = 0;
        c->_stride = topaz::u32(s > 0 ? s : 0);
        c->_vertexDeclaration = d;
        c->_billboardType = v._billboardType;
        return c;
    });
}

void PreparationPass::buildShadowBatches()
{
    const auto buffers = byName(_db._vertexBuffer);
    rebuild<topaz::Batch>(_db._batch, kBatches, [&](topaz::Batch& b, std::uint32_t) {
        auto* c = make<topaz::Batch>();
        if (c == nullptr)
            return c;
        copyNames(*c, b);
        c->_polygonNumber = b._polygonNumber;
        c->_primitiveType = b._primitiveType;
        c->_primitiveNumber = b._primitiveNumber;
        c->_indexStart = b._indexStart;
        c->_indexNumber = b._indexNumber;
        c->_startNumber = b._startNumber;
        c->_endNumber = b._endNumber;
        c->_vertexNumber = b._vertexNumber;
        // The index buffer is shared with the source. This works because the shadow vertices keep
        // the count and order of the originals, so every index still means the same vertex.
        c->_indexBuffer = b._indexBuffer;
        c->_vertexBufferList.resize(b._vertexBufferList.getArraySize());
        // Each copy keeps the position its source had in the list. A buffer without a shadow copy
        // leaves null there.
        for (obsidian::s32 i = 0; i < b._vertexBufferList.getArraySize(); ++i)
            c->_vertexBufferList.set(i, lookUp(buffers, shadowName(b._vertexBufferList.getAs<topaz::Resource>(i))));
        return c;
    });
}

void PreparationPass::buildStates()
{
    rebuild<topaz::State>(_db._state, kStates, [](topaz::State& t, std::uint32_t flags) {
        auto* c = make<topaz::State>();
        if (c == nullptr)
            return c;
        copyNames(*c, t);
        const bool punch = (flags & kPunchThrough) != 0;
        // A transparent caster, let in by the switch, also ends up opaque here; only punch-through
        // keeps its own fill type.
        c->_fillType = punch ? topaz::kFILL_PUNCHTHROUGH : topaz::kFILL_OPAQUE;
        c->_alphaRef = t._alphaRef;
        c->_depthBias = -2;
        c->_depthBiasSlope = -4.0f;
        c->_cullMode = t._cullMode;
        c->_maxInfluence = t._maxInfluence;
        // Source times one plus destination times zero: the copy overwrites the target whatever
        // blending the source state used.
        c->_blendOperation = topaz::kBLENDOPERATION_ADD;
        c->_blendFactorSrc = topaz::kBLENDFACTOR_ONE;
        c->_blendFactorDst = topaz::kBLENDFACTOR_ZERO;
        // Only punch-through needs a texture, to go with the alpha reference and the texture
        // coordinates its vertices kept. Textures of other types are left out.
        if (punch) {
            std::vector<obsidian::Object*> base;
            for (obsidian::s32 i = 0; i < t._texture.getArraySize(); ++i)
                if (auto* tex = t._texture.getAs<topaz::Texture>(i); tex != nullptr && tex->_textureType == "base")
                    base.push_back(tex);
            c->_texture.resize(obsidian::s32(base.size()));
            for (std::size_t i = 0; i < base.size(); ++i)
                c->_texture.set(obsidian::s32(i), base[i]);
        }
        c->_lighting = "shadowcaster";
        return c;
    });
    // The visible states are normalised, the copies (appended last) are not.
    std::vector<VisibilityTable::Item> visible, casters;
    // This comes after rebuild, so the copies were taken from the source states before
    // normaliseState gets to change them. The tables still hold the source records, so split gives
    // the same items again.
    _tables[kStates].split(visible, casters);
    for (VisibilityTable::Item& item : visible) {
        normaliseState(_loader, *static_cast<topaz::State*>(item.record));
        item.record->release();
    }
    // The casters are not needed here, but split added a reference to each of them that has to be
    // given back.
    for (VisibilityTable::Item& item : casters)
        item.record->release();
}

void PreparationPass::addShadowShapes()
{
    const auto states = byName(_db._state);
    const auto batches = byName(_db._batch);
    for (obsidian::s32 m = 0; m < _db._mesh.getArraySize(); ++m) {
        auto* mesh = _db._mesh.getAs<topaz::Mesh>(m);
        if (mesh == nullptr)
            continue;
        // The shapes are collected with references before createShapes sets up the new slots, so
        // that they outlive the old list. A shape that is both visible and casting is held twice,
        // once for each list.
        std::vector<topaz::Shape*> visible, casters;
        for (obsidian::s32 s = 0; s < mesh->_shape.getArraySize(); ++s) {
            auto* shape = mesh->_shape.getAs<topaz::Shape>(s);
            if (shape == nullptr)
                continue;
            const std::uint32_t f = _tables[kShapes].flagsOf(shape->getFullName());
            if (f & kCameraVisible) {
                shape->addRef();
                visible.push_back(shape);
            }
            if (f & kShadowCaster) {
                shape->addRef();
                casters.push_back(shape);
            }
        }
        // Visible shapes first, then the shadow casters' copies; each slot takes over our reference.
        mesh->createShapes(topaz::u32(visible.size() + casters.size()));
        topaz::u32 i = 0;
        // The receiver mark goes on the original shape, and only if shadows are on and its state
        // has a tsShadowReceiver other than 0.
        for (topaz::Shape* s : visible) {
            bool present = false;
            if (s->_state != nullptr && intParameter(*s->_state, "tsShadowReceiver", present) != 0 && present &&
                _loader._shadowSupport)
                s->_flag |= 0x200;
            mesh->setShape(i++, s);
        }
        for (topaz::Shape* s : casters) {
            auto* c = make<topaz::Shape>();
            if (c != nullptr) {
                copyNames(*c, *s);
                // Both look-ups rely on the rebuilt lists. They give null if the copy of the state
                // or batch could not be made.
                c->_state = static_cast<topaz::State*>(lookUp(states, shadowName(s->_state)));
                c->_batch = static_cast<topaz::Batch*>(lookUp(batches, shadowName(s->_batch)));
                c->_boundingSphere = s->_boundingSphere;
                c->_boundingBoxCenter = s->_boundingBoxCenter;
                c->_boundingBoxSize = s->_boundingBoxSize;
                c->_blendTargetName = s->_blendTargetName;
                // The visible shapes were marked first, so a caster that also receives passes that
                // bit on: flags of 0 become 0x200 on the original and 0x300 on the copy.
                c->_flag = s->_flag | 0x100;
            }
            // The slot is filled even when the copy is null, which keeps i in step with the count
            // given to createShapes. The source's reference is released because the slot holds the
            // copy instead.
            mesh->setShape(i++, c);
            s->release();
        }
    }
}

} // namespace onyx::cjasper
