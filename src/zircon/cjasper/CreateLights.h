// The framework's light-set factory: a Lights object with the given counts and the renderer's defaults.
#pragma once

#include <cstdint>

namespace jasper::scene::element {
class Lights;
}

namespace zircon::cjasper {

jasper::scene::element::Lights* createLights(std::uint32_t positions, std::uint32_t directions, std::uint32_t colors);

} // namespace zircon::cjasper
