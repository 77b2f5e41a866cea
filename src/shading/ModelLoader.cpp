// The shading layer's model loader: prepares a loaded model database for the built-in lighting model and shadows.
#include "shading/ModelLoader.h"

#include <cmath>
#include <cstring>
#include <new>

#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Shape.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/State.h"
#include "shading/AdditionalMethod.h"
#include "shading/Mesh.h"
#include "shading/ModelFactory.h"
#include "shading/PreparationPass.h"

namespace onyx::cjasper {

// Extends the base model loader with lighting and shadow data, mostly by wrapping its build steps.
// onBuildResources runs a PreparationPass over the loaded database and then calls onPrepared; the
// build overrides call the base version and adjust the records or results around it. The pass
// leaves its results in this object: the environment records by level, and the memory blocks its
// shadow vertex buffers point into, which therefore live as long as the loader. The switches and
// the mesh environment key are read during loading and building, so they have to be set
// beforehand.
ModelLoader::ModelLoader() { jasper::resource::ModelLoader::setFactory(ModelFactory::getDefault()); }

ModelLoader::~ModelLoader()
{
    // The level table holds plain pointers without references, so there is nothing to release in
    // it. The blocks are members and go after this body, so they outlast the objects released
    // here.
    _environmentLevels.clear();
    for (obsidian::Object* o : _objects)
        o->release();
}

std::uint8_t* ModelLoader::ownBlock(std::size_t size)
{
    // A failed allocation gives null and stores nothing. The bytes are not initialised. The
    // returned address stays valid while _blocks grows, because only the owning pointers move.
    auto block = std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
    std::uint8_t* raw = block.get();
    if (raw != nullptr)
        _blocks.push_back(std::move(block));
    return raw;
}

// Takes over the caller's reference: there is no addRef here, and the destructor does the matching
// release.
void ModelLoader::ownObject(obsidian::Object* object)
{
    if (object != nullptr)
        _objects.push_back(object);
}

topaz::Texture* ModelLoader::getEnvironmentLevel(const char* fullName, std::uint32_t level) const
{
    auto it = _environmentLevels.find(fullName != nullptr ? fullName : "");
    return it != _environmentLevels.end() && level <= 10 ? it->second[level] : nullptr;
}

void ModelLoader::onBuildResources()
{
    // onPrepared comes second so that a derived loader sees the rebuilt lists. Without a database
    // the pass is skipped, but the hook still runs.
    prepareDatabase();
    onPrepared();
}

void ModelLoader::prepareDatabase() { runPreparation(_transparentShadowCasters); }

void ModelLoader::runPreparation(bool allowTransparentCasters)
{
    if (_pTopazDB == nullptr)
        return;
    PreparationPass pass(*this, *_pTopazDB);
    pass.run(allowTransparentCasters);
}

bool ModelLoader::load(jasper::resource::SeparateReader::ReadFunction read, void* file, bool)
{
    return jasper::resource::ModelLoader::load(read, file, true);
}

bool ModelLoader::loadKeepingShadowData(jasper::resource::SeparateReader::ReadFunction read, void* file, bool loadData)
{
    return jasper::resource::ModelLoader::load(read, file, loadData || _shadowSupport);
}

jasper::resource::Texture* ModelLoader::buildTexture(topaz::Texture* record)
{
    jasper::resource::Texture* texture = jasper::resource::ModelLoader::buildTexture(record);
    if (texture == nullptr || record == nullptr || !(record->_textureType == "environment"))
        return texture;
    // The pass stores the level in _userID, not in the parameter's value, so the copy for level 3
    // gets max mip level 3. Without this parameter the texture keeps what the base set.
    for (obsidian::s32 i = 0; i < record->_userParameter.getArraySize(); ++i)
        if (auto* p = record->_userParameter.getAs<topaz::Parameter>(i); p != nullptr && p->_name == "MaxMipLevel")
            texture->setMaxMipLevel(p->_userID);
    return texture;
}

jasper::resource::State* ModelLoader::buildState(topaz::State* record)
{
    // A state that is already built goes straight to the base, so its record is not split again
    // and its attributes are not added twice.
    if (record == nullptr || findState(record->getFullName()) != nullptr)
        return jasper::resource::ModelLoader::buildState(record);
    std::vector<topaz::Parameter*> attributes, constants;
    for (obsidian::s32 i = 0; i < record->_userParameter.getArraySize(); ++i) {
        auto* p = record->_userParameter.getAs<topaz::Parameter>(i);
        if (p == nullptr)
            continue;
        // This reference keeps the parameter alive while the record's list is cut down below.
        // Parameters with the IDs 0, 7, 0 leave two constants in the record and one attribute for
        // the finished state.
        p->addRef();
        (p->_userID != 0 ? attributes : constants).push_back(p);
    }
    record->_userParameter.resize(obsidian::s32(constants.size()));
    for (std::size_t i = 0; i < constants.size(); ++i)
        record->_userParameter.set(obsidian::s32(i), constants[i]);
    // The build has to follow the cut, so that the base sees the constants alone.
    jasper::resource::State* state = jasper::resource::ModelLoader::buildState(record);
    if (state != nullptr)
        for (topaz::Parameter* a : attributes) {
            const topaz::Variant* v = a->_value;
            if (v == nullptr)
                continue;
            // The type selects which field of the variant is read; a type outside 0 to 3 adds
            // nothing.
            switch (v->_variantType) {
            case 0:
                state->addStaticUserParameterFloat(a->_name.c_str(), v->_valueF32);
                break;
            case 1:
                state->addStaticUserParameterS32(a->_name.c_str(), v->_valueS32);
                break;
            case 2:
                state->addStaticUserParameterVector4(a->_name.c_str(), v->_valueColor);
                break;
            case 3:
                state->addStaticUserParameterStr(a->_name.c_str(), v->_valueString.c_str());
                break;
            default:
                break;
            }
        }
    for (topaz::Parameter* p : attributes)
        p->release();
    for (topaz::Parameter* p : constants)
        p->release();
    return state;
}

void ModelLoader::buildMesh(topaz::Mesh* record, jasper::scene::element::Mesh* mesh)
{
    jasper::resource::ModelLoader::buildMesh(record, mesh);
    // With another factory the mesh may not be this layer's Mesh; the cast then gives null and the
    // key is not stored.
    if (auto* own = dynamic_cast<Mesh*>(mesh))
        own->_environmentKey = _meshEnvironmentKey;
}

std::uint32_t ModelLoader::lightingTerms(const jasper::resource::State* state, bool forceDiffuse)
{
    std::uint32_t bits = forceDiffuse ? 1u : 0u;
    if (state == nullptr)
        return bits;
    // A NaN component differs from everything.
    auto differs = [](float v, float from) { return !(v == from); };
    // A missing parameter and one that is not a Vector4 both return false, so neither can set a
    // bit.
    auto vec = [&](const char* name, agate::Vector4& out) {
        const jasper::resource::UserParameter* p = state->getUserParameter(name);
        if (p == nullptr || p->getType() != jasper::resource::ParameterType_Vector4)
            return false;
        out = p->getVector4();
        return true;
    };
    agate::Vector4 v;
    // White is neutral here, alpha included: (1, 1, 1, 1) sets no bit, while (1, 1, 1, 0.5) does.
    if (vec("diffuse", v) && (differs(v.x, 1) || differs(v.y, 1) || differs(v.z, 1) || differs(v.w, 1)))
        bits |= 1u;
    if (vec("specular", v) && (differs(v.x, 1) || differs(v.y, 1) || differs(v.z, 1) || differs(v.w, 1)))
        bits |= 2u;
    if (vec("incandescence", v) && (differs(v.x, 0) || differs(v.y, 0) || differs(v.z, 0)))
        bits |= 4u;
    const char* lights[] = {"tsDirectionLightingDirection", "tsDirectionLightingColor", "tsHemisphereLightingDirection",
                            "tsHemisphereLightingSky", "tsHemisphereLightingGround"};
    // The array order fixes the bits: index 0 gives 8, the sky at index 3 gives 64 and index 4
    // gives 128. The w component is ignored, and a zero vector counts as no light.
    for (int i = 0; i < 5; ++i)
        if (vec(lights[i], v) && (differs(v.x, 0) || differs(v.y, 0) || differs(v.z, 0)))
            bits |= 8u << i;
    return bits;
}

void ModelLoader::createShape(topaz::Shape* record, jasper::scene::element::Shape** out,
                              jasper::scene::element::BBSharedBuffers* buffers)
{
    jasper::resource::ModelLoader::createShape(record, out, buffers);
    jasper::scene::element::Shape* shape = out != nullptr ? *out : nullptr;
    if (shape == nullptr)
        return;
    jasper::scene::element::Material* material = shape->getMaterial();
    jasper::resource::State* state = material != nullptr ? material->getState() : nullptr;
    if (auto* terms = dynamic_cast<AdditionalMethod*>(shape))
        terms->addLightingTerms(lightingTerms(state, _forceDiffuse));
    // The mask belongs to the state, not the shape, so it applies wherever the same state object
    // is used.
    if ((shape->getFlags() & 4u) != 0 && state != nullptr)
        state->setColorWriteMask(false, false, false, false);
}

void ModelLoader::setFactory(jasper::resource::ModelFactory* factory)
{
    jasper::resource::ModelLoader::setFactory(factory);
}

} // namespace onyx::cjasper
