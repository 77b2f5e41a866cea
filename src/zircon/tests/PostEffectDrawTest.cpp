// The four post-effect shaders drawn on the GL device through the fill board, with their bound scene values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "beryl/Device.h"
#include "d3d9/Backend.h"
#include "d3d9/D3D9.h"
#include "jasper/Renderer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/scene/Scene.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/util/FillBoard.h"
#include "zircon/Manager.h"
#include "zircon/ShaderEnvironment.h"
#include "zircon/resource/ShaderManager.h"
#include "zircon/resource/ShaderSourceGenerator.h"
#include "zircon/scene/parameters/SceneParameters.h"

namespace {

// Draws five post-effect programs, one per fill board slot, and checks the centre pixel of each
// against a colour worked out by hand. The inputs are flat one-colour textures built in memory, so
// no image files are needed and the filtering position cannot change the result. The test fills
// the board and the shared scene parameters first, because drawing happens later, inside the
// manager's frame call. There the scene clears, draws and reads back one slot at a time, and the
// pixels it gathers are compared in slot order after the frame.
void putWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); }

// A 4 x 4 A8R8G8B8 DDS of one colour.
std::vector<std::uint8_t> solidDds(std::uint32_t argb)
{
    // The magic takes 4 bytes and the header 124, so the pixels start at byte 128. Fields not
    // written below stay zero.
    std::vector<std::uint8_t> b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    putWord(b, 4, 124);
    putWord(b, 8, 0x1007);
    putWord(b, 12, 4);
    putWord(b, 16, 4);
    putWord(b, 28, 1);
    putWord(b, 76, 32);
    putWord(b, 80, 0x41);
    putWord(b, 88, 32);
    putWord(b, 92, 0x00FF0000);
    putWord(b, 96, 0x0000FF00);
    putWord(b, 100, 0x000000FF);
    putWord(b, 104, 0xFF000000);
    for (int i = 0; i < 16; ++i) {
        // Growing first keeps the four bytes that putWord copies inside the vector.
        b.resize(b.size() + 4);
        putWord(b, b.size() - 4, argb);
    }
    return b;
}

// The caller owns the returned reference and must release it, while the image's local reference is
// given up here.
jasper::resource::Texture* solidTexture(std::uint32_t argb)
{
    const std::vector<std::uint8_t> dds = solidDds(argb);
    jasper::resource::Image* image = jasper::resource::Image::create();
    image->createFromMemory(dds.data(), std::uint32_t(dds.size()));
    jasper::resource::Texture* texture = jasper::resource::Texture::create();
    texture->setImage(image);
    image->release();
    return texture;
}

// Returns the A8R8G8B8 value at column 32, row 24, or 0 when the target can't be fetched or read.
std::uint32_t centrePixel(IDirect3DDevice9* d)
{
    std::uint32_t pixel = 0;
    IDirect3DSurface9* back = nullptr;
    if (d->GetRenderTarget(0, &back) != D3D_OK)
        return 0;
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData copies only into a system-memory surface of the target's own size and
    // format, so 64 x 48 must follow the window size set in the test.
    d->CreateTexture(64, 48, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    if (d->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        // Pitch counts bytes and may exceed the row's width, so it is divided by 4 to step in
        // whole pixels.
        pixel = static_cast<const std::uint32_t*>(locked.pBits)[24 * (locked.Pitch / 4) + 32];
        copy->UnlockRect();
    }
    copy->Release();
    copyTexture->Release();
    back->Release();
    return pixel;
}

struct BoardScene : jasper::scene::Scene {
    void draw() override
    {
        IDirect3DDevice9* device = beryl::Device::getInstance()->getDevice();
        for (std::uint32_t i = 0; i < board->getCount(); ++i) {
            // Each slot starts from opaque black; otherwise a blended draw would mix with the
            // previous slot's picture.
            device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            board->draw(i);
            pixels.push_back(centrePixel(device));
        }
    }
    jasper::util::FillBoard* board = nullptr;
    std::vector<std::uint32_t> pixels;
};

// Compares the three colour channels within 3 steps of 255, which absorbs rounding in the shader
// and target; alpha is not checked.
void expectColour(std::uint32_t pixel, int r, int g, int b, const char* what)
{
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), r, 3) << what;
    EXPECT_NEAR(int(pixel >> 8 & 0xFF), g, 3) << what;
    EXPECT_NEAR(int(pixel & 0xFF), b, 3) << what;
}

// The list holds flag indexes, not a mask: {0, 4} sets flag 0 and flag 4.
zircon::resource::ShaderFlagSet flagsOf(std::initializer_list<std::uint32_t> list)
{
    zircon::resource::ShaderFlagSet f;
    for (std::uint32_t i : list)
        f.set(i);
    return f;
}

} // namespace

TEST(PostEffectShaders, CopyDofGaussAndGlareBrightDrawOnGl)
{
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    zircon::Manager::InitParam param;
    param.setSize(64, 48);
    param.setTitle("ZirconPostEffectTest");
    param.setCreateWindow(true);
    param.setPresentInterval(0);
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    if (!manager->isStarted()) {
        // GTEST_SKIP returns from the test, so the manager has to be destroyed before it.
        zircon::Manager::destroy();
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    {
        using namespace zircon::resource;
        // The enclosing block ends the lives of the board and scene before Manager::destroy runs.
        ShaderManager* shaders = manager->getShaderManager();
        jasper::resource::Shader* programs[] = {
            shaders->getPostEffectShader(ShaderType_Copy, ShaderFlagSet{}),
            shaders->getPostEffectShader(ShaderType_Copy, flagsOf({0})), // semi-HDR brought back: times 2.2
            shaders->getPostEffectShader(ShaderType_DOF, ShaderFlagSet{}),
            shaders->getPostEffectShader(ShaderType_Gauss, flagsOf({0, 4})),
            shaders->getPostEffectShader(ShaderType_GlareBright, ShaderFlagSet{}),
        };
        jasper::util::FillBoard::InitParam boardParam;
        boardParam.setCount(5);
        for (std::uint32_t i = 0; i < 5; ++i)
            boardParam.setShader(i, programs[i]);
        jasper::util::FillBoard board(boardParam);
        jasper::resource::Texture* sharp = solidTexture(0xFF663319);   // (0.4, 0.2, 0.1)
        jasper::resource::Texture* blurred = solidTexture(0xFF0066CC); // (0, 0.4, 0.8)
        jasper::resource::Texture* depth = solidTexture(0xFF800000);   // r 0.5
        board.setTexture(0, sharp);
        board.setTexture(1, blurred);
        board.setTexture(2, depth);
        // Blending as the depth-of-field pass draws: only the DOF row's alpha is below 1.
        board.getState()->setAlphaBlendEnable(true);
        board.getState()->setBlendOp(jasper::BlendOp_Add);
        board.getState()->setBlendSrc(jasper::BlendFactor(4));
        board.getState()->setBlendDst(jasper::BlendFactor(5));

        // The post-effect values the format reads through its start-up bindings.
        zircon::scene::parameters::SceneParameters* scene =
            zircon::ShaderEnvironment::getInstance()->getSceneParameters();
        scene->getBufferSize().set(agate::Vector2{64, 48});
        // The centre weight counts once and the others on both sides: 0.5 + 2 * 0.25 = 1, so a
        // flat picture keeps its colour.
        const float weights[8] = {0.5f, 0.25f, 0, 0, 0, 0, 0, 0};
        scene->getGaussWeights().set(weights, 8, 0);
        scene->getBrightState().set(agate::Vector2{0.25f, 2.0f});
        scene->getDOFState().set(agate::Vector2{0.0f, 1.0f});

        BoardScene draw;
        draw.board = &board;
        jasper::scene::SceneManager::getInstance()->addScene(0, &draw);
        ASSERT_TRUE(manager->isRunning());
        manager->frame();
        // The scene is a local object, so it leaves the scene manager before going out of scope.
        // Were it drawn again in the next frame, the pixel count would be 10 instead of 5.
        jasper::scene::SceneManager::getInstance()->removeScene(&draw);
        manager->frame();
        ASSERT_EQ(draw.pixels.size(), 5u);
        expectColour(draw.pixels[0], 0x66, 0x33, 0x19, "Copy");
        // 102 * 2.2 = 224.4, 51 * 2.2 = 112.2 and 25 * 2.2 = 55.
        expectColour(draw.pixels[1], 224, 112, 55, "Copy with the semi-HDR range");
        // Depth from texture 0 (r 0.4) at focus 0, share 0.4 of the blurred colour over the cleared black.
        expectColour(draw.pixels[2], 0, 41, 82, "DOF: the blurred colour by the depth's share");
        expectColour(draw.pixels[3], 0x66, 0x33, 0x19, "Gauss of a flat picture");
        // Red gives (0.4 - 0.25) * 2 = 0.3, about 77 of 255; green 0.2 and blue 0.1 lie under the
        // threshold and end at 0.
        expectColour(draw.pixels[4], 77, 0, 0, "GlareBright: above 0.25, doubled");
        sharp->release();
        blurred->release();
        depth->release();
    }
    zircon::Manager::destroy();
}
