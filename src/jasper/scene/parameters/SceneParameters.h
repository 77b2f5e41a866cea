// Shader inputs shared by the scenes of a frame: camera block, light block, half screen size, scene textures.
#pragma once

#include <cstdint>
#include <memory>

#include "jasper/scene/parameters/ShaderValue.h"
#include "math/Matrix44.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

namespace jasper::scene::element {
// Groups the camera, light, screen and texture inputs that shaders read for a scene.
// SceneParameters contains one camera block and one light block and passes the scene's objects on
// to their copyFrom methods. The getters then hand out references or pointers into this storage,
// which stay usable only as long as the owning object lives. Array sizes are set at construction,
// and the indexed getters check against them.
class Camera;
class Lights;
} // namespace jasper::scene::element

namespace jasper::scene::parameters {

// The getters allow writing, but only copyFrom computes the view-projection; setting the
// projection or view directly leaves the old product in place.
class CameraParameters {
public:
    CameraParameters() = default;
    CameraParameters(const CameraParameters&) = delete;
    CameraParameters& operator=(const CameraParameters&) = delete;
    virtual ~CameraParameters() = default;

    // Takes the camera's current values; view-projection = projection x view.
    // A null camera changes nothing.
    void copyFrom(element::Camera* camera);

    ShaderValue<agate::Matrix44>& getProjection() { return _projection; }
    ShaderValue<agate::Matrix44>& getView() { return _view; }
    ShaderValue<agate::Matrix44>& getViewProjection() { return _viewProjection; }
    ShaderValue<agate::Vector3>& getPosition() { return _position; }
    ShaderValue<agate::Vector3>& getAxis() { return _axis; }

private:
    ShaderValue<agate::Matrix44> _projection;
    ShaderValue<agate::Matrix44> _view;
    ShaderValue<agate::Matrix44> _viewProjection;
    ShaderValue<agate::Vector3> _position;
    ShaderValue<agate::Vector3> _axis;
};

class LightsParameters {
public:
    LightsParameters(std::uint32_t positions, std::uint32_t directions, std::uint32_t colors);
    LightsParameters(const LightsParameters&) = delete;
    LightsParameters& operator=(const LightsParameters&) = delete;
    virtual ~LightsParameters() = default;

    // Copies entry i of each kind for i below the smaller count; null changes nothing.
    void copyFrom(const element::Lights* lights);

    // An index at or past the count gives null, so callers that do not know the count must test
    // the result.
    ShaderValue<agate::Vector3>* getPosition(std::uint32_t i) { return i < _PositionNum ? &_positions[i] : nullptr; }
    ShaderValue<agate::Vector3>* getDirection(std::uint32_t i)
    {
        return i < _DirectionNum ? &_directions[i] : nullptr;
    }
    ShaderValue<agate::Vector4>* getColor(std::uint32_t i) { return i < _ColorNum ? &_colors[i] : nullptr; }
    std::uint32_t getPositionNum() const { return _PositionNum; }
    std::uint32_t getDirectionNum() const { return _DirectionNum; }
    std::uint32_t getColorNum() const { return _ColorNum; }

private:
    // Each array has exactly the length stored in the count declared after it; the getters and
    // copyFrom rely on that pairing.
    std::unique_ptr<ShaderValue<agate::Vector3>[]> _positions;
    std::uint32_t _PositionNum;
    std::unique_ptr<ShaderValue<agate::Vector3>[]> _directions;
    std::uint32_t _DirectionNum;
    std::unique_ptr<ShaderValue<agate::Vector4>[]> _colors;
    std::uint32_t _ColorNum;
};

class SceneParameters {
public:
    static constexpr std::uint32_t kTextureCount = 2;

    SceneParameters();
    // The object frees raw pointers in its destructor, so a member-wise copy would free them
    // twice; copying is therefore ruled out.
    SceneParameters(const SceneParameters&) = delete;
    SceneParameters& operator=(const SceneParameters&) = delete;
    virtual ~SceneParameters();

    void setCameraParameters(element::Camera* camera) { _camera.copyFrom(camera); }
    void setLightsParameters(const element::Lights* lights) { _lights.copyFrom(lights); }
    // Stores (width / 2, height / 2).
    void setScreenSize(std::uint32_t width, std::uint32_t height);

    CameraParameters& getCameraParameters() { return _camera; }
    LightsParameters& getLightsParameters() { return _lights; }
    ShaderValue<agate::Vector2>& getHalfScreenSize() { return *_halfScreenSize; }
    sync::SyncTextureTemplateUnsafe* getTexture(std::uint32_t i) { return i < _textureCount ? &_textures[i] : nullptr; }
    std::uint32_t getTextureCount() const { return _textureCount; }

private:
    CameraParameters _camera;
    // These sizes cap what copyFrom takes over: of 20 colours in a scene, entries 0 to 15 are
    // copied and 16 to 19 are left out.
    LightsParameters _lights{8, 8, 16};
    // Owned array of kTextureCount entries, created in the constructor and released with delete[].
    sync::SyncTextureTemplateUnsafe* _textures;
    // Bounds getTexture, so it must not exceed the allocated length.
    std::uint32_t _textureCount = kTextureCount;
    ShaderValue<agate::Vector2>* _halfScreenSize;
};

} // namespace jasper::scene::parameters
