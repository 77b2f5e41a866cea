// The demo scene: the cube's vertices, its material with the framework's 3D shaders, and the per-frame
// transforms that the framework's formats read.
#include "DemoScene.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "basalt/Color32.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/State.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/element/Mesh.h"
#include "jasper/scene/parameters/SceneParameters.h"
#include "math/Matrix44.h"
#include "math/Vector4.h"
#include "zircon/resource/ShaderFlagSet.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/format/PS3D.h"
#include "zircon/resource/format/VS3D.h"

namespace zircon_demo {

namespace {

// Builds a lit cube in code, turns it and draws it over a cleared background. build() creates the
// resources, camera and lights and then registers two scenes: a background that does the clearing,
// and this one, whose draw() issues the cube. setAngle() stores the world matrix in the mesh, and
// draw() reads it back to move the eye and lights into object space, so the vertex data stays
// untouched. build() comes first, since draw() does nothing without a material. release() undoes
// build() and may run again from the destructor.
struct Vertex {
    float x, y, z, nx, ny, nz, r, g, b, a;
};

// In world space. The camera and the object-space eye position in draw() both use this value, so
// the shaders' viewpoint matches the view matrix.
constexpr agate::Vector3 kEye{0.0f, 1.6f, 4.0f};
constexpr agate::Vector3 kLightDirection{-0.3f, -0.45f, -0.84f}; // directional light, world space
constexpr agate::Vector3 kPointLight{1.8f, 1.5f, 2.2f};
constexpr agate::Vector3 kSkyAxis{0.0f, -1.0f, 0.0f}; // the hemisphere light shines downwards

// Six faces, each two triangles in one colour.
std::vector<Vertex> cubeVertices()
{
    // u and v span the face and n points outwards. In each row u x v equals n, which makes the
    // triangles counter-clockwise seen from outside; a new face must keep this or the culling set
    // in build() drops the wrong side.
    struct Face {
        float n[3], u[3], v[3], colour[3];
    };
    const Face faces[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0.85f, 0.20f, 0.15f}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, {0.85f, 0.20f, 0.15f}},
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0.20f, 0.70f, 0.25f}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0.20f, 0.70f, 0.25f}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0.25f, 0.35f, 0.90f}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {0.25f, 0.35f, 0.90f}},
    };
    std::vector<Vertex> out;
    // Signs along u and v for two triangles sharing the diagonal from (-1,-1) to (1,1). Corners
    // are repeated because no index buffer is used: 6 faces x 6 corners = 36 vertices.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Face& f : faces)
        for (const auto& c : corners) {
            Vertex v{};
            // Starts at the face centre n, steps along u and v, then scales to a half-edge of 0.8.
            // The first corner of the +z face gives (0-1, 0-1, 1) * 0.8 = (-0.8, -0.8, 0.8).
            v.x = (f.n[0] + c[0] * f.u[0] + c[1] * f.v[0]) * 0.8f;
            v.y = (f.n[1] + c[0] * f.u[1] + c[1] * f.v[1]) * 0.8f;
            v.z = (f.n[2] + c[0] * f.u[2] + c[1] * f.v[2]) * 0.8f;
            v.nx = f.n[0], v.ny = f.n[1], v.nz = f.n[2];
            v.r = f.colour[0], v.g = f.colour[1], v.b = f.colour[2], v.a = 1.0f;
            out.push_back(v);
        }
    return out;
}

// Copies the three rows of m; the fourth row stays as default construction leaves it, and must be
// 0, 0, 0, 1 for the product in draw() to be right.
agate::Matrix44 toMatrix44(const agate::Matrix34& m)
{
    agate::Matrix44 r;
    std::memcpy(r.m, m.m, sizeof m.m);
    return r;
}

// Rows times a column vector, with the translation in elements 3, 7 and 11. Use it for positions.
agate::Vector3 transformPoint(const agate::Matrix34& m, const agate::Vector3& p)
{
    return {m.m[0] * p.x + m.m[1] * p.y + m.m[2] * p.z + m.m[3], m.m[4] * p.x + m.m[5] * p.y + m.m[6] * p.z + m.m[7],
            m.m[8] * p.x + m.m[9] * p.y + m.m[10] * p.z + m.m[11]};
}

// Leaves the translation out, because moving an object must not bend a light's direction. The
// result isn't normalised; a pure rotation keeps the length.
agate::Vector3 transformDirection(const agate::Matrix34& m, const agate::Vector3& d)
{
    return {m.m[0] * d.x + m.m[1] * d.y + m.m[2] * d.z, m.m[4] * d.x + m.m[5] * d.y + m.m[6] * d.z,
            m.m[8] * d.x + m.m[9] * d.y + m.m[10] * d.z};
}

} // namespace

DemoScene::~DemoScene() { release(); }

bool DemoScene::build(std::uint32_t width, std::uint32_t height)
{
    zircon::resource::ShaderManager* shaders = zircon::resource::ShaderManager::getInstance();
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();
    jasper::scene::SceneManager* scenes = jasper::scene::SceneManager::getInstance();
    // Both failure returns come before any member is created, so a failed build leaves nothing to
    // release and no scene registered.
    if (shaders == nullptr || resources == nullptr || scenes == nullptr)
        return false;

    // Colour and normal per vertex, point lights per pixel: the same flags for both stages.
    zircon::resource::ShaderFlagSet flags;
    for (std::uint32_t f : {zircon::resource::DSF_Use_Color, zircon::resource::DSF_Use_Normal,
                            zircon::resource::DSF_Use_PointLight, zircon::resource::DSF_PointLight_PerPixel})
        flags.set(f);
    jasper::resource::Shader* vs = shaders->getVertexShader(flags);
    jasper::resource::Shader* ps = shaders->getPixelShader(flags);
    if (vs == nullptr || ps == nullptr)
        return false;

    const std::vector<Vertex> cube = cubeVertices();
    _vertices = resources->createVertexBufferUp("zircon_demo_cube");
    _vertices->initialize(cube.data(), std::uint32_t(cube.size() * sizeof(Vertex)), 0);
    _declaration = resources->createVertexDeclaration("zircon_demo_cube");
    // The elements must follow Vertex's field order: 3 + 3 + 4 floats, so position starts at byte
    // 0, normal at 12 and colour at 24, with a stride of 40.
    _declaration->setElementNumber(3);
    _declaration->addElement(0, 2, 0);  // FLOAT3 position
    _declaration->addElement(3, 2, 0);  // FLOAT3 normal
    _declaration->addElement(9, 3, 0);  // FLOAT4 colour (the engine's usage 9)
    _declaration->commit();
    _batch = resources->createPrimitiveBatch("zircon_demo_cube");
    _batch->setVertexBuffer(_vertices);
    _batch->setVertexDeclaration(_declaration);
    _batch->setPrimitiveType(3); // triangle list
    _batch->setVertexNumber(std::uint32_t(cube.size()));

    _mesh = new jasper::scene::element::Mesh;
    // The cube's shaders read the camera, the directional and hemisphere axes and point light 0 in object space.
    _mesh->getParameters().setup(jasper::resource::ShaderFormat::Usage{1, 0x1, 0x3});

    _state = jasper::resource::State::create();
    _state->setCullMode(jasper::CullMode_CW);
    _material = new jasper::scene::element::Material;
    _material->setState(_state);
    _material->setOwner(_mesh, 0);
    _material->setVertexShaderFormat(zircon::resource::format::VS3D::getInstance());
    _material->setPixelShaderFormat(zircon::resource::format::PS3D::getInstance());
    _material->prepareCommands();
    _material->setVertexShader(vs, 0);
    _material->setPixelShader(ps, 0);
    _command.setBuffers(_vertices, nullptr);
    _command.setDeclaration(_declaration);

    _camera = new jasper::scene::element::Camera;
    // A height of 0 is treated as 1 to avoid dividing by zero; 640 x 360 gives an aspect of about
    // 1.78. The cube lies roughly 2.9 to 5.7 units from the eye, well inside the 0.5 to 50 depth
    // range.
    _camera->setPerspective(0.9f, float(width) / float(height > 0 ? height : 1), 0.5f, 50.0f);
    _camera->setEye(kEye);
    _camera->setTarget(agate::Vector3{0, 0, 0});
    _camera->setUp(agate::Vector3{0, 1, 0});
    _camera->updateView();

    // The framework's light block: colour 0 directional, 1 sky, 2 ground, 3 point light 0, 7 the point-light count.
    _lights = new jasper::scene::element::Lights(4, 2, 10);
    _lights->setDirection(0, kLightDirection);
    _lights->setDirection(1, kSkyAxis);
    _lights->setPosition(0, kPointLight);
    _lights->setColor(0, agate::Vector4{0.9f, 0.9f, 0.85f, 1.0f});
    _lights->setColor(1, agate::Vector4{0.18f, 0.2f, 0.25f, 1.0f});
    _lights->setColor(2, agate::Vector4{0.05f, 0.04f, 0.03f, 1.0f});
    _lights->setColor(3, agate::Vector4{1.0f, 0.8f, 0.5f, 1.5f});
    _lights->setColor(7, agate::Vector4{1.0f, 0.0f, 0.0f, 0.0f});

    _background = jasper::scene::BasicScene::create(1000, 3000, 500, 0);
    _background->setClearState(true, true, false, ore::Color32(kBackground[0], kBackground[1], kBackground[2], 0xFF),
                               1.0f, 0);
    _background->setCamera(_camera); // a basic scene draws its (empty) model module with these
    _background->setLights(_lights);
    // Unlike the background's clear, this one leaves colour alone, so the background stays visible
    // around the cube while depth starts afresh.
    _target.setClearState(false, true, false, ore::Color32(0, 0, 0, 0), 1.0f, 0);
    scenes->addScene(0, _background);
    scenes->addScene(1, this);
    // Tells release() that both scenes are registered and have to be removed.
    _inList = true;
    setAngle(0.0f);
    return true;
}

// Rotation about y: a quarter turn gives c = 0, s = 1 and takes (0, 0, 1) to (1, 0, 0). The angle
// is absolute, not added to the last one, and build() resets it to 0.
void DemoScene::setAngle(float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    _world = agate::Matrix34{{c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0}};
    if (_mesh != nullptr)
        _mesh->setWorldMatrix(_world);
}

void DemoScene::requestSave(const std::string& path) { _target.requestSaveToFile(path.c_str()); }

void DemoScene::draw()
{
    jasper::scene::parameters::SceneParameters* shared = jasper::getSceneParameters();
    // build() creates the material along with the mesh, camera and lights, and release() clears
    // them together, so this one check covers them all.
    if (shared == nullptr || _material == nullptr)
        return;
    // Must come before the matrix product below, which reads the view-projection back from these
    // shared parameters.
    shared->setCameraParameters(_camera);
    shared->setLightsParameters(_lights);

    // What the mesh's shaders read in object space.
    jasper::scene::parameters::MeshParameters& mesh = _mesh->getParameters();
    const agate::Matrix34& world = *mesh.getWorldMatrix().get();
    agate::Matrix34 inverse;
    // The inverse takes world space to object space. After a quarter turn the light direction
    // (-0.3, -0.45, -0.84) becomes (0.84, -0.45, -0.3).
    inverse.inverse(world);
    agate::Matrix44 wvp;
    // The world matrix is on the right, so it applies to a vertex first.
    wvp.setMul(*shared->getCameraParameters().getViewProjection().get(), toMatrix44(world));
    mesh.getWorldViewProjection().set(wvp);
    mesh.getCameraPosition().set(transformPoint(inverse, kEye));
    // A material's sync narrows the mesh's light slots to its mesh's shapes; this mesh has none, so the
    // scene names the slots its shaders read again before filling them.
    mesh.setMasks(0x1, 0x3);
    mesh.getLocalLightDirection(0)->set(transformDirection(inverse, kLightDirection));
    mesh.getLocalLightDirection(1)->set(transformDirection(inverse, kSkyAxis));
    mesh.getLocalLightPosition(0)->set(transformPoint(inverse, kPointLight));

    _target.begin();
    _material->draw();
    // The draw call stands left of || so that it runs even when _drawn is already true; once a
    // draw succeeds, the flag stays set.
    _drawn = _command.draw(*_batch) || _drawn;
    _target.end();
}

void DemoScene::release()
{
    // The scenes leave the list before their objects are given up, so the renderer no longer
    // reaches them. Without a scene manager there is no list to leave.
    if (jasper::scene::SceneManager* scenes = jasper::scene::SceneManager::getInstance(); scenes != nullptr && _inList) {
        scenes->removeScene(this);
        scenes->removeScene(_background);
    }
    _inList = false;
    // Users go before what they use: the background before its camera and lights, the material
    // before its mesh, the batch before its declaration and vertices.
    if (_background != nullptr)
        _background->deleteLater();
    if (_material != nullptr)
        _material->deleteLater();
    if (_mesh != nullptr)
        _mesh->deleteLater();
    if (_camera != nullptr)
        _camera->deleteLater();
    if (_lights != nullptr)
        _lights->deleteLater();
    if (_batch != nullptr)
        _batch->releaseCommitRef();
    if (_declaration != nullptr)
        _declaration->releaseCommitRef();
    if (_vertices != nullptr)
        _vertices->releaseCommitRef();
    if (_state != nullptr)
        _state->release();
    // Cleared pointers make a second call harmless, as when DemoApp::terminate() releases the
    // scene and then destroys it.
    _background = nullptr;
    _material = nullptr;
    _mesh = nullptr;
    _camera = nullptr;
    _lights = nullptr;
    _batch = nullptr;
    _declaration = nullptr;
    _vertices = nullptr;
    _state = nullptr;
}

} // namespace zircon_demo
