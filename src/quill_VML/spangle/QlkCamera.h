// The 2D script library's camera: eye, target, up with roll, and a perspective or orthographic projection.
#pragma once

#include <cstdint>

#include "quill_VML/common/QlkBase.h"

namespace quill {

class QlkCamera : public QlkBase {
public:
    QlkCamera();
    void initialise();
    void setPosition(float x, float y, float z);
    void setTarget(float x, float y, float z);
    void copyFrom(const QlkCamera& other);
    const float* getView();
    const float* getProjection();

    float position[4] = {0, 0, 200.0f, 1.0f};
    float target[4] = {0, 0, 0, 1.0f};
    float up[4] = {0, 1.0f, 0, 0};
    std::int32_t roll = 0;
    std::uint32_t projectionKind = 0;  // 0 perspective, 1 orthographic
    std::int32_t fov = 10922;          // binary angle of the full vertical field of view
    float aspect = 1.333333f;
    float top = 0, left = 0, right = 0, bottom = 0;
    float nearPlane = 1.0f, farPlane = 10000.0f;
    std::uint32_t viewDirty = 1, projectionDirty = 1, changed = 0;

private:
    void effectiveUp(float out[3]) const;
    float _view[16] = {};
    float _projection[16] = {};
};

} // namespace quill
