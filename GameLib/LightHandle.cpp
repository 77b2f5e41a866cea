// The game's lights: a framework light environment with its default lights, and the handle's direction and colour setters.
#include "GameLib/LightHandle.h"

#include <cmath>

#include "jasper/scene/element/Lights.h"
#include "zircon/scene/element/LightEnv.h"

namespace glb {

LightHandle::LightHandle() : _env(new zircon::scene::element::LightEnv) {}

LightHandle::~LightHandle() { delete _env; }

void LightHandle::setDirection(float fromX, float fromY, float fromZ, float toX, float toY, float toZ)
{
    _env->lights->setDirectionFromTo(0, agate::Vector3(fromX, fromY, fromZ), agate::Vector3(toX, toY, toZ));
}

void LightHandle::setColor(float red, float green, float blue)
{
    _env->lights->setColor(0, agate::Vector4(red, green, blue, 1.0f));
}

void LightHandle::setDirectionVector(float x, float y, float z)
{
    agate::Vector3 v(x, y, z);
    // Any length above 0 is scaled, however small (the engine's own
    // normalisation leaves nearly-zero vectors alone); in double so that the
    // squares of tiny components do not lose their digits.
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (length > 0.0)
        v = agate::Vector3(float(x / length), float(y / length), float(z / length));
    _env->lights->setDirection(1, v);
}

void LightHandle::setColorPair(float red1, float green1, float blue1, float red2, float green2, float blue2)
{
    _env->lights->setColor(1, agate::Vector4(red1, green1, blue1, 1.0f));
    _env->lights->setColor(2, agate::Vector4(red2, green2, blue2, 1.0f));
}

void LightHandle::setPointLightPosition(std::uint32_t id, float x, float y, float z)
{
    _env->setPointLightPosition(id, agate::Vector3(x, y, z));
}

void LightHandle::setPointLightColor(std::uint32_t id, float red, float green, float blue)
{
    _env->setPointLightColor(id, agate::Vector3(red, green, blue));
}

void LightHandle::setPointLightIntensity(std::uint32_t id, float intensity)
{
    _env->setPointLightIntensity(id, intensity);
}

} // namespace glb
