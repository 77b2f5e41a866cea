// The lit 3D pixel format's parameters, its texture classifier and its per-draw values.
#include "zircon/resource/format/PS3D.h"

#include <cstdio>
#include <cstring>

#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/FormatKind.h"

namespace zircon::resource::format {

namespace {
// Registers the ids of the 3D pixel constants and samplers, then fills part of them for each draw.
// Mesh values come first, then the material's user parameters, its classified textures and their
// UV scrolls, and last the delegates. The tables below tie material parameter names to the ids
// given in the constructor, so both must change together. Texture classification keeps a running
// layer count in the format object, which has to be reset before a draw's textures are walked.
struct Local {
    std::uint32_t id;
    const char* name;
};
// Vector parameters of the material, each pointed at only when present.
constexpr Local kLocals[] = {
    {2, "specular"},
    {3, "fresnel"},
    {4, "incandescence"},
    {6, "tsDirectionLightingDirection"},
    {8, "tsDirectionLightingColor"},
    {10, "tsHemisphereLightingDirection"},
    {13, "tsHemisphereLightingSky"},
    {14, "tsHemisphereLightingGround"},
    {26, "tsPointLightingPosition0"},
    {27, "tsPointLightingPosition1"},
    {28, "tsPointLightingPosition2"},
    {29, "tsPointLightingPosition3"},
    {30, "tsPointLightingColor0"},
    {31, "tsPointLightingColor1"},
    {32, "tsPointLightingColor2"},
    {33, "tsPointLightingColor3"},
    {34, "tsPointLightingNumber"},
    {39, "tsSoftEdge"},
    {36, "tsNoLightingShadowColor"},
};
// ORDER UVSCROLL
constexpr Local kUVScrolls[] = {
    {50, "tsUVScrollUV0"},    {51, "tsUVScrollUV1"},      {52, "tsUVScrollUV2"},
    {53, "tsUVScrollNormal"}, {54, "tsUVScrollSpecular"}, {55, "tsUVScrollIncandescence"},
};
// Bit tested in the record flags of an "environment" texture: set selects TextureSphere (47),
// clear selects TextureCube (46).
constexpr std::uint32_t kSphereMapFlag = 0x8;
} // namespace

// Ids are written as literals here and again in the tables and setParameters, so renumbering one
// means changing every use. The ids registered with a last argument of 2 are never set by
// setParameters itself.
PS3D::PS3D()
{
    setName("zircon::resource::format::PS3D");
    addParameter("mtxWorld", 0, 1);
    addParameter("mtxView", 1, 2);
    addParameter("Specular", 2, 0);
    addParameter("Fresnel", 3, 0);
    addParameter("Incandescence", 4, 0);
    addLightDirection(0, "DLightDirec", 5);
    addParameter("DLightDirecL", 6, 0);
    addParameter("DLightColor", 7, 2);
    addParameter("DLightColorL", 8, 0);
    addLightDirection(1, "HSLightDirec", 9);
    addParameter("HSLightDirecL", 10, 0);
    addParameter("HSLightColor1", 11, 2);
    addParameter("HSLightColor2", 12, 2);
    addParameter("HSLightColor1L", 13, 0);
    addParameter("HSLightColor2L", 14, 0);
    addParameter("DLightDirecW", 15, 2);
    addParameter("HSLightDirecW", 16, 2);
    char name[32];
    // Positions and colours form two runs of four, not pairs: light 3 gets position id 20 and
    // colour id 24. The name buffer is overwritten at each step.
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "PLightPosition%u", i);
        addLightPosition(i, name, 17 + i);
        std::snprintf(name, sizeof name, "PLightColor%u", i);
        addParameter(name, 21 + i, 2);
    }
    addParameter("PLightNumber", 25, 2);
    // The "L" set follows the same layout from 26 and 30, which the tsPointLighting entries of
    // kLocals rely on: tsPointLightingColor2 is 32, as is PLightColor2L.
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "PLightPosition%uL", i);
        addParameter(name, 26 + i, 0);
        std::snprintf(name, sizeof name, "PLightColor%uL", i);
        addParameter(name, 30 + i, 0);
    }
    addParameter("PLightNumberL", 34, 0);
    addParameter("NoLightingShadowColor", 35, 2);
    addParameter("NoLightingShadowColorLocal", 36, 0);
    addParameter("ShadowParam", 37, 2);
    addParameter("LightMapState", 38, 2);
    addParameter("SoftEdgeVolume", 39, 0);
    addTexture("Texture0", 40, 0);
    addTexture("Texture1", 41, 0);
    addTexture("Texture2", 42, 0);
    addTexture("TextureN", 43, 0);
    addTexture("TextureS", 44, 0);
    addTexture("TextureI", 45, 0);
    addTexture("TextureCube", 46, 0);
    addTexture("TextureSphere", 47, 0);
    addTexture("TextureCubeGlobal", 48, 2);
    addTexture("TextureSphereGlobal", 49, 2);
    // Each UV id is its sampler's id plus ten, for example Texture2 at 42 and Texture2UV at 52.
    addParameter("Texture0UV", 50, 0);
    addParameter("Texture1UV", 51, 0);
    addParameter("Texture2UV", 52, 0);
    addParameter("TextureNUV", 53, 0);
    addParameter("TextureSUV", 54, 0);
    addParameter("TextureIUV", 55, 0);
    addTexture("TextureShadow", 56, 2);
    addTexture("TextureLight", 57, 2);
    addTexture("TextureDepth", 58, 2);
    // Ten samplers at 40 to 49 and three at 56 to 58 make the thirteen.
    setTextureNumber(13);
}

std::int32_t PS3D::getTextureParameterId(const jasper::sync::SyncTextureTemplate* holder)
{
    if (holder == nullptr)
        return -1;
    // Counts first, then maps, so the first call after a reset gives 40 and the third 42. From the
    // fourth on the result is -1, and the texture is not bound.
    auto nextLayer = [this]() -> std::int32_t {
        ++_layerCounter;
        return _layerCounter <= 3 ? std::int32_t(39 + _layerCounter) : -1;
    };
    const jasper::resource::Texture* texture = holder->getResource();
    // A holder without a texture still uses up a layer, which keeps later unnumbered textures in
    // their places; a null holder above uses none.
    if (texture == nullptr)
        return nextLayer();
    const char* name = texture->getName();
    if (std::strcmp(name, "base") == 0 || std::strcmp(name, "none") == 0) {
        // Record id 0 means no fixed layer and takes the next counted one. Ids 1 to 3 map straight
        // to 40 to 42 without moving the counter, and larger ids give -1.
        const std::uint32_t layer = texture->getRecordId();
        if (layer == 0)
            return nextLayer();
        return layer <= 3 ? std::int32_t(39 + layer) : -1;
    }
    if (std::strcmp(name, "normal") == 0)
        return 43;
    if (std::strcmp(name, "specular") == 0)
        return 44;
    if (std::strcmp(name, "incandescence") == 0)
        return 45;
    if (std::strcmp(name, "environment") == 0)
        return (texture->getRecordFlags() & kSphereMapFlag) != 0 ? 47 : 46;
    return -1;
}

void PS3D::setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                         jasper::scene::element::Material* material, void* userArg)
{
    if (owner != nullptr) {
        jasper::scene::parameters::MeshParameters& mesh = owner->getParameters();
        setParameter(0, &mesh.getWorldMatrix());
        // Light index 0 belongs to DLightDirec and index 1 to HSLightDirec, matching the indices
        // given to addLightDirection. Each is read only when the mesh's direction count covers it.
        if (mesh.getDirectionMax() > 0)
            setParameter(5, mesh.getLocalLightDirection(0));
        if (mesh.getDirectionMax() > 1)
            setParameter(9, mesh.getLocalLightDirection(1));
        // Stops at the four registered positions or the mesh's own count, whichever is smaller:
        // with two positions only ids 17 and 18 are set.
        for (std::uint32_t i = 0; i < 4 && i < mesh.getPositionMax(); ++i)
            setParameter(17 + i, mesh.getLocalLightPosition(i));
    }
    if (material != nullptr) {
        for (const Local& local : kLocals)
            if (jasper::resource::UserParameter* p = material->getUserParameter(local.name))
                setParameter(local.id, p->getValue());
        // The count outlives the draw because it is a member. Without this reset, a draw following
        // one that used three counted layers would get -1 for its first unnumbered texture.
        resetLayerCounter();
        const std::uint32_t textures = material->getStateTextureNumber();
        for (std::uint32_t i = 0; i < textures; ++i) {
            const jasper::sync::SyncTextureTemplate* holder = material->getTexture(i);
            const std::int32_t id = getTextureParameterId(holder);
            // Tests the signed id before the cast, since -1 would otherwise turn into a huge
            // unsigned id.
            if (id >= 0)
                setParameter(std::uint32_t(id), holder);
        }
        for (const Local& scroll : kUVScrolls)
            if (jasper::resource::UserParameter* p = material->getUserParameter(scroll.name))
                setParameter(scroll.id, p->getValue());
    }
    // Runs even when owner and material are both null, and after the values above have been set.
    ShaderManager::callFormatCallbacks(kKindPS3D, owner, ownerData, material, userArg);
}

} // namespace zircon::resource::format
