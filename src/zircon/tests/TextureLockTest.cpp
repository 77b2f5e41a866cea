// A refused texture lock hands back no usable pointer, and the image's own lock passes that on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/Texture.h"
#include "d3d9/Backend.h"
#include "jasper/resource/Image.h"
#include "zircon/Manager.h"

namespace {

struct NullDevice {
    NullDevice()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(32, 32);
        param.setTitle("ZirconTextureLockTest");
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
    }
    ~NullDevice() { zircon::Manager::destroy(); }
};

} // namespace

TEST(TextureLock, TheLockedLevelIsTheLastLockedAndARefusedLockGivesNothing)
{
    NullDevice device;
    ASSERT_TRUE(zircon::Manager::getInstance()->isStarted());
    {
        beryl::resource::Texture2D texture;
        ASSERT_TRUE(texture.createEmptyTexture(16, 8, 3, beryl::kPF_A8R8G8B8, 0, 1));
        beryl::resource::Texture2D::LockResult locked = texture.lockRect(2, 0, 0, 4, 2, 1);
        EXPECT_NE(locked.data, nullptr);
        EXPECT_EQ(locked.pitch, 16);
        EXPECT_EQ(texture.getLockedLevel(), 2u);
        texture.unlock();
        locked = texture.lockRect(1, 0, 0, 8, 4, 1 | 8);
        EXPECT_EQ(texture.getLockedLevel(), 1u);
        texture.unlock();
        // A level the texture does not have: the device refuses, and nothing that looks usable comes back.
        locked = texture.lockRect(5, 0, 0, 1, 1, 1);
        EXPECT_EQ(locked.data, nullptr);
        EXPECT_EQ(locked.pitch, 0);
    }
    {
        // Render targets cannot be locked; the image passes the refusal on, so its callers skip the copy.
        jasper::resource::Image* image = jasper::resource::Image::create();
        ASSERT_TRUE(image->createRenderTarget(16, 16, beryl::kPF_A8R8G8B8, false));
        const jasper::resource::Image::LockResult locked = image->lockRect(0, 0, 0, 4, 4);
        EXPECT_EQ(locked.data, nullptr);
        EXPECT_EQ(locked.pitch, 0);
        image->release();
    }
    {
        // Without a device texture the image does not ask the texture at all.
        jasper::resource::Image* image = jasper::resource::Image::create();
        const jasper::resource::Image::LockResult locked = image->lockRect(0, 0, 0, 4, 4);
        EXPECT_EQ(locked.data, nullptr);
        EXPECT_EQ(locked.pitch, 0);
        image->release();
    }
}
