// The post-effect helper: its frame-buffer table, offsets divided by the drawn area, region passes, clears, unknown ids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "TestSupport.h"
#include "beryl/Device.h"
#include "d3d9/D3D9.h"
#include "jasper/Renderer.h"
#include "jasper/System.h"
#include "jasper/command/RenderTargetCommand.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/ShaderLoder.h"
#include "jasper/util/PostEffectHelper.h"

using jasper::util::PostEffectHelper;

namespace {

// The shader below reads no parameters or textures, so there is nothing to declare or to set.
class PlainFormat : public jasper::resource::FormatTemplate<PlainFormat, 0> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

const char kGreen[] = "float4 main() : COLOR { return float4(0.0, 1.0, 0.0, 1.0); }\n";

// Returns the current render target as 64 by 48 packed pixels, top row first. The result is empty
// if the target cannot be had or copied, which the caller detects by its size.
std::vector<std::uint32_t> readBack(IDirect3DDevice9* d)
{
    std::vector<std::uint32_t> pixels;
    IDirect3DSurface9* back = nullptr;
    if (d->GetRenderTarget(0, &back) != D3D_OK)
        return pixels;
    IDirect3DTexture9* copyTexture = nullptr;
    IDirect3DSurface9* copy = nullptr;
    d->CreateTexture(64, 48, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copyTexture, nullptr);
    copyTexture->GetSurfaceLevel(0, &copy);
    D3DLOCKED_RECT locked{};
    if (d->GetRenderTargetData(back, copy) == D3D_OK && copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
        // Rows are stepped by Pitch, which is in bytes and may include padding, and stored without
        // it.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(static_cast<const std::uint32_t*>(locked.pBits)[y * (locked.Pitch / 4) + x]);
        copy->UnlockRect();
    }
    copy->Release();
    copyTexture->Release();
    back->Release();
    return pixels;
}

} // namespace

TEST(PostEffectHelper, PassesOffsetsRegionsClearsAndUnknownIds)
{
    d3d9::setBackend(d3d9::Backend::GL);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    jasper_test::LogCapture log;
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("PostEffectHelperTest");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        ASSERT_TRUE(system.start(parameters));
        jasper::resource::ShaderLoder green;
        green.createFromSource(kGreen, sizeof kGreen, "PostEffectTest_Green", PlainFormat::getInstance(), nullptr, 0);
        {
            PostEffectHelper::InitParam param;
            // Entry 0 is a real 512 by 256 buffer. Entry 1 has width 0, so it keeps its place in
            // the table but gets no buffer: the count is 2 and the second lookup is null.
            param.setFrameBuffer(0, 512, 256, 1, 0);
            param.setFrameBuffer(1, 0, 16, 1, 0);
            // The region pass below names no shader of its own and still comes out green, through
            // this one.
            param.getFillBoard().setShader(0, green.getShader());
            PostEffectHelper helper(param);
            ASSERT_EQ(helper.getFrameBufferCount(), 2u);
            ASSERT_NE(helper.getFrameBuffer(0), nullptr);
            EXPECT_EQ(helper.getFrameBuffer(1), nullptr);

            // The scene callback is a lambda without captures, so what it needs and what it
            // measures travel through this struct.
            struct Frame {
                PostEffectHelper* helper;
                float whole[2] = {}, region[2] = {};
                std::vector<std::uint32_t> pixels;
            } frame{&helper, {}, {}, {}};
            jasper::Renderer::getInstance()->setSceneDraw(
                [](void* context) {
                    auto* f = static_cast<Frame*>(context);
                    PostEffectHelper& h = *f->helper;
                    h.drawToId(0, 0, nullptr, 0, 1.0f, 1.0f);
                    // Copied out at once, because the next pass overwrites the same fields.
                    f->whole[0] = h.getFillBoard().getHalfTexel().z;
                    f->whole[1] = h.getFillBoard().getHalfTexel().w;
                    // The same offset of 1 is now divided by the region, not the buffer: 1/256 and
                    // 1/128 instead of 1/512 and 1/256.
                    h.drawRegionToId(0, 0, PostEffectHelper::Region{0, 0, 256, 128}, nullptr, 0, 1.0f, 1.0f);
                    f->region[0] = h.getFillBoard().getHalfTexel().z;
                    f->region[1] = h.getFillBoard().getHalfTexel().w;
                    h.drawToId(0, 1, nullptr, 0, 0, 0); // entry 1 is empty
                    // A region of the primary buffer: black first, then green in the top-left quarter only.
                    jasper::resource::FrameBuffer* primary = jasper::resource::getPrimaryFrameBuffer(0);
                    // Only colour is cleared, to opaque black. The clear must reach the whole
                    // target, since the pixels outside the region are later checked for green.
                    h.getCommand().setClearState(true, false, false, ore::Color32(0, 0, 0, 255), 1.0f, 0);
                    h.drawRegion(0, primary, PostEffectHelper::Region{0, 0, 32, 24}, nullptr, 0, 0, 0);
                    // Read before the clear that follows, while the primary buffer still holds the
                    // pass just drawn.
                    f->pixels = readBack(beryl::Device::getInstance()->getDevice());
                    h.clear(0);
                },
                &frame);
            system.frame();
            // Removed before frame and helper go out of scope, as later frames would otherwise
            // call back into them.
            jasper::Renderer::getInstance()->setSceneDraw(nullptr, nullptr);
            EXPECT_FLOAT_EQ(frame.whole[0], 1.0f / 512);
            EXPECT_FLOAT_EQ(frame.whole[1], 1.0f / 256);
            EXPECT_FLOAT_EQ(frame.region[0], 1.0f / 256);
            EXPECT_FLOAT_EQ(frame.region[1], 1.0f / 128);
            EXPECT_TRUE(log.logger.saw("[oreGfx] framebuffer is not found."));
            EXPECT_TRUE(log.logger.saw("_FrameBuffers[ dstfbid ]"));
            // After a clear the helper's passes clear nothing.
            EXPECT_FALSE(helper.getCommand().getClearState().clearColor);
            EXPECT_FALSE(helper.getCommand().getClearState().clearDepth);
            // Guards the indexing below, since a failed read gives an empty vector.
            ASSERT_EQ(frame.pixels.size(), 64u * 48u);
            int inside = 0, outside = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    // The mask drops alpha, so only pure green counts as lit. The region is 32 by
                    // 24, a quarter of the window, so 768 pixels must be lit inside it and none
                    // outside.
                    const bool lit = (frame.pixels[std::size_t(y) * 64 + std::size_t(x)] & 0xFFFFFFu) == 0x00FF00u;
                    (x < 32 && y < 24 ? inside : outside) += lit ? 1 : 0;
                }
            EXPECT_EQ(inside, 32 * 24);
            EXPECT_EQ(outside, 0);
        }
        // Released after the inner block has destroyed the helper that uses the shader, with a
        // frame to follow while the system still runs.
        green.release();
        system.frame();
    }
    PlainFormat::getInstance()->destroyInstance();
    jasper::util::VSFormat::getInstance()->destroyInstance();
}
