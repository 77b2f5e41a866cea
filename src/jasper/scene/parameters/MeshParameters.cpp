// The values one mesh's shaders read: world matrix, world-view-projection, camera and local lights in object space.
#include "jasper/scene/parameters/MeshParameters.h"

#include "basalt/CheckReport.h"

namespace jasper::scene::parameters {

namespace {
// Holds the values for one mesh's shaders, with local lights addressed by the bit numbers of two
// 16-bit masks. setup comes first: it allocates the light values if any bit is set and fixes the
// capacities. updateLocalLightMasks can then change the masks within those capacities, and the
// light getters check their index against the current counts. The inverse world matrix is stored,
// so updateInverseWorld must run again after the world matrix changes.
constexpr const char* kSourcePath = "src/jasper/scene/parameters/MeshParameters";
}

MeshParameters::MeshParameters()
{
    _worldMatrix.set(agate::Matrix34::identity());
}

MeshParameters::~MeshParameters()
{
    freeLights();
}

void MeshParameters::freeLights()
{
    delete[] _localLights;
    _localLights = nullptr;
}

// Counts shifts until the mask is empty, so gaps count too: 0x0005 takes three shifts and gives 3,
// although two bits are set.
std::uint8_t MeshParameters::maskSize(std::uint16_t mask)
{
    std::uint8_t n = 0;
    while (mask != 0) {
        ++n;
        mask = std::uint16_t(mask >> 1);
    }
    return n;
}

void MeshParameters::setMasks(std::uint16_t positionMask, std::uint16_t directionMask)
{
    _positionMask = positionMask;
    _directionMask = directionMask;
    _posMax = maskSize(positionMask);
    _direcMax = maskSize(directionMask);
    _usesLocalLights = (positionMask | directionMask) != 0 ? 1 : 0;
}

std::uint8_t maskSlotCount(const std::uint16_t& mask)
{
    for (int bit = 15; bit >= 0; --bit)
        if ((mask >> bit) & 1u)
            return std::uint8_t(bit + 1);
    return 0;
}

MeshParameters& MeshParameters::updateLocalLightMasks(const LightUsage& usage)
{
    _positionMask = usage.pointMask;
    _directionMask = usage.directionMask;
    const std::uint8_t points = maskSlotCount(usage.pointMask), directions = maskSlotCount(usage.directionMask);
    // The count is clamped but the mask is not: with capacity 2, mask 0x0012 has slot count 5 and
    // _posMax becomes 2, while bit 4 stays in _positionMask.
    _posMax = points < _posCapacity ? points : _posCapacity;
    _direcMax = directions < _direcCapacity ? directions : _direcCapacity;
    return *this;
}

void MeshParameters::setup(const resource::ShaderFormat::Usage& usage)
{
    _usesCamera = usage.cameraPosition != 0 ? 1 : 0;
    freeLights();
    setMasks(usage.lightPositions, usage.lightDirections);
    // Capacities are taken from the counts setMasks has just computed, so this must follow it.
    _posCapacity = _posMax;
    _direcCapacity = _direcMax;
    // Room for every index a 16-bit mask can name, so later mask changes from
    // the draw side never reach past the values.
    if (_usesLocalLights != 0)
        _localLights = new sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>[32];
}

sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>* MeshParameters::getLocalLightPosition(std::uint32_t idx)
{
    if (idx >= _posMax || _localLights == nullptr) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _LocalLights.PosMax", kSourcePath, 227);
        return nullptr;
    }
    return &_localLights[idx];
}

sync::SyncValueTemplateDTOnlyUnsafe<agate::Vector3>* MeshParameters::getLocalLightDirection(std::uint32_t idx)
{
    if (idx >= _direcMax || _localLights == nullptr) {
        ore::logFailedCheck("oreGfx", "out of range.", "idx < _LocalLights.DirecMax", kSourcePath, 234);
        return nullptr;
    }
    // Directions start at slot 16 whatever _posMax is, so direction 3 is slot 19.
    return &_localLights[16 + idx];
}

void MeshParameters::updateInverseWorld()
{
    _inverseWorld.inverse(*_worldMatrix.get());
}

} // namespace jasper::scene::parameters
