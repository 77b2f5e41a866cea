// The 2D vertex format: its one scene-wide constant.
#include "zircon/resource/format/VS2D.h"

#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/FormatKind.h"

namespace zircon::resource::format {

// Registers ScreenSize at id 0 and declares no samplers. The per-draw step sets no value itself
// and only hands its arguments to the 2D vertex delegates, so id 0 is left alone here.
VS2D::VS2D()
{
    setName("zircon::resource::format::VS2D");
    addParameter("ScreenSize", 0, 2);
    setTextureNumber(0);
}

void VS2D::setParameters(jasper::scene::element::Mesh* owner, std::uint32_t ownerData,
                         jasper::scene::element::Material* material, void* userArg)
{
    ShaderManager::callFormatCallbacks(kKindVS2D, owner, ownerData, material, userArg);
}

} // namespace zircon::resource::format
