// The camera: projection and view as sync values, and the eye values the view is built from.
#pragma once

#include "jasper/scene/parameters/ShaderValue.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "math/Matrix44.h"
#include "math/Vector3.h"

namespace jasper::scene::element {

// Holds a camera as four sync values, which the virtual getters hand out, beside plain fields that
// the setters use as inputs. The matrix setters take effect at once, whereas eye, up and target
// reach the view matrix through updateView. Changing a sync value through its getter leaves the
// plain fields untouched.
class Camera : public sync::DelayDeleteObject {
public:
    Camera();
    ~Camera() override = default;

    virtual sync::SyncValueTemplateUnsafe<agate::Matrix44>& getProjection() { return _projection; }
    virtual sync::SyncValueTemplateUnsafe<agate::Matrix44>& getView() { return _view; }
    virtual sync::SyncValueTemplateUnsafe<agate::Vector3>& getPosition() { return _position; }
    virtual sync::SyncValueTemplateUnsafe<agate::Vector3>& getAxis() { return _axis; }

    // The perspective flag follows element 14 of the matrix.
    void setProjectionMatrix(const agate::Matrix44& m);
    void setPerspective(float fov, float aspect, float nearZ, float farZ);
    void setOrthographic(float width, float height, float nearZ, float farZ);
    // Builds the whole matrix anew from the stored fields, so a projection shift is lost and has
    // to be applied again.
    void rebuildProjection();
    void setNearFar(float nearZ, float farZ);
    void setFovAspect(float fov, float aspect);
    void setOrthoSize(float width, float height);
    // Shifts the projection sideways for view index of count (stereo or multi-screen strips).
    void setProjectionShift(std::uint32_t index, std::uint32_t count, float factor, float separation);

    void setViewMatrix(const agate::Matrix44& m);
    // Updates the position value immediately, but view and axis stay on the old eye until
    // updateView.
    void setEye(const agate::Vector3& v);
    void setUp(const agate::Vector3& v) { _up = v; }
    void setTarget(const agate::Vector3& v) { _target = v; }
    void updateView();

    void getAxisValue(agate::Vector3* out) const { *out = *_axis.get(); }
    // The axis points from the target back to the eye, hence the minus: an axis of (0, 0, 1) means
    // looking along (0, 0, -1).
    void getViewDirection(agate::Vector3* out) const { *out = -*_axis.get(); }
    void copyFrom(const Camera& other);

    const agate::Vector3& getEye() const { return _eye; }
    const agate::Vector3& getUp() const { return _up; }
    const agate::Vector3& getTarget() const { return _target; }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    float getNear() const { return _near; }
    float getFar() const { return _far; }
    float getFov() const { return _fov; }
    float getAspect() const { return _aspect; }
    bool isPerspective() const { return _perspective; }

private:
    parameters::ShaderValue<agate::Matrix44> _projection;
    parameters::ShaderValue<agate::Matrix44> _view;
    parameters::ShaderValue<agate::Vector3> _position;
    parameters::ShaderValue<agate::Vector3> _axis;
    agate::Vector3 _eye, _up{0, 1, 0}, _target;
    float _width = 0, _height = 0;
    // With these zero defaults rebuildProjection would divide by zero, so a setter must supply the
    // ranges first.
    float _near = 0, _far = 0;
    // The fov is the full vertical angle in radians; setOrthoSize resets it to 0.
    float _fov = 0, _aspect = 0;
    // Selects the formulas in rebuildProjection and setNearFar, so it has to match the matrix in
    // _projection.
    bool _perspective = true;
};

} // namespace jasper::scene::element
