// The camera's view from its look-at with roll, and its two projections.
#include "quill_VML/spangle/QlkCamera.h"

#include <cmath>
#include <cstring>

#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/weaver/WeaverRandom.h"

namespace quill {

// Keeps a camera's eye, target, up vector and projection settings, and turns them into two
// matrices on demand. Setters store values and raise dirty marks; getView and getProjection
// rebuild a matrix when its mark is set and otherwise return the stored one. The fields are
// public, so code that writes roll, fov or the planes directly must raise viewDirty or
// projectionDirty itself. The returned pointers lead into the object, and a later rebuild changes
// what they show.
QlkCamera::QlkCamera() : QlkBase("QLCM") { initialise(); }

void QlkCamera::initialise()
{
    const float p[4] = {0, 0, 200.0f, 1.0f}, t[4] = {0, 0, 0, 1.0f}, u[4] = {0, 1.0f, 0, 0};
    std::memcpy(position, p, sizeof p), std::memcpy(target, t, sizeof t), std::memcpy(up, u, sizeof u);
    // The fov is a binary angle with 65536 to the turn, so 10922 is just under 60 degrees.
    roll = 0, projectionKind = 0, fov = 10922, aspect = 1.333333f;
    top = left = 0;
    QlkHostContext* host = QlkServices::instance().hostContext;
    std::uint32_t w = host ? host->screenWidth() : 0, h = host ? host->screenHeight() : 0;
    right = float(w), bottom = float(h);
    // Testing both sizes keeps a zero height out of the division; 1280 by 720 gives about 1.778,
    // and otherwise 1.333333 stays.
    if (w && h && QlkServices::instance().graphicsContext)
        aspect = float(w) / float(h);
    nearPlane = 1.0f, farPlane = 10000.0f;
    // Both marks are raised first so that the two getters below really build their matrices
    // instead of returning old ones.
    viewDirty = projectionDirty = 1;
    changed = 0;
    getView();
    getProjection();
}

void QlkCamera::setPosition(float x, float y, float z)
{
    position[0] = x, position[1] = y, position[2] = z;
    // The getters clear viewDirty but leave changed raised.
    viewDirty = changed = 1;
}

void QlkCamera::setTarget(float x, float y, float z)
{
    target[0] = x, target[1] = y, target[2] = z;
    viewDirty = changed = 1;
}

void QlkCamera::copyFrom(const QlkCamera& o)
{
    std::memcpy(position, o.position, sizeof position), std::memcpy(target, o.target, sizeof target);
    std::memcpy(up, o.up, sizeof up);
    roll = o.roll, projectionKind = o.projectionKind, fov = o.fov, aspect = o.aspect;
    top = o.top, left = o.left, right = o.right, bottom = o.bottom, nearPlane = o.nearPlane, farPlane = o.farPlane;
    // The matrices are not copied; the marks make the next getters build them from the copied
    // values.
    viewDirty = projectionDirty = 1;
    changed = o.changed;
}

void QlkCamera::effectiveUp(float out[3]) const
{
    // Without roll the up vector is passed on as it is, not normalised.
    if (roll == 0) {
        out[0] = up[0], out[1] = up[1], out[2] = up[2];
        return;
    }
    float d[3] = {target[0] - position[0], target[1] - position[1], target[2] - position[2]};
    // Radians become binary angles by 65536 / 2 pi, the unit sin16 and cos16 are given here.
    std::int32_t yaw = static_cast<std::int32_t>(float(std::atan2(d[0], d[2])) * 10430.3779296875f);
    std::int32_t pitch =
        static_cast<std::int32_t>(float(std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2]))) * -10430.3779296875f);
    float r[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    auto mix = [](float* a, float* b, float ca, float sb, float cb, float sa) {
        // Both new rows need both old ones, so they are built aside before either is overwritten.
        float na[3], nb[3];
        for (int k = 0; k < 3; ++k)
            na[k] = ca * a[k] + sb * b[k], nb[k] = cb * b[k] + sa * a[k];
        std::memcpy(a, na, sizeof na), std::memcpy(b, nb, sizeof nb);
    };
    if (yaw) {
        float s = sin16(yaw), c = cos16(yaw);
        // After yaw and pitch the third row points along the view direction, so the last mix turns
        // the other two around it. From (0, 0, 200) toward the origin, yaw is 32768, and a roll of
        // 16384 gives an up of about (1, 0, 0).
        mix(r[0], r[2], c, -s, c, s);
    }
    if (pitch) {
        float s = sin16(pitch), c = cos16(pitch);
        mix(r[1], r[2], c, s, c, -s);
    }
    float s = sin16(roll), c = cos16(roll);
    mix(r[0], r[1], c, s, c, -s);
    for (int k = 0; k < 3; ++k)
        out[k] = up[1] * r[1][k];
    float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // A vector of almost no length is left alone to avoid dividing by zero.
    if (len > 1.1920929e-07f)
        out[0] /= len, out[1] /= len, out[2] /= len;
}

const float* QlkCamera::getView()
{
    if (viewDirty) {
        float u[3];
        effectiveUp(u);
        lookAtMatrix(_view, position, target, u);
        viewDirty = 0;
    }
    return _view;
}

const float* QlkCamera::getProjection()
{
    if (!projectionDirty)
        return _projection;
    if (projectionKind == 0) {
        std::memset(_projection, 0, sizeof _projection);
        // Half the field of view in radians: 10922 gives 5461, about 0.5236, so f is about 1.732
        // and, at an aspect of 1.333333, the x scale about 1.299.
        float half = float(fov >> 1) * (6.2831853071795864f / 65536.0f);
        float f = 1.0f / std::tan(half);
        _projection[0] = f / aspect;
        _projection[5] = f;
        // Together with the two entries below, this maps depth to -1 at the near plane and 0 at
        // the far plane; the orthographic branch keeps the same range.
        _projection[10] = -nearPlane / (farPlane - nearPlane);
        _projection[11] = -1.0f;
        _projection[14] = -nearPlane * farPlane / (farPlane - nearPlane);
    } else if (projectionKind == 1) {
        std::memset(_projection, 0, sizeof _projection);
        _projection[0] = 2.0f / (right - left);
        _projection[12] = -(left + right) / (right - left);
        // top maps to +1 and bottom to -1, so with top at 0 and bottom at the screen height, y
        // grows downward.
        _projection[5] = 2.0f / (top - bottom);
        _projection[13] = -(top + bottom) / (top - bottom);
        _projection[10] = -1.0f / (farPlane - nearPlane);
        _projection[14] = -farPlane / (farPlane - nearPlane);
        _projection[15] = 1.0f;
    }
    // For another projectionKind the previous matrix stays in place and still counts as up to
    // date.
    projectionDirty = 0;
    return _projection;
}

} // namespace quill
