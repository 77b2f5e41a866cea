// Light vectors and colours of a scene as sync values, and the light scatter's shader constants.
#pragma once

#include <cstdint>
#include <memory>

#include "jasper/scene/parameters/ShaderValue.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

namespace jasper::scene::element {

class Lights : public sync::DelayDeleteObject {
public:
    using VectorValue = sync::SyncValueTemplateUnsafe<agate::Vector3>;
    using ColorValue = sync::SyncValueTemplateUnsafe<agate::Vector4>;

    Lights(std::uint32_t positions, std::uint32_t directions, std::uint32_t colors);
    ~Lights() override;

    void setPosition(std::uint32_t idx, const agate::Vector3& v);
    void setDirection(std::uint32_t idx, const agate::Vector3& v);
    void setDirectionFromTo(std::uint32_t idx, const agate::Vector3& from, const agate::Vector3& to);
    void setColor(std::uint32_t idx, const agate::Vector4& color);
    // Null for an index out of range.
    VectorValue* getPosition(std::uint32_t idx) const;
    VectorValue* getDirection(std::uint32_t idx) const;
    ColorValue* getColor(std::uint32_t idx) const;

    std::uint32_t getPositionNum() const { return _PositionNum; }
    std::uint32_t getDirectionNum() const { return _DirectionNum; }
    std::uint32_t getColorNum() const { return _ColorNum; }

private:
    std::unique_ptr<parameters::ShaderValue<agate::Vector3>[]> _vectors; // positions, then directions
    std::uint32_t _PositionNum;
    std::uint32_t _DirectionNum;
    std::unique_ptr<parameters::ShaderValue<agate::Vector4>[]> _colors;
    std::uint32_t _ColorNum;
};

// Direction 1 (the hemisphere light) becomes the vector scaled to length 1,
// or the vector as it is when its length is nearly 0.
void setDirectionNormalized(Lights* lights, const agate::Vector3& v);

// Atmosphere settings turned into the shader constants of light scatter and fog.
class LightScatter {
public:
    LightScatter();
    LightScatter(const LightScatter&) = delete;
    LightScatter& operator=(const LightScatter&) = delete;
    ~LightScatter() { release(); }

    void setHeightOffset(float k);
    // Computes the outputs from the inputs and the framework's distance factor.
    void update();
    // Gives the five output values up through deferred deletion.
    void release();

    // Inputs, written by the framework before it calls update.
    agate::Vector3 color{1, 1, 1};
    float height = 4000.0f;
    float valueA = 0.2f;
    float valueB = 1.0f;
    agate::Vector3 rates{0.6f, 0.7f, 1.0f};
    agate::Vector2 range{0, 8000};
    agate::Vector3 u{0.8f, 0.96f, 4.0f};
    agate::Vector4 heightRange{1, 1, 0.9f, 0};
    agate::Vector3 v{0.9975f, 1.0185f, 1.05f};

    sync::SyncValueArrayTemplate<agate::Vector4>* getConstants() const { return _constants; }
    sync::SyncValueTemplateUnsafe<agate::Vector2>* getRange() const { return _range; }
    sync::SyncValueTemplateUnsafe<agate::Vector3>* getU() const { return _u; }
    sync::SyncValueTemplateUnsafe<agate::Vector4>* getHeightRange() const { return _heightRange; }
    sync::SyncValueTemplateUnsafe<agate::Vector3>* getV() const { return _v; }

private:
    sync::SyncValueArrayTemplate<agate::Vector4>* _constants;
    parameters::ShaderValue<agate::Vector2>* _range;
    parameters::ShaderValue<agate::Vector3>* _u;
    parameters::ShaderValue<agate::Vector4>* _heightRange;
    parameters::ShaderValue<agate::Vector3>* _v;
};

} // namespace jasper::scene::element
