// Camera: perspective and orthographic projections, projection shifts, view from a matrix or from eye and target.
#include "jasper/scene/element/Camera.h"

#include <cfloat>
#include <cmath>

#include "d3d9/D3DX9.h"

namespace jasper::scene::element {

// Keeps two descriptions of a camera in step: the projection and view matrices held as sync
// values, and the plain numbers they are built from. Projection setters either store their inputs
// and go through rebuildProjection, or patch some rows of the current matrix and leave the others.
// On the view side, setViewMatrix derives eye, up and target from a matrix, while updateView goes
// the other way and must be called after those values change. Matrices are row-major for column
// vectors, so translation sits in elements 3, 7 and 11.
Camera::Camera() = default;

void Camera::setProjectionMatrix(const agate::Matrix44& m)
{
    _projection.set(m);
    // Element 14 is the z factor of the w row: -1 in the perspective matrices built here, 0 in the
    // orthographic ones. Fov, aspect, near and far keep their old values, so a later
    // rebuildProjection replaces this matrix with one made from them.
    _perspective = std::fabs(m.m[14]) > FLT_EPSILON;
}

void Camera::setPerspective(float fov, float aspect, float nearZ, float farZ)
{
    _perspective = true;
    _fov = fov;
    _aspect = aspect;
    _near = nearZ;
    _far = farZ;
    rebuildProjection();
}

void Camera::setOrthographic(float width, float height, float nearZ, float farZ)
{
    _perspective = false;
    _width = width;
    _height = height;
    _near = nearZ;
    _far = farZ;
    rebuildProjection();
}

void Camera::rebuildProjection()
{
    agate::Matrix44 p;
    if (_perspective) {
        // Cotangent of half the vertical angle: a fov of pi/2 gives c = 1, and with aspect 2
        // element 0 becomes 0.5.
        const float c = 1.0f / std::tan(_fov / 2.0f);
        p = agate::Matrix44{{c / _aspect, 0, 0, 0, 0, c, 0, 0, 0, 0, _far / (_near - _far),
                             _near * _far / (_near - _far), 0, 0, -1, 0}};
    } else {
        D3DXMATRIX d;
        D3DXMatrixOrthoRH(&d, _width, _height, _near, _far);
        // D3DX builds matrices for row vectors, so the copy transposes.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                p.m[4 * r + c] = d.m[c][r];
    }
    _projection.set(p);
}

void Camera::setNearFar(float nearZ, float farZ)
{
    _near = nearZ;
    _far = farZ;
    agate::Matrix44& p = *_projection.getWritable();
    p.m[8] = 0;
    p.m[9] = 0;
    // Both forms map z = -near to depth 0 and z = -far to 1, so near and far must differ. Near 1
    // and far 101 give -1.01 for both perspective elements: at z = -1 they cancel to 0.
    if (_perspective) {
        p.m[10] = farZ / (nearZ - farZ);
        p.m[11] = nearZ * farZ / (nearZ - farZ);
    } else {
        p.m[10] = -1.0f / (farZ - nearZ);
        p.m[11] = -nearZ / (farZ - nearZ);
    }
}

void Camera::setFovAspect(float fov, float aspect)
{
    _perspective = true;
    _fov = fov;
    _aspect = aspect;
    const float c = 1.0f / std::tan(fov / 2.0f);
    agate::Matrix44& p = *_projection.getWritable();
    // The depth row is saved before the whole matrix is overwritten, then put back as it was. It
    // has a different formula for each projection kind, so a switch from orthographic needs
    // setNearFar afterwards.
    const float row2[4] = {p.m[8], p.m[9], p.m[10], p.m[11]};
    p = agate::Matrix44{{c / aspect, 0, 0, 0, 0, c, 0, 0, row2[0], row2[1], row2[2], row2[3], 0, 0, -1, 0}};
}

void Camera::setOrthoSize(float width, float height)
{
    _width = width;
    _height = height;
    _fov = 0;
    _perspective = false;
    _aspect = width / height;
    agate::Matrix44& p = *_projection.getWritable();
    const float row2[4] = {p.m[8], p.m[9], p.m[10], p.m[11]};
    p = agate::Matrix44{{2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, row2[0], row2[1], row2[2], row2[3], 0, 0, 0, 1}};
}

void Camera::setProjectionShift(std::uint32_t index, std::uint32_t count, float factor, float separation)
{
    // Centres the views around zero: with count 2 and separation 1, index 0 gets -0.005 and index
    // 1 gets 0.005.
    const float d = (float(index) - float(count - 1) * 0.5f) * separation * 0.01f;
    agate::Matrix44 s;
    s.m[2] = d;
    // The two terms add d * z + d * factor to x, which cancels at z = -factor, the depth where the
    // views coincide.
    s.m[3] = d * factor;
    agate::Matrix44& p = *_projection.getWritable();
    p.setMul(p, s);
}

void Camera::setViewMatrix(const agate::Matrix44& m)
{
    _view.set(m);
    // Inverting by transpose holds only while the upper 3x3 is a pure rotation. With no rotation
    // and t = (0, 0, -5), the eye is (0, 0, 5) and the target (0, 0, 4), one unit ahead.
    const agate::Vector3 t{m.m[3], m.m[7], m.m[11]};
    // eye = -R^T t
    const agate::Vector3 eye{-(m.m[0] * t.x + m.m[4] * t.y + m.m[8] * t.z),
                             -(m.m[1] * t.x + m.m[5] * t.y + m.m[9] * t.z),
                             -(m.m[2] * t.x + m.m[6] * t.y + m.m[10] * t.z)};
    const agate::Vector3 row2{m.m[8], m.m[9], m.m[10]};
    _eye = eye;
    _position.set(eye);
    _axis.set(row2);
    _up = agate::Vector3{m.m[4], m.m[5], m.m[6]};
    _target = eye - row2;
}

void Camera::setEye(const agate::Vector3& v)
{
    _eye = v;
    _position.set(v);
}

void Camera::updateView()
{
    // Eye and target must differ and up must not be parallel to their difference, or a vector of
    // zero length gets normalized. Up need not be perpendicular, since y is recomputed from z and
    // x.
    agate::Vector3 z = _eye - _target;
    z.normalize();
    agate::Vector3 x;
    x.setCross(_up, z);
    x.normalize();
    agate::Vector3 y;
    y.setCross(z, x);
    y.normalize();
    _view.set(agate::Matrix44{{x.x, x.y, x.z, -x.dot(_eye), y.x, y.y, y.z, -y.dot(_eye), z.x, z.y, z.z, -z.dot(_eye),
                               0, 0, 0, 1}});
    _axis.set(z);
}

void Camera::copyFrom(const Camera& other)
{
    _projection.set(*other._projection.get());
    _view.set(*other._view.get());
    _position.set(*other._position.get());
    _axis.set(*other._axis.get());
    _eye = other._eye;
    _up = other._up;
    _target = other._target;
    _width = other._width;
    _height = other._height;
    _near = other._near;
    _far = other._far;
    _fov = other._fov;
    _aspect = other._aspect;
    _perspective = other._perspective;
}

} // namespace jasper::scene::element
