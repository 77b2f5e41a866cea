// The post-effect pixel format: filter values of the material, six samplers, and the bound post-effect values.
#include "zircon/resource/format/PSEffect.h"

#include <cstdio>

#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/FormatKind.h"

namespace zircon::resource::format {

// Registers eight constants at ids 0 to 7 and six samplers from 8, then fills the first three
// constants and the samplers from the material at each draw. Ids 3 to 7 are not set here, and the
// mesh is only passed on to the delegates.
PSEffect::PSEffect()
{
    setName("zircon::resource::format::PSEffect");
    addParameter("ColorFilter", 0, 0);
    addParameter("FilterParam", 1, 0);
    addParameter("SharpnessParam", 2, 0);
    addParameter("BufferSize", 3, 0);
    addParameter("BrightState", 4, 0);
    addParameter("GaussWeight", 5, 0);
    addParameter("GlareStrength", 6, 0);
    addParameter("DOFState", 7, 0);
    setTextureNumber(6);
    char name[16];
    for (std::uint32_t i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "Texture%u", i);
        addTexture(name, 8 + i, 0);
    }
}

void PSEffect::setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                             jasper::scene::element::Material* material, void* userArg)
{
    if (material != nullptr) {
        // The array index doubles as the parameter id, so the order must match the first three
        // addParameter calls. A parameter the material lacks is skipped.
        const char* const names[] = {"ColorFilter", "FilterParam", "SharpnessParam"};
        for (std::uint32_t i = 0; i < 3; ++i)
            if (jasper::resource::UserParameter* p = material->getUserParameter(names[i]))
                setParameter(i, p->getValue());
        // Slots map by position, not by texture name: slot 2 goes to id 10, registered as
        // Texture2.
        for (std::uint32_t i = 0; i < 6; ++i)
            setParameter(8 + i, material->getTexture(i));
    }
    ShaderManager::callFormatCallbacks(kKindPSEffect, owner, ownerData, material, userArg);
}

} // namespace zircon::resource::format
