// Framework meshes and shapes: the selector swap, scene-unit flag checks and the local-material tables.
#include "zircon/cjasper/FrameworkElements.h"

#include "jasper/resource/Batch.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/scene/element/Material.h"
#include "zircon/cjasper/LocalMaterial.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSelector.h"
#include "zircon/scene/SceneUnit.h"

namespace zircon::cjasper {

namespace {

// Makes the framework selector of the mesh's shader set (or the manager's override) current for one scope.
class SelectorScope {
public:
    // The shader manager's override selector wins over the mesh's own choice; without one, the
    // alternate shader set takes the 2D selector and the normal set the 3D one. If a manager or
    // the selector is missing, the scope stays inactive and changes nothing.
    explicit SelectorScope(const Mesh& mesh)
    {
        _resources = jasper::resource::ResourceManager::getInstance();
        resource::ShaderManager* shaders = resource::ShaderManager::getInstance();
        if (_resources == nullptr || shaders == nullptr)
            return;
        jasper::resource::ShaderSelector* chosen = shaders->getOverrideSelector();
        // The cast gives both branches of the conditional one common base type.
        if (chosen == nullptr)
            chosen = mesh.usesAlternateShaderSet()
                         ? static_cast<jasper::resource::ShaderSelector*>(shaders->getSelector2D())
                         : shaders->getSelector3D();
        if (chosen == nullptr)
            return;
        // Saved before the swap so that nested scopes unwind in reverse order, each putting back
        // what it found.
        _previous = _resources->getShaderSelector();
        _resources->setShaderSelector(chosen);
        _active = true;
    }
    ~SelectorScope()
    {
        if (_active)
            _resources->setShaderSelector(_previous);
    }
    // A copy would restore the previous selector a second time, possibly over one set in between.
    SelectorScope(const SelectorScope&) = delete;
    SelectorScope& operator=(const SelectorScope&) = delete;
    bool active() const { return _active; }

private:
    jasper::resource::ResourceManager* _resources = nullptr;
    jasper::resource::ShaderSelector* _previous = nullptr;
    // Kept apart from _previous because null is a valid previous selector that still has to be
    // restored.
    bool _active = false;
};

// The sub-scene's user-shader provider installed in the shader manager while a local material selects.
class ProviderScope {
public:
    // A null provider is installed like any other, so a sub-scene without one hides an outer
    // provider for the length of the scope.
    explicit ProviderScope(resource::UserShaderProvider* provider) : _shaders(resource::ShaderManager::getInstance())
    {
        if (_shaders == nullptr)
            return;
        _previous = _shaders->getUserShaderProvider();
        _shaders->setUserShaderProvider(provider);
    }
    ~ProviderScope()
    {
        if (_shaders != nullptr)
            _shaders->setUserShaderProvider(_previous);
    }
    ProviderScope(const ProviderScope&) = delete;
    ProviderScope& operator=(const ProviderScope&) = delete;

private:
    resource::ShaderManager* _shaders;
    resource::UserShaderProvider* _previous = nullptr;
};

// The dynamic_cast gives null both for a null shape and for one without the tag interface, so
// callers may pass either and get 0.
std::uint32_t shadingTag(const jasper::scene::element::Shape* shape)
{
    const auto* method = dynamic_cast<const onyx::cjasper::AdditionalMethod*>(shape);
    return method != nullptr ? method->getShadingTag() : 0;
}

} // namespace

// With a framework selector current, the renderer's base selection runs directly and the shading
// layer's version is skipped; that version is the fallback when no selector could be installed.
// The qualified names prevent a virtual call back into this method.
void Mesh::selectShaders(jasper::scene::parameters::SceneParameters* parameters, bool updateFormats)
{
    SelectorScope scope(*this);
    if (scope.active())
        jasper::scene::element::Mesh::selectShaders(parameters, updateFormats);
    else
        onyx::cjasper::Mesh::selectShaders(parameters, updateFormats);
}

void Mesh::updateLocalMaterials(std::uint32_t passId, const scene::SubScene& subScene)
{
    // One scope spans the whole loop, so local materials built or reselected for any shape see the
    // same framework selector.
    SelectorScope scope(*this);
    for (std::uint32_t i = 0; i < getShapeNumber(); ++i)
        if (ShapeExpansion* expansion = getShapeExpansion(getShape(i)))
            expansion->updateLocalMaterial(getShape(i), passId, subScene);
}

void Mesh::setShadowMatrix(const float m[16])
{
    agate::Matrix44 value;
    // The sixteen values are copied in the order given, with no transpose.
    for (int i = 0; i < 16; ++i)
        value.m[i] = m[i];
    _projectionA.set(value);
}

void Mesh::setLightMapMatrix(const float m[16])
{
    agate::Matrix44 value;
    for (int i = 0; i < 16; ++i)
        value.m[i] = m[i];
    _projectionB.set(value);
}

// Tells whether the stored environment key is out of date. Only masked bits count: with mask 6 and
// key 2, flags 3 match (both give 2), while flags 5 give 4 and ask for an update. The level is
// compared whole, outside the mask, and a mesh that does not follow the environment never asks.
bool Mesh::needsFlagUpdate(std::uint32_t flags, std::uint32_t level) const
{
    if (!_followEnvironment)
        return false;
    return (flags & _environmentMask) != (_environmentKey & _environmentMask) || level != _environmentKey2;
}

ShapeExpansion::~ShapeExpansion()
{
    // Both copies may hold the same material; each is given up once.
    Table& update = _localMaterials.get(0);
    Table& draw = _localMaterials.get(1);
    for (auto& [key, material] : update)
        if (material != nullptr)
            material->deleteLater();
    for (auto& [key, material] : draw) {
        // If both copies hold material A under a key, the first loop has already given it up and
        // it is skipped here; a different material B under that key still gets its own
        // deleteLater().
        auto same = update.find(key);
        if (material != nullptr && (same == update.end() || same->second != material))
            material->deleteLater();
    }
}

// Keeps one local material for each pair of pass id and pass value. An entry built for this
// sub-scene is only reselected; one built for another is retired and replaced. The result is
// stored even if it found no shaders, since the draw methods test for that themselves.
void ShapeExpansion::updateLocalMaterial(jasper::scene::element::Shape* shape, std::uint32_t passId,
                                         const scene::SubScene& subScene)
{
    if (shape == nullptr)
        return;
    // Installed ahead of both the reselect and the build below, so each of them runs with this
    // sub-scene's provider.
    ProviderScope provider(subScene.provider);
    _material = shape->getMaterial();
    if (_material == nullptr)
        return;
    const std::uint32_t passValue = subScene.getPassValue();
    const std::uint32_t key = makeKey(passId, passValue);
    // The sub-scene object identifies the pass a local material was built for.
    const auto pass = reinterpret_cast<std::uintptr_t>(&subScene);
    Table& table = _localMaterials.getUpdate();
    auto found = table.find(key);
    if (found != table.end() && found->second != nullptr) {
        if (found->second->isForPass(pass)) {
            found->second->reselect(pass);
            return;
        }
        found->second->deleteLater();
        // Cleared so the table does not offer the retired material while its replacement is being
        // built; the stores below then overwrite the key in both copies.
        found->second = nullptr;
    }
    auto* local = new LocalMaterial(_material);
    local->initialize(shape, pass);
    // The draw side reads the other copy; registration and drawing share the main thread, so both point at it.
    _localMaterials.get(0)[key] = local;
    _localMaterials.get(1)[key] = local;
}

// Draws just the local material and leaves the geometry to the caller. False means that nothing
// was applied for this pass and value.
bool ShapeExpansion::applyLocalMaterial(std::uint32_t pass, std::uint32_t passValue)
{
    Table& table = _localMaterials.getDraw();
    auto found = table.find(makeKey(pass, passValue));
    if (found == table.end() || found->second == nullptr || !found->second->hasShaders())
        return false;
    found->second->draw();
    return true;
}

// Draws the shape completely, materials and geometry, when a usable local material exists. False
// means nothing was touched and the caller still has to draw the shape in the usual way.
bool ShapeExpansion::drawWithLocalMaterial(jasper::scene::element::Shape* shape, std::uint32_t pass,
                                           std::uint32_t passValue)
{
    // Billboards build their quads in their own draw; they keep their material's shaders.
    if (shape == nullptr || isFrameworkBillBoardShape(shape))
        return false;
    Table& table = _localMaterials.getDraw();
    auto found = table.find(makeKey(pass, passValue));
    if (found == table.end() || found->second == nullptr || !found->second->hasShaders())
        return false;
    // The shape's own material goes first, so where both set the same state the local one has the
    // last word.
    if (jasper::scene::element::Material* material = shape->getMaterial())
        material->draw();
    found->second->draw();
    jasper::resource::Resource* batch = shape->getDrawBatch();
    // Still counts as handled: the materials are applied, but there is no geometry to submit.
    if (batch == nullptr)
        return true;
    // The static casts check nothing, so the draw mode must agree with the real type of the batch.
    if (shape->getDrawMode() == jasper::scene::element::Shape::kDrawIndexed)
        shape->getDrawCommand().drawIndexed(*static_cast<jasper::resource::IndexedBatch*>(batch));
    else
        shape->getDrawCommand().draw(*static_cast<jasper::resource::Batch*>(batch));
    return true;
}

std::uint32_t getTypeCode(const jasper::scene::element::Shape* shape) { return shadingTag(shape); }

// Both tests are needed, because a mesh of the shading layer passes the cast without being a
// framework mesh. Null gives false.
bool isFrameworkMesh(const jasper::scene::element::Mesh* mesh)
{
    const auto* shading = dynamic_cast<const onyx::cjasper::Mesh*>(mesh);
    return shading != nullptr && shading->getShadingTag() == Mesh::kTypeCode;
}

bool isFrameworkGeometryShape(const jasper::scene::element::Shape* shape)
{
    return shadingTag(shape) == GeometryShape::kTypeCode;
}

bool isFrameworkSkinningShape(const jasper::scene::element::Shape* shape)
{
    return shadingTag(shape) == SkinningShape::kTypeCode;
}

bool isFrameworkBillBoardShape(const jasper::scene::element::Shape* shape)
{
    return shadingTag(shape) == BillBoardShape::kTypeCode;
}

// The tag picks the concrete class first, and the return then converts it to its ShapeExpansion
// base with the right pointer adjustment. A new shape kind needs a branch here, or
// Mesh::updateLocalMaterials() passes over it. Null and untagged shapes are looked up with code 0.
ShapeExpansion* getShapeExpansion(jasper::scene::element::Shape* shape)
{
    const std::uint32_t code = shadingTag(shape);
    if (code == GeometryShape::kTypeCode)
        return static_cast<GeometryShape*>(shape);
    if (code == SkinningShape::kTypeCode)
        return static_cast<SkinningShape*>(shape);
    if (code == BillBoardShape::kTypeCode)
        return static_cast<BillBoardShape*>(shape);
    return nullptr;
}

} // namespace zircon::cjasper
