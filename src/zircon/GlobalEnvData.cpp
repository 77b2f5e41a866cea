// The global environment record's generated part: its fields in stream order with their defaults.
#include "zircon/GlobalEnvData.h"

#include <algorithm>
#include <vector>

namespace zircon {

using agate::Vector3;

// Describes the environment record to the object system: each entry ties a member to its stored
// type and its default value. The order of the entries is the stream order, so moving, adding or
// removing one changes how existing streams are read. The initialize() override then brings the
// point-light vector to its fixed length, which the field list alone does not set.
OBSIDIAN_DEFINE_RECORD(zircon, GlobalEnvData, Libzircon)
{
    OBSIDIAN_FIELD(_DLightDirection, agate::Vector3, 0.0f, 1.0f, 0.0f);
    OBSIDIAN_FIELD(_DLightColor, agate::Vector3, 1.0f, 1.0f, 1.0f);
    OBSIDIAN_FIELD(_DLightIntensity, f32, 1.0f);
    OBSIDIAN_FIELD(_HSLightSky, agate::Vector3, 0.6f, 0.7f, 1.0f);
    OBSIDIAN_FIELD(_HSLightSkyIntensity, f32, 1.0f);
    OBSIDIAN_FIELD(_HSLightGround, agate::Vector3, 0.5f, 0.35f, 0.2f);
    OBSIDIAN_FIELD(_HSLightGroundIntensity, f32, 1.0f);
    OBSIDIAN_FIELD(_HSLightDirection, agate::Vector3, 0.0f, 1.0f, 0.0f);
    // Takes no default here: new elements get their values from the member initialisers of
    // PointLightStruct.
    OBSIDIAN_ARRAY(_PLight, PointLightStruct);
    // Starts at 0 although initialize() fills the vector with four lights; nothing here ties this
    // number to the vector's length.
    OBSIDIAN_FIELD(_PLightNumber, u32, 0u);
    OBSIDIAN_FIELD(_NoLightingShadowColor, agate::Vector3, 0.5f, 0.6f, 0.7f);
    OBSIDIAN_FIELD(_ScatterRateOfEachColor, agate::Vector3, 0.64f, 0.7f, 1.0f);
    OBSIDIAN_FIELD(_ScatterRate, f32, 0.2f);
    OBSIDIAN_FIELD(_Distance, f32, 400.0f);
    OBSIDIAN_FIELD(_CurveStrength, f32, 1.0f);
    OBSIDIAN_FIELD(_LightingColorToScatter, agate::Vector3, 1.0f, 1.0f, 1.0f);
    OBSIDIAN_FIELD(_LightingIntensityToScatter, f32, 1.0f);
    // These four entries stand here to keep their place in the stream, although the class declares
    // their members last.
    OBSIDIAN_FIELD(_SunIntensityU, f32, 1.0f);
    OBSIDIAN_FIELD(_ClearRateU, f32, 0.9f);
    OBSIDIAN_FIELD(_GroundColorU, agate::Vector3, 0.5f, 0.35f, 0.2f);
    OBSIDIAN_FIELD(_FieldScaleU, f32, 1.0f);
    OBSIDIAN_FIELD(_EnableFilterColorAndBrightness, bool, false);
    OBSIDIAN_FIELD(_EnableFilterContrast, bool, false);
    OBSIDIAN_FIELD(_EnableFilterGamma, bool, false);
    OBSIDIAN_FIELD(_FilterSharpnessQuality, u32, 0u);
    OBSIDIAN_FIELD(_FilterColor, agate::Vector3, 0.0f, 0.0f, 0.0f);
    OBSIDIAN_FIELD(_FilterBrightness, f32, 0.0f);
    OBSIDIAN_FIELD(_FilterContrast, f32, 1.0f);
    OBSIDIAN_FIELD(_FilterGamma, f32, 1.0f);
    OBSIDIAN_FIELD(_FilterSharpnessRadius, f32, 1.0f);
    OBSIDIAN_FIELD(_FilterSharpnessInsistence, f32, 1.0f);
    OBSIDIAN_FIELD(_MeterUnit, f32, 10.0f);
    OBSIDIAN_FIELD(_EnableShadowCast, bool, true);
    OBSIDIAN_FIELD(_EnableCascade, bool, false);
    OBSIDIAN_FIELD(_GlareResolution, u32, 2u);
    OBSIDIAN_FIELD(_GlareStrength, f32, 1.0f);
    OBSIDIAN_FIELD(_GlareThreshold, f32, 2.0f);
    OBSIDIAN_FIELD(_DOFResolution, u32, 2u);
    OBSIDIAN_FIELD(_DOFStrength, f32, 0.0f);
    OBSIDIAN_FIELD(_DOFDistance, f32, 20.0f);
    OBSIDIAN_FIELD(_DOFInsistence, f32, 1.0f);
    OBSIDIAN_FIELD(_LightScatteringMode, u32, 1u);
    OBSIDIAN_FIELD(_EnableHeightFog, bool, false);
    OBSIDIAN_FIELD(_isHighQualityHeightFog, bool, false);
    OBSIDIAN_FIELD(_FogNear, f32, 0.0f);
    OBSIDIAN_FIELD(_FogFar, f32, 8000.0f);
    OBSIDIAN_FIELD(_FogColor, agate::Vector3, 0.2f, 0.24f, 1.0f);
    OBSIDIAN_FIELD(_FogColorScale, f32, 4.0f);
    OBSIDIAN_FIELD(_HeightFogHeight, f32, 1.0f);
    OBSIDIAN_FIELD(_HeightFogDepth, f32, 1.0f);
    OBSIDIAN_FIELD(_HeightFogThickness, f32, 0.9f);
    OBSIDIAN_FIELD(_HeightFogColor, agate::Vector3, 0.95f, 0.97f, 1.0f);
    OBSIDIAN_FIELD(_HeightFogColorScale, f32, 1.05f);
    OBSIDIAN_FIELD(_EnableDistanceSort, bool, false);
    OBSIDIAN_FIELD(_SoftShadowSampling, u32, 0u);
}

void GlobalEnvData::initialize()
{
    // With 1 light, that one is kept and three default lights follow it; with 6, the first four
    // survive and the last two are dropped. An empty vector keeps nothing and ends with four
    // defaults.
    const obsidian::s32 count = _PLight.getCount();
    if (count == kDefaultPointLights)
        return;
    // The vector's resize makes fresh default elements: keep the first ones across it.
    std::vector<PointLightStruct> kept(_PLight.data(), _PLight.data() + std::min(count, kDefaultPointLights));
    // When the resize fails, the kept lights are not written back, since the vector may lack room
    // for them.
    if (!_PLight.resize(kDefaultPointLights))
        return;
    std::copy(kept.begin(), kept.end(), _PLight.data());
}

} // namespace zircon
