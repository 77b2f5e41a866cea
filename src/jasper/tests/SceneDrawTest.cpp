// A lit, textured triangle drawn headless on OpenGL through scenes, a material, its commands, a camera and lights.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/Require.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/command/DrawCommand.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Lights.h"
#include "jasper/scene/element/Material.h"
#include "jasper/scene/parameters/SceneParameters.h"
#include "testing/Scratch.h"

using jasper::scene::element::Material;

namespace {

// The camera's view-projection and light 0 of the frame's scene parameters.
class LitVertexFormat : public jasper::resource::FormatTemplate<LitVertexFormat, 1> {
public:
    // The names must match the uniforms in kLitVertex, and the first number is the index that
    // setParameters uses to fill each one.
    LitVertexFormat()
    {
        addParameter("ViewProj", 0, 1);
        addParameter("LightDirection", 1, 2);
        addParameter("LightColor", 2, 2);
    }
    // Reads the shared scene parameters, not the material, so the camera and lights must be
    // installed there before the material draws. TriangleScene::draw does that.
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material*, void*) override
    {
        jasper::scene::parameters::SceneParameters* scene = jasper::getSceneParameters();
        setParameter(0, &scene->getCameraParameters().getViewProjection());
        setParameter(1, scene->getLightsParameters().getDirection(0));
        setParameter(2, scene->getLightsParameters().getColor(0));
    }
};

// Binds one sampler, whose name must match the one in kLitPixel. The texture comes from slot 0 of
// the material, which this test fills through the State.
class LitPixelFormat : public jasper::resource::FormatTemplate<LitPixelFormat, 0> {
public:
    LitPixelFormat()
    {
        setTextureNumber(1);
        addTexture("Diffuse", 0, 0);
    }
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, Material* material, void*) override
    {
        setParameter(0, material->getTexture(0));
    }
};

// The light direction points from the light to the surface, so it is negated before the dot
// product. saturate() turns surfaces facing away black instead of negative. The factor scales all
// four components, alpha included.
const char* const kLitVertex = R"(
float4x4 ViewProj;
float3 LightDirection;
float4 LightColor;
struct VsOut { float4 pos : POSITION; float2 uv : TEXCOORD0; float4 col : COLOR0; };
VsOut main(float4 position : POSITION, float3 normal : NORMAL, float2 uv : TEXCOORD0)
{
    VsOut o;
    o.pos = mul(ViewProj, position);
    o.uv = uv;
    o.col = LightColor * saturate(dot(normal, -LightDirection));
    return o;
}
)";

const char* const kLitPixel = R"(
sampler2D Diffuse;
float4 main(float2 uv : TEXCOORD0, float4 col : COLOR0) : COLOR { return tex2D(Diffuse, uv) * col; }
)";

// Draws the material's triangle on top of what the scenes before it left (depth cleared only).
class TriangleScene : public jasper::scene::Scene {
public:
    // The shared parameters are set first because the vertex format reads them while the material
    // draws. The material and the draw command both run between begin() and end(), so they land in
    // this scene's target.
    void draw() override
    {
        jasper::scene::parameters::SceneParameters* shared = jasper::getSceneParameters();
        shared->setCameraParameters(camera);
        shared->setLightsParameters(lights);
        target.begin();
        material->draw();
        // The draw call stands on the left so that it is issued every frame. With the operands
        // swapped, || would skip it once drawn is true.
        drawn = command.draw(*batch) || drawn;
        target.end();
    }

    // These pointers are borrowed: the test owns the objects, fills the pointers before adding the
    // scene and takes the scene out before releasing them.
    jasper::scene::element::Camera* camera = nullptr;
    jasper::scene::element::Lights* lights = nullptr;
    Material* material = nullptr;
    jasper::resource::PrimitiveBatch* batch = nullptr;
    jasper::command::DrawCommand command;
    jasper::command::RenderTargetCommand target;
    bool drawn = false;
};

// Converts the image to a text listing through a shell pipe. The result is empty when the pipe
// cannot be opened or the command prints nothing, for example because the tool is not installed;
// its error output is discarded.
std::string readPixels(const std::string& file)
{
    // Eight-bit depth gives two hex digits per channel, which is what pixelAt cuts out.
    const std::string command = "convert '" + file + "' -depth 8 txt:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string text;
    char line[512];
    // A line longer than the buffer arrives in pieces, and appending them restores it unchanged.
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        text += line;
    pclose(pipe);
    return text;
}

// Red, green and blue of pixel (x, y) in ImageMagick's text listing; -1 when missing.
std::vector<int> pixelAt(const std::string& text, int x, int y)
{
    // The leading newline ties the match to the start of a line, so a search for "4,4:" does not
    // stop at "14,4:". Pixel 0,0 is found too, since the listing opens with a header line.
    const std::string key = "\n" + std::to_string(x) + "," + std::to_string(y) + ":";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return {-1, -1, -1};
    // The hex colour follows the first '#' after the key. In "#408010", channel 1 starts two
    // digits in and reads "80", which is 128.
    const std::size_t hash = text.find('#', at);
    std::vector<int> rgb;
    for (int i = 0; i < 3; ++i)
        rgb.push_back(std::stoi(text.substr(hash + 1 + 2 * std::size_t(i), 2), nullptr, 16));
    return rgb;
}

// Allows a difference of 2 per channel for rounding in shading and storage. A size mismatch ends
// this helper only, and the calling test carries on.
void expectNear(const std::vector<int>& actual, const std::vector<int>& expected, const char* where)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 2) << where << " channel " << i;
}

// The same colour for every position, so texture coordinates and filtering cannot affect the
// expected pixels.
std::uint32_t texel(std::uint32_t, std::uint32_t, std::uint32_t) { return 0xFF80FF40u; } // A R G B

} // namespace

TEST(JasperSceneDraw, ALitTexturedTriangleOnOpenGL)
{
    // The last argument 0 keeps a driver that the environment already names. This and the backend
    // choice come before start(), which creates the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    jasper::System system;
    jasper::SystemParameters parameters(1);
    parameters.setCreateWindow(true);
    parameters.setTitle("JasperSceneDrawTest");
    parameters.setSize(0, 64, 48);
    parameters.setPresentInterval(0);
    if (!system.start(parameters))
        MS_SKIP_UNLESS_REQUIRED("no OpenGL 3.3 context here");
    // Capturing begins after start-up, so the later check that fails on any message covers only
    // what the test itself causes.
    jasper_test::LogCapture log;
    jasper::scene::SceneManager* manager = jasper::scene::SceneManager::create();
    jasper::resource::ResourceManager* resources = jasper::resource::ResourceManager::getInstance();

    // Shaders, built at the sync point.
    jasper::resource::Shader* vs = resources->createVertexShader(
        "lit", kLitVertex, std::uint32_t(std::strlen(kLitVertex) + 1), LitVertexFormat::getInstance(), nullptr, 0);
    jasper::resource::Shader* ps = resources->createPixelShader(
        "lit", kLitPixel, std::uint32_t(std::strlen(kLitPixel) + 1), LitPixelFormat::getInstance(), nullptr, 0);

    // A one-colour texture in the State's slot 0.
    const std::vector<std::uint8_t> dds = jasper_test::makeDds(jasper_test::DdsKind::ARGB32, 2, 2, 1, texel);
    jasper::resource::Image* image = jasper::resource::Image::create();
    ASSERT_TRUE(image->createFromMemory(dds.data(), std::uint32_t(dds.size())));
    resources->commitImage("lit", image);
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    jasper::resource::State* state = jasper::resource::State::create();
    state->setTextureNumber(1);
    state->setTexture(0, texture);
    // Without culling, the winding order of the triangle does not matter.
    state->setCullMode(jasper::CullMode_None);

    Material* material = new Material;
    material->setState(state);
    // Formats go in before shaders: the material logs a failed check when a format is set while a
    // shader that has one is in place.
    material->setVertexShaderFormat(LitVertexFormat::getInstance());
    material->setPixelShaderFormat(LitPixelFormat::getInstance());
    material->prepareCommands();
    material->setVertexShader(vs, 0);
    material->setPixelShader(ps, 0);

    // The triangle covers the top-left quarter of the screen, facing the camera.
    struct Vertex {
        // Nine floats, 36 bytes a vertex. The order must agree with the declaration below: 16
        // bytes of position, 12 of normal and 8 of texture coordinate.
        float x, y, z, w, nx, ny, nz, u, v;
    } triangle[3] = {{-1, 1, 0, 1, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0, 1, 1, 0}, {-1, 0, 0, 1, 0, 0, 1, 0, 1}};
    jasper::resource::VertexBuffer* vertices = resources->createVertexBufferUp("triangle");
    vertices->initialize(triangle, sizeof triangle, 0);
    jasper::resource::VertexDeclaration* declaration = resources->createVertexDeclaration("lit");
    // The element count is announced first and must equal the number of addElement calls; commit()
    // follows once all three are in.
    declaration->setElementNumber(3);
    declaration->addElement(0, 3, 0); // FLOAT4 position
    declaration->addElement(3, 2, 0); // FLOAT3 normal
    declaration->addElement(5, 1, 0); // FLOAT2 texture coordinate
    declaration->commit();
    jasper::resource::PrimitiveBatch* batch = resources->createPrimitiveBatch("triangle");
    batch->setVertexBuffer(vertices);
    batch->setVertexDeclaration(declaration);
    batch->setPrimitiveType(3); // triangle list
    batch->setVertexNumber(3);

    // Orthographic camera five units in front of the triangle; light 0 at 60 degrees from the normal.
    jasper::scene::element::Camera camera;
    // The view is two units wide and high, so x and y from -1 to 1 fill the 64 by 48 window. The
    // triangle's corners land at pixels (0, 0), (32, 0) and (0, 24), and its distance of 5 lies
    // between the planes at 1 and 10.
    camera.setOrthographic(2, 2, 1, 10);
    camera.setEye(agate::Vector3{0, 0, 5});
    camera.setTarget(agate::Vector3{0, 0, 0});
    camera.setUp(agate::Vector3{0, 1, 0});
    // Comes after eye, target and up, because the view is built from all three.
    camera.updateView();
    jasper::scene::element::Lights lights(1, 1, 1);
    // A unit vector. Negated and dotted with the normal (0, 0, 1) it gives 0.5, the factor in the
    // expected colour.
    lights.setDirection(0, agate::Vector3{0, -0.8660254f, -0.5f});
    lights.setColor(0, agate::Vector4{1, 1, 0.5f, 1});

    // Priority 0 clears the frame; priority 1 draws the triangle over it.
    jasper::scene::BasicScene* background = jasper::scene::BasicScene::create(4, 4, 4, 4);
    background->setClearState(true, true, false, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
    background->setCamera(&camera);
    background->setLights(&lights);
    TriangleScene scene;
    scene.camera = &camera;
    scene.lights = &lights;
    scene.material = material;
    scene.batch = batch;
    scene.command.setBuffers(vertices, nullptr);
    scene.command.setDeclaration(declaration);
    // Colour clearing is off so that the background scene stays visible around the triangle.
    // Turning it on would replace the colour that the outside pixels are checked against.
    scene.target.setClearState(false, true, false, ore::Color32(0, 0, 0, 0), 1.0f, 0);
    // Added in the reverse of the drawing order on purpose: the priority, not the order of these
    // calls, puts the background first.
    manager->addScene(1, &scene);
    manager->addScene(0, background);

    // Shaders are built at a sync point, so the first frame may have nothing ready to draw. The
    // loop allows four frames and stops at the first successful draw.
    for (int frame = 0; frame < 4 && !scene.drawn; ++frame) {
        ASSERT_TRUE(system.isRunning());
        system.frame();
    }
    ASSERT_TRUE(scene.drawn);
    EXPECT_EQ(background->getFrameBufferWidth(), 64u);

    const std::filesystem::path dir = ms_test::scratchFolder() / "jasper_scene_draw";
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "frame").string();
    // Removes a file left by an earlier run, so that finding one after the frame proves this
    // request wrote it.
    std::filesystem::remove(base + ".dds");
    // The path is given without an extension, and the saved file appears with ".dds" added.
    scene.target.requestSaveToFile(base.c_str());
    system.frame();
    ASSERT_TRUE(std::filesystem::exists(base + ".dds"));
    std::filesystem::remove(base + ".dds");
    system.frame(); // served once only
    EXPECT_FALSE(std::filesystem::exists(base + ".dds"));
    for (const std::string& m : log.logger.messages)
        ADD_FAILURE() << m;

    // A new request is needed because the earlier one was used up and its file deleted. This file
    // is the one whose pixels are read.
    scene.target.requestSaveToFile(base.c_str());
    system.frame();
    const std::string text = readPixels(base + ".dds");
    ASSERT_FALSE(text.empty());
    // Texture (0x80, 0xFF, 0x40) x light colour (1, 1, 0.5) x cos 60 degrees.
    expectNear(pixelAt(text, 4, 4), {0x40, 0x80, 0x10}, "inside");
    // Right of column 32 and below row 24, so it shows the background's clear colour.
    expectNear(pixelAt(text, 40, 30), {0x20, 0x30, 0x40}, "outside");
    // Inside the 32 by 24 box around the triangle but past its slanted edge: 28/32 + 20/24 is
    // about 1.7, and only sums below 1 are inside. Pixel (4, 4) gives about 0.29.
    expectNear(pixelAt(text, 28, 20), {0x20, 0x30, 0x40}, "beyond the hypotenuse");

    // Removal outside a frame is queued, so a frame has to run before the background is deleted
    // and before the local scene, camera and lights go out of scope.
    manager->removeScene(&scene);
    manager->removeScene(background);
    system.frame();
    background->deleteLater();
    material->deleteLater();
    // Batch, declaration and vertices came committed from the manager and give back their commit
    // reference. The objects made with create() drop a plain one.
    batch->releaseCommitRef();
    declaration->releaseCommitRef();
    vertices->releaseCommitRef();
    state->release();
    texture->release();
    image->release();
    vs->release();
    ps->release();
    jasper::scene::SceneManager::destroy();
    system.frame();
}

namespace {

// Inside the frame it adds its partner and takes itself out; both at once.
struct HandOver : jasper::scene::Scene {
    // The list size is taken right after the add and the remove, while the manager is still
    // walking its scenes, so it shows whether the changes were applied or queued. A scene without
    // a partner only counts its draws.
    void draw() override
    {
        ++draws;
        if (partner != nullptr) {
            manager->addScene(5, partner);
            manager->removeScene(this);
            inFrameList = manager->getSceneList().size();
            jasper::CopyBuffer buffer;
            target.requestCopyToBuffer(&buffer); // refused inside the frame
            copyRefused = !buffer.isCopying();
        }
    }
    jasper::scene::SceneManager* manager = nullptr;
    HandOver* partner = nullptr;
    jasper::command::RenderTargetCommand target;
    int draws = 0;
    std::size_t inFrameList = 0;
    bool copyRefused = false;
};

} // namespace

TEST(JasperSceneManager, ChangesInsideTheFrameTakeEffectAtOnce)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // This backend needs no graphics context, so a failed start is an error here and not a reason
    // to skip.
    d3d9::setBackend(d3d9::Backend::Null);
    jasper::System system;
    jasper::SystemParameters parameters(1);
    parameters.setCreateWindow(true);
    parameters.setTitle("JasperSceneFrameTest");
    parameters.setSize(0, 64, 48);
    parameters.setPresentInterval(0);
    ASSERT_TRUE(system.start(parameters));
    jasper::scene::SceneManager* manager = jasper::scene::SceneManager::create();
    HandOver first, second;
    first.manager = second.manager = manager;
    first.partner = &second;
    // Added outside a frame, so it joins the list when the next frame begins. Only the changes
    // made inside draw() are immediate.
    manager->addScene(1, &first);
    ASSERT_TRUE(system.isRunning());
    system.frame();
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(first.inFrameList, 1u); // the partner in, itself out
    EXPECT_TRUE(first.copyRefused);
    EXPECT_EQ(second.draws, 0); // joined during this frame's walk
    ASSERT_EQ(manager->getSceneList().size(), 1u);
    EXPECT_EQ(manager->getSceneList().front().scene, &second);
    // The second frame draws the partner alone, which proves that the removed scene stayed out and
    // the added one stayed in.
    system.frame();
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(second.draws, 1);
    // Both scenes are local variables, so the last one must leave the list, with a frame to apply
    // the removal, before the test returns.
    manager->removeScene(&second);
    system.frame();
    jasper::scene::SceneManager::destroy();
    system.frame();
}
