// The lit 3D vertex format's parameters and its per-draw values.
#include "zircon/resource/format/VS3D.h"

#include <cstdio>

#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/FormatKind.h"

namespace zircon::resource::format {

namespace {
// Material user parameters pointed at per draw, with their ids.
struct Local {
    // Must equal the id the constructor registers for the matching "L" parameter; 27, for
    // instance, is PLightNumberL.
    std::uint32_t id;
    const char* name;
};
// These ids hold for this format only: tsPointLightingNumber is 27 here but 34 in the 3D pixel
// format, so the two tables cannot be shared.
constexpr Local kLocals[] = {
    {7, "tsDirectionLightingDirection"}, {9, "tsHemisphereLightingDirection"}, {19, "tsPointLightingPosition0"},
    {20, "tsPointLightingPosition1"},   {21, "tsPointLightingPosition2"},       {22, "tsPointLightingPosition3"},
    {23, "tsPointLightingColor0"},      {24, "tsPointLightingColor1"},          {25, "tsPointLightingColor2"},
    {26, "tsPointLightingColor3"},      {27, "tsPointLightingNumber"},
};
} // namespace

VS3D::VS3D()
{
    setName("zircon::resource::format::VS3D");
    addParameter("mtxPVW", 0, 1);
    addParameter("mtxShadowPVW", 1, 1);
    addParameter("mtxLightMapPVW", 2, 1);
    addParameter("mtxWorld", 3, 1);
    addParameter("Diffuse", 4, 0);
    addParameter("VertexBlend", 5, 0);
    addLightDirection(0, "DLightDirec", 6);
    addParameter("DLightDirecL", 7, 0);
    addLightDirection(1, "HSLightDirec", 8);
    addParameter("HSLightDirecL", 9, 0);
    char name[32];
    // Light i gets position id 10 + i and colour id 14 + i, so light 3 has 13 and 17. The position
    // ids are used again in setParameters.
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "PLightPosition%u", i);
        addLightPosition(i, name, 10 + i);
        std::snprintf(name, sizeof name, "PLightColor%u", i);
        addParameter(name, 14 + i, 2);
    }
    addParameter("PLightNumber", 18, 2);
    // Same two-run layout for the "L" set, from 19 and 23, ending just below PLightNumberL at 27.
    for (std::uint32_t i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "PLightPosition%uL", i);
        addParameter(name, 19 + i, 0);
        std::snprintf(name, sizeof name, "PLightColor%uL", i);
        addParameter(name, 23 + i, 0);
    }
    addParameter("PLightNumberL", 27, 0);
    addCameraPosition("CameraPosition", 28);
    addParameter("CameraPositionW", 29, 2);
    addParameter("LightScattering", 30, 2);
    addParameter("ScatteringScale", 31, 0);
    addParameter("FogParam", 32, 0);
    addParameter("HeightFogParam", 33, 0);
    addParameter("FogColor", 34, 0);
    addParameter("HeightFogColor", 35, 0);
    setTextureNumber(0);
}

void VS3D::setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                         jasper::scene::element::Material* material, void* userArg)
{
    if (owner != nullptr) {
        jasper::scene::parameters::MeshParameters& mesh = owner->getParameters();
        // Only the world and combined matrices are set from the mesh; the shadow and light map
        // matrices at 1 and 2 are not set in this method.
        setParameter(3, &mesh.getWorldMatrix());
        setParameter(0, &mesh.getWorldViewProjection());
        // The count guards each index: a mesh with one direction sets id 6 and leaves id 8
        // untouched.
        if (mesh.getDirectionMax() > 0)
            setParameter(6, mesh.getLocalLightDirection(0));
        if (mesh.getDirectionMax() > 1)
            setParameter(8, mesh.getLocalLightDirection(1));
        // Bounded both by the four registered ids and by the mesh's count, so a mesh with six
        // positions still sets only 10 to 13.
        for (std::uint32_t i = 0; i < 4 && i < mesh.getPositionMax(); ++i)
            setParameter(10 + i, mesh.getLocalLightPosition(i));
        setParameter(28, &mesh.getCameraPosition());
    }
    if (material != nullptr) {
        if (jasper::resource::UserParameter* p = material->getUserParameter("diffuse"))
            setParameter(4, p->getValue());
        // A name the material does not carry is skipped, so this draw sets nothing for that id.
        for (const Local& local : kLocals)
            if (jasper::resource::UserParameter* p = material->getUserParameter(local.name))
                setParameter(local.id, p->getValue());
        if (jasper::resource::UserParameter* p = material->getUserParameter("tsScatteringScale"))
            setParameter(31, p->getValue());
    }
    // Comes last and outside both null checks, so the 3D vertex delegates run for every call,
    // after the mesh and material values are set.
    ShaderManager::callFormatCallbacks(kKindVS3D, owner, ownerData, material, userArg);
}

} // namespace zircon::resource::format
