// The game's lights: a framework light environment with its default lights, and the handle's direction and colour setters.
#pragma once

#include <cstdint>

namespace zircon::scene::element {
class LightEnv;
}

namespace glb {

class LightHandle {
public:
    LightHandle();
    virtual ~LightHandle();
    LightHandle(const LightHandle&) = delete;
    LightHandle& operator=(const LightHandle&) = delete;

    // Direction 0 of the light set: to - from, normalised.
    void setDirection(float fromX, float fromY, float fromZ, float toX, float toY, float toZ);
    // Colour 0: (red, green, blue, 1).
    void setColor(float red, float green, float blue);
    // Direction 1: the vector scaled to length 1; a zero vector is stored as it is.
    void setDirectionVector(float x, float y, float z);
    // Colours 1 and 2, each with alpha 1.
    void setColorPair(float red1, float green1, float blue1, float red2, float green2, float blue2);
    // Point lights 0 to 3 of the environment; other ids are reported and ignored.
    void setPointLightPosition(std::uint32_t id, float x, float y, float z);
    void setPointLightColor(std::uint32_t id, float red, float green, float blue);
    void setPointLightIntensity(std::uint32_t id, float intensity);

    zircon::scene::element::LightEnv* getLightEnv() const { return _env; }

private:
    zircon::scene::element::LightEnv* _env;
};

} // namespace glb
