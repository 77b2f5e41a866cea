// The framework's light-set factory: a Lights object with the given counts and the renderer's defaults.
#include "zircon/cjasper/CreateLights.h"

#include "jasper/scene/element/Lights.h"

namespace zircon::cjasper {

jasper::scene::element::Lights* createLights(std::uint32_t positions, std::uint32_t directions, std::uint32_t colors)
{
    return new jasper::scene::element::Lights(positions, directions, colors);
}

} // namespace zircon::cjasper
