// The global environment record: light, scattering, filter, glare, depth-of-field, fog and shadow settings.
#pragma once

#include "math/Fields.h"
#include "math/Vector3.h"
#include "objects/Schema.h"

namespace zircon {

// Declares the data library, the environment record that belongs to it, and the conversion of a
// point light to and from a stream. The record's members carry no initialisers; their defaults and
// stream order come from the field list in the source file. Point lights are a plain struct held
// in a vector, so the FieldType specialisation supplies their name, size, library and the paired
// store and restore functions.
OBSIDIAN_LIBRARY(Libzircon, "zircon", 1000, 1000, 1000)

// One point light; stored as eight floats (position, colour, range), 32 bytes.
struct PointLightStruct {
    agate::Vector3 _position{0.0f, 0.0f, 0.0f};
    // Defaults to four ones, so a light added by a resize starts white rather than black.
    float _color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float _range = 8.0f;
};

// Members must match the field list by name and type, and a new member needs an entry there to be
// given a default and be streamed.
class GlobalEnvData : public obsidian::Object {
    OBSIDIAN_RECORD(GlobalEnvData, obsidian::Object)
public:
    // Exact length of _PLight after a successful initialize(), not just a minimum.
    static constexpr obsidian::s32 kDefaultPointLights = 4;

    // Makes the point-light vector hold exactly four lights, keeping the first ones.
    void initialize() override;

    agate::Vector3 _DLightDirection;
    agate::Vector3 _DLightColor;
    float _DLightIntensity;
    agate::Vector3 _HSLightSky;
    float _HSLightSkyIntensity;
    agate::Vector3 _HSLightGround;
    float _HSLightGroundIntensity;
    agate::Vector3 _HSLightDirection;
    obsidian::Vector<PointLightStruct> _PLight;
    obsidian::u32 _PLightNumber;
    agate::Vector3 _NoLightingShadowColor;
    agate::Vector3 _ScatterRateOfEachColor;
    float _ScatterRate;
    float _Distance;
    float _CurveStrength;
    agate::Vector3 _LightingColorToScatter;
    float _LightingIntensityToScatter;
    bool _EnableFilterColorAndBrightness;
    bool _EnableFilterContrast;
    bool _EnableFilterGamma;
    obsidian::u32 _FilterSharpnessQuality;
    agate::Vector3 _FilterColor;
    float _FilterBrightness;
    float _FilterContrast;
    float _FilterGamma;
    float _FilterSharpnessRadius;
    float _FilterSharpnessInsistence;
    float _MeterUnit;
    bool _EnableShadowCast;
    bool _EnableCascade;
    obsidian::u32 _GlareResolution;
    float _GlareStrength;
    float _GlareThreshold;
    obsidian::u32 _DOFResolution;
    float _DOFStrength;
    float _DOFDistance;
    float _DOFInsistence;
    obsidian::u32 _LightScatteringMode;
    bool _EnableHeightFog;
    bool _isHighQualityHeightFog;
    float _FogNear;
    float _FogFar;
    agate::Vector3 _FogColor;
    float _FogColorScale;
    float _HeightFogHeight;
    float _HeightFogDepth;
    float _HeightFogThickness;
    agate::Vector3 _HeightFogColor;
    float _HeightFogColorScale;
    bool _EnableDistanceSort;
    obsidian::u32 _SoftShadowSampling;
    // Declared last, streamed after _LightingIntensityToScatter.
    float _SunIntensityU;
    float _ClearRateU;
    agate::Vector3 _GroundColorU;
    float _FieldScaleU;
};

} // namespace zircon

namespace obsidian {

template <>
struct FieldType<zircon::PointLightStruct> {
    static constexpr const char* kName = "zircon::PointLightStruct";
    // Three position floats, four colour floats and one range float make 8 values of 4 bytes, so
    // 32. A new member changes this number as well as both functions below.
    static constexpr u32 kStorageSize = 32;
    static LibraryBase* library() { return zircon::Libzircon::get(); }
    // Writes value by value, so the stream does not depend on how the struct is padded in memory.
    static void store(PrimitiveOperator& op, const zircon::PointLightStruct& value)
    {
        op.storeFloat(value._position.x);
        op.storeFloat(value._position.y);
        op.storeFloat(value._position.z);
        for (float c : value._color)
            op.storeFloat(c);
        op.storeFloat(value._range);
    }
    // Must read in exactly the order store() writes, because the stream carries no marks between
    // the floats; a swap would put, say, a colour value into the range.
    static void restore(PrimitiveOperator& op, zircon::PointLightStruct& value)
    {
        op.restoreFloat(&value._position.x);
        op.restoreFloat(&value._position.y);
        op.restoreFloat(&value._position.z);
        for (float& c : value._color)
            op.restoreFloat(&c);
        op.restoreFloat(&value._range);
    }
};

} // namespace obsidian
