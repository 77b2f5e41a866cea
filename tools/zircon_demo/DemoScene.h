// The demo's 3D scene: a cube made in code, lit by a directional, a hemisphere and a point light, drawn with
// the framework's built-in shaders over a cleared background.
#pragma once

#include <cstdint>
#include <string>

#include "jasper/command/DrawCommand.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/scene/Scene.h"
#include "math/Matrix34.h"
#include "math/Vector3.h"

namespace jasper::resource {
class PrimitiveBatch;
class State;
class VertexBufferUp;
class VertexDeclaration;
} // namespace jasper::resource
namespace jasper::scene {
class BasicScene;
}
namespace jasper::scene::element {
class Camera;
class Lights;
class Material;
class Mesh;
} // namespace jasper::scene::element

namespace zircon_demo {

class DemoScene : public jasper::scene::Scene {
public:
    // The background's clear colour (red, green, blue).
    static constexpr std::uint8_t kBackground[3] = {0x20, 0x30, 0x40};

    DemoScene() = default;
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;
    ~DemoScene() override;

    // Builds the model, its material and shaders, the camera and the lights, and puts both scenes in the
    // renderer's list; false when the framework has no shader manager.
    bool build(std::uint32_t width, std::uint32_t height);
    // Takes both scenes out and gives everything back.
    void release();
    // The cube's turn about the vertical axis, in radians, for the next frame.
    void setAngle(float radians);
    // Saves the next drawn frame to path + ".dds".
    void requestSave(const std::string& path);
    bool hasDrawn() const { return _drawn; }

    void draw() override;

private:
    jasper::scene::BasicScene* _background = nullptr;
    jasper::scene::element::Camera* _camera = nullptr;
    jasper::scene::element::Lights* _lights = nullptr;
    jasper::scene::element::Mesh* _mesh = nullptr;
    jasper::scene::element::Material* _material = nullptr;
    jasper::resource::State* _state = nullptr;
    jasper::resource::VertexBufferUp* _vertices = nullptr;
    jasper::resource::VertexDeclaration* _declaration = nullptr;
    jasper::resource::PrimitiveBatch* _batch = nullptr;
    jasper::command::DrawCommand _command;
    jasper::command::RenderTargetCommand _target;
    agate::Matrix34 _world = agate::Matrix34::identity();
    bool _inList = false;
    bool _drawn = false;
};

} // namespace zircon_demo
