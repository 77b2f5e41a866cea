// The 2D pixel format: the material's first texture.
#include "zircon/resource/format/PS2D.h"

#include "jasper/scene/element/Material.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/FormatKind.h"

namespace zircon::resource::format {

// Registers one sampler at id 0 and, for each draw, sets it from the material's texture slot 0. A
// null material skips that step, but the 2D pixel delegates still run afterwards with the same
// arguments.
PS2D::PS2D()
{
    setName("zircon::resource::format::PS2D");
    setTextureNumber(1);
    addTexture("ColorTexture", 0, 0);
}

void PS2D::setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                         jasper::scene::element::Material* material, void* userArg)
{
    if (material != nullptr)
        setParameter(0, material->getTexture(0));
    ShaderManager::callFormatCallbacks(kKindPS2D, owner, ownerData, material, userArg);
}

} // namespace zircon::resource::format
