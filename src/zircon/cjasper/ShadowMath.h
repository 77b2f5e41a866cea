// Light-space helpers of the shadow camera: look-at matrices, frustum corners, projected ranges, point transforms, boxes.
#pragma once

#include <cstdint>

#include "math/Matrix34.h"
#include "math/Matrix44.h"
#include "math/Vector3.h"

namespace zircon::cjasper {

// Points that the shadow fit reads and then overwrites with their light-space values.
struct ShadowPointList {
    agate::Vector3* points = nullptr;
    std::uint32_t count = 0;
};

// The view matrix from eye towards target; an up of nearly zero length is taken as (0, 1, 0).
agate::Matrix44 makeLookAt(const agate::Vector3& eye, const agate::Vector3& target, const agate::Vector3& up);

// Four corners at each of two distances in front of a camera placed by placement.
void getFrustumCorners(agate::Vector3 nearSet[4], std::uint32_t* nearCount, agate::Vector3 farSet[4],
                       std::uint32_t* farCount, float fov, float aspect, float nearDistance, float farDistance,
                       const agate::Matrix34& placement);

// The smallest and largest axis · p over the points; either output may be null.
void getProjectedRange(float* minimum, float* maximum, const agate::Vector3& axis, const agate::Vector3* points,
                       std::uint32_t count);

// Each point q becomes (row 0, row 1, row 2 of m applied to (q, 1)) divided by row 3 applied to (q, 1).
void transformPoints(const agate::Matrix44& m, agate::Vector3* points, std::uint32_t count);

// The vector transformed by the 3x4 matrix, rotation and translation.
agate::Vector3 transformVector(const agate::Matrix34& m, const agate::Vector3& v);

struct BoundingBox {
    agate::Vector3 center;
    agate::Vector3 halfSize;
    void setFromPoints(const agate::Vector3* points, std::uint32_t count);
};

} // namespace zircon::cjasper
