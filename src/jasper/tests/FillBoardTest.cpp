// The fill board: quad corners from screen rectangles, the half-texel value, and quads drawn on the GL device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/Device.h"
#include "d3d9/D3D9.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/util/FillBoard.h"

using jasper::util::FillBoard;

namespace {

// Sets no shader parameters, since kGreen is a constant colour and reads none. The test destroys
// the singleton itself at its end.
class FlatFormat : public jasper::resource::FormatTemplate<FlatFormat, 0> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

const char kGreen[] = "float4 main() : COLOR { return float4(0.0, 1.0, 0.0, 1.0); }\n";

// Copies render target 0 into a system memory texture and returns its pixels row by row without
// padding, so pixel (x, y) is at y * width + x. The width and height must be those of the target.
// If the target can't be fetched, copied or locked the result is empty, so callers check the size
// before they index.
std::vector<std::uint32_t> readBack(IDirect3DDevice9* d, int width, int height)
{
    std::vector<std::uint32_t> pixels;
    IDirect3DSurface9* back = nullptr;
    if (d->GetRenderTarget(0, &back) != D3D_OK)
        return pixels;
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    d->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    if (d->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        // Pitch counts bytes and may include padding, so it is divided by 4 to step in 32-bit
        // pixels rather than assuming rows of the given width.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x]);
        copy->UnlockRect();
    }
    // GetSurfaceLevel and GetRenderTarget each hand out a reference, so both surfaces are released
    // here as well as the texture.
    copy->Release();
    copyTexture->Release();
    back->Release();
    return pixels;
}

} // namespace

// A quad is four vertices of x, y, u, v in the order top left, bottom left, top right, bottom
// right. With no target size set, the corners are exact.
TEST(FillBoard, QuadCornersFollowTheScreenRectangle)
{
    FillBoard::InitParam param;
    float v[16];
    FillBoard::quadVertices(param.entry(0), v); // defaults: the whole target
    const float whole[16] = {-1, 1, 0, 0, -1, -1, 0, 1, 1, 1, 1, 0, 1, -1, 1, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(v[i], whole[i]) << i;
    // Screen fractions become clip coordinates: x = 0.25 * 2 - 1 = -0.5 and y = 1 - 0.5 * 2 = 0.
    // The target size then shifts each corner by half a pixel, 1/200 left and 1/100 up for 200 by
    // 100.
    param.setScreenRect(1, 0.25f, 0.5f, 0.75f, 1.0f);
    param.setTargetSize(1, 200, 100);
    FillBoard::quadVertices(param.entry(1), v);
    EXPECT_FLOAT_EQ(v[0], -0.5f - 1.0f / 200);
    EXPECT_FLOAT_EQ(v[1], 0.0f + 1.0f / 100);
    EXPECT_FLOAT_EQ(v[12], 0.5f - 1.0f / 200);
    EXPECT_FLOAT_EQ(v[13], -1.0f + 1.0f / 100);
}

TEST(FillBoard, QuadsDrawOnTheGlDevice)
{
    d3d9::setBackend(d3d9::Backend::GL);
    // The last argument 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    jasper_test::LogCapture log;
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("FillBoardTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        jasper::resource::ShaderLoder green;
        green.createFromSource(kGreen, sizeof kGreen, "FillBoardTest_Green", FlatFormat::getInstance(), nullptr, 0);
        {
            // Entry 0 keeps the default rectangle, the whole target. Entry 1 is the top left
            // quarter.
            FillBoard::InitParam param;
            param.setCount(2);
            param.setShader(0, green.getShader());
            param.setShader(1, green.getShader());
            param.setScreenRect(1, 0.0f, 0.0f, 0.5f, 0.5f);
            FillBoard board(param);
            board.setScreenSize(1280, 720);
            EXPECT_FLOAT_EQ(board.getHalfTexel().x, 1.0f / 1280);
            EXPECT_FLOAT_EQ(board.getHalfTexel().y, -1.0f / 720);
            board.setTexelOffset(0.5f, 0.25f);
            EXPECT_FLOAT_EQ(board.getHalfTexel().z, 0.5f);
            EXPECT_FLOAT_EQ(board.getHalfTexel().x, 1.0f / 1280);

            board.draw(0); // outside the frame: reported, drawn all the same
            EXPECT_TRUE(log.logger.saw("this function is only for draw thread."));
            board.setScreenSize(0, 0);
            // Carries the board into the scene callback and the pixels out of it. It lives on the
            // stack, so it must outlast the frame that runs the callback.
            struct Draw {
                FillBoard* board;
                std::vector<std::uint32_t> whole, quarter;
            } draw{&board, {}, {}};
            jasper::Renderer::getInstance()->setSceneDraw(
                [](void* context) {
                    auto* d = static_cast<Draw*>(context);
                    IDirect3DDevice9* device = beryl::Device::getInstance()->getDevice();
                    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
                    d->board->draw(0);
                    d->whole = readBack(device, 64, 48);
                    // Clears again so that green left by the first quad can't be counted as part
                    // of the second.
                    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
                    d->board->draw(1);
                    d->quarter = readBack(device, 64, 48);
                },
                &draw);
            system.frame();
            // Takes the callback out before draw goes out of scope, because another frame runs
            // further down.
            jasper::Renderer::getInstance()->setSceneDraw(nullptr, nullptr);
            ASSERT_EQ(draw.whole.size(), 64u * 48u);
            ASSERT_EQ(draw.quarter.size(), 64u * 48u);
            int wholeGreen = 0, inside = 0, outside = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const std::size_t i = std::size_t(y) * 64 + std::size_t(x);
                    // Drops alpha and compares the colour alone.
                    wholeGreen += (draw.whole[i] & 0xFFFFFFu) == 0x00FF00u;
                    const bool lit = (draw.quarter[i] & 0xFFFFFFu) == 0x00FF00u;
                    (x < 32 && y < 24 ? inside : outside) += lit ? 1 : 0;
                }
            // In the 64 by 48 window, entry 1 must light exactly columns 0 to 31 and rows 0 to 23,
            // 768 pixels, with no spill over the edges.
            EXPECT_EQ(wholeGreen, 64 * 48);
            EXPECT_EQ(inside, 32 * 24);
            EXPECT_EQ(outside, 0);
        }
        // The board's scope has closed by now, so the shader is released after its user, and one
        // more frame runs before the system goes down.
        green.release();
        system.frame();
    }
    FlatFormat::getInstance()->destroyInstance();
    jasper::util::VSFormat::getInstance()->destroyInstance();
}
