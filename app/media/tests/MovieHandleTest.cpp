// Movie handle and channel set: images set up while ready, frames uploaded into them, the draw rule, looping.
#include <gtest/gtest.h>

#include "GameLib/TextureHandle.h"
#include "MovieTestSupport.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "jasper/tests/RendererTestSupport.h"
#include "jasper/tests/TestSupport.h"
#include "media/MovieChannelSet.h"
#include "media/MovieHandle.h"

using movie_test::kMs;
using movie_test::waitFor;

namespace {

// The members are built in declaration order before SetUp runs and destroyed in reverse after the
// test body. A handle that is local to a test is therefore gone before the clock, the renderer
// lists and the device it was used with.
struct HandleTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(initMoviePlayer(nullptr, -1)); }

    // Y and Cb/Cr of pixel (10, 10) of the handle's images.
    static void readPixel(glb::MovieHandle& h, std::uint8_t* yCbCr)
    {
        jasper::resource::Image::LockResult y = h.getImageY()->lock(0);
        ASSERT_NE(y.data, nullptr);
        // One byte per pixel here. Rows are stepped by the locked pitch, not by the width, since a
        // row may be padded.
        yCbCr[0] = static_cast<std::uint8_t*>(y.data)[10 * y.pitch + 10];
        h.getImageY()->unlock();
        jasper::resource::Image::LockResult c = h.getImageCbCr()->lock(0);
        ASSERT_NE(c.data, nullptr);
        // The chroma plane has half the size both ways and two bytes per texel, so pixel (10, 10)
        // falls in texel (5, 5): row 5, byte 5 * 2 = 10 for Cb and byte 11 for Cr.
        yCbCr[1] = static_cast<std::uint8_t*>(c.data)[5 * c.pitch + 10];
        yCbCr[2] = static_cast<std::uint8_t*>(c.data)[5 * c.pitch + 11];
        h.getImageCbCr()->unlock();
    }
    static void expectFrame(glb::MovieHandle& h, int frame)
    {
        std::uint8_t px[3];
        readPixel(h, px);
        // The fixture's colours repeat, so the frame number wraps at the colour count.
        const moviefixture::Colour c = moviefixture::kColours[frame % moviefixture::kColourCount];
        EXPECT_EQ(px[0], c.y) << "frame " << frame;
        EXPECT_EQ(px[1], c.cb) << "frame " << frame;
        EXPECT_EQ(px[2], c.cr) << "frame " << frame;
    }
    // Updates until an upload brought a frame.
    static bool updateUntilFrame(glb::MovieHandle& h)
    {
        // Polling does not move the manual clock. The caller must first advance it to where a
        // frame is due; the wait then only covers the time the source takes to decode it.
        return waitFor([&] {
            h.update();
            return h.getLastUpload() == S_OK;
        });
    }

    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    movie_test::ManualClock clock;
};

TEST_F(HandleTest, ScreenRectangleInFractionsOfTheReferenceScreen)
{
    struct Case {
        std::uint32_t l, t, r, b;
        float fl, ft, fr, fb;
    } cases[] = {{84, 140, 1195, 790, 0.065625f, 0.13671875f, 0.93359375f, 0.771484375f},
                 {0, 0, 1280, 960, 0.0f, 0.0f, 1.0f, 0.9375f}};
    for (const Case& c : cases) {
        glb::MovieHandle h("", c.l, c.t, c.r, c.b, 2, 100, 0);
        const float* rect = h.getScreenRect();
        EXPECT_FLOAT_EQ(rect[0], c.fl);
        EXPECT_FLOAT_EQ(rect[1], c.ft);
        EXPECT_FLOAT_EQ(rect[2], c.fr);
        EXPECT_FLOAT_EQ(rect[3], c.fb);
        // An empty path never opens: closed, not ready, nothing to start.
        EXPECT_TRUE(h.isClosed());
        EXPECT_FALSE(h.isReady());
        EXPECT_FALSE(h.restart());
        h.update();
        EXPECT_FALSE(h.draw(nullptr));
    }
}

TEST_F(HandleTest, ImagesFollowTheMovieAndTheQuadWaitsForTwoUploads)
{
    glb::MovieHandle h(movie_test::plainMovie().c_str(), 0, 0, 640, 480, 2, 100, 0);
    EXPECT_TRUE(h.isVisible());
    EXPECT_FALSE(h.isLoop());
    // The movie is built on the player's thread and may be finished by now, so the refusals are
    // checked only if it is still opening.
    if (h.getPlayer()->getState() == kMovieOpening) {
        EXPECT_FALSE(h.pause());
        EXPECT_FALSE(h.restart());
    }
    ASSERT_TRUE(waitFor([&] { return h.isReady(); }));
    h.update(); // ready: the images take the movie's planes
    EXPECT_EQ(h.getImageY()->getFormat(), 34u);
    EXPECT_EQ(h.getImageY()->getWidth(), 64u);
    EXPECT_EQ(h.getImageY()->getHeight(), 48u);
    EXPECT_EQ(h.getImageCbCr()->getFormat(), 35u);
    EXPECT_EQ(h.getImageCbCr()->getWidth(), 32u);
    EXPECT_EQ(h.getImageCbCr()->getHeight(), 24u);
    // The update that set up the images does not count as an upload.
    EXPECT_EQ(h.getUploadCount(), 0);
    EXPECT_FALSE(h.draw(nullptr));

    ASSERT_TRUE(h.restart());
    h.update(); // first upload: nothing due yet, and not drawn in any case
    // The count goes up even though no frame was delivered: it counts upload attempts, not
    // pictures.
    EXPECT_EQ(h.getUploadCount(), 1);
    EXPECT_FALSE(h.draw(nullptr));
    // After a start, stream time 0 is played 10 ms later, so frame 0 becomes due here. Fetching it
    // takes at least a second upload, which is what lets draw succeed below.
    clock.set(clock.get() + 10 * kMs);
    ASSERT_TRUE(updateUntilFrame(h));
    EXPECT_TRUE(h.draw(nullptr));
    expectFrame(h, 0);

    // Hidden: no uploads, no quad.
    h.setVisible(false);
    const std::int32_t count = h.getUploadCount();
    h.update();
    EXPECT_EQ(h.getUploadCount(), count);
    EXPECT_FALSE(h.draw(nullptr));
    h.setVisible(true);

    // To the end: without the loop flag the last frame stays.
    for (int frame = 1; frame < 8; ++frame) {
        // Frames are 40 ms apart. Stepping one at a time and waiting for each upload keeps any
        // frame from being passed over.
        clock.set(clock.get() + 40 * kMs);
        ASSERT_TRUE(updateUntilFrame(h)) << frame;
    }
    expectFrame(h, 7);
    // The clock now stands 10 + 8 * 40 = 330 ms after the start, which is stream time 320 ms, the
    // end of the eighth and last frame.
    clock.set(clock.get() + 40 * kMs);
    ASSERT_TRUE(waitFor([&] { return h.isEnd(); }));
    h.update();
    EXPECT_TRUE(h.draw(nullptr));
    EXPECT_TRUE(h.isEnd());

    // With it, reaching the end restarts from 0 within the same update.
    h.setLoop(true);
    h.update();
    EXPECT_EQ(h.getPlayer()->getState(), kMovieRunning);
    EXPECT_EQ(h.getPlayer()->getPosition(), 0.0);
    // The loop's restart has the same 10 ms lead before frame 0 as the first start.
    clock.set(clock.get() + 10 * kMs);
    ASSERT_TRUE(updateUntilFrame(h));
    expectFrame(h, 0);

    EXPECT_TRUE(h.pause());
    EXPECT_EQ(h.getPlayer()->getState(), kMoviePaused);
    EXPECT_TRUE(h.release());
    // Releasing a handle that is already released succeeds as well.
    EXPECT_TRUE(h.release());
    EXPECT_TRUE(h.isClosed());
    EXPECT_EQ(h.getTextureY(), nullptr);
}

TEST_F(HandleTest, ChannelSetHandsOutFreeChannelsAndIgnoresOthers)
{
    glb::MovieContext* context = glb::MovieContext::create();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->init());

    glb::MovieChannelSet set;
    // With a single channel, 0 is the only valid index, and one open movie uses up the set.
    ASSERT_TRUE(set.init(1));
    EXPECT_EQ(set.getChannelCount(), 1u);
    const glb::MovieChannelSet::Movie movie{640, 480, 0, 0};
    const glb::MovieChannelSet::Options options{1, 0.75f, 0, 1};
    // Starting from 7 shows that a failed open writes -1 itself instead of leaving the variable
    // alone.
    std::int32_t id = 7;
    EXPECT_FALSE(set.open("", movie, &id, options)); // cannot start: the channel stays free
    EXPECT_EQ(id, -1);
    ASSERT_TRUE(set.open(movie_test::plainMovie().c_str(), movie, &id, options));
    EXPECT_EQ(id, 0);
    EXPECT_FLOAT_EQ(set.getVolume(0), 0.75f);
    std::int32_t second = 7;
    EXPECT_FALSE(set.open(movie_test::plainMovie().c_str(), movie, &second, options)); // none free
    EXPECT_EQ(second, -1);

    // The channel runs once ready and reports frames as they arrive.
    ASSERT_TRUE(waitFor([&] { return set.getHandle(0)->isReady(); }));
    // Polling is what drives the channel: this first call after the movie is ready returns false
    // because it spends its turn on the set-up, and later calls fetch the frames.
    EXPECT_FALSE(set.isFrameReady(0)); // sets the images up and starts the movie
    EXPECT_EQ(set.getHandle(0)->getPlayer()->getState(), kMovieRunning);
    clock.set(clock.get() + 10 * kMs);
    EXPECT_TRUE(waitFor([&] { return set.isFrameReady(0); }));
    EXPECT_FALSE(set.copyFrame(0, nullptr));
    // The frame (red) scaled into a 32-bit texture of another size.
    glb::TextureHandle texture;
    ASSERT_TRUE(texture.createDynamic(16, 12, 1, 0));
    ASSERT_TRUE(set.copyFrame(0, &texture));
    jasper::resource::Image* image = texture.getTexture()->getImage();
    jasper::resource::Image::LockResult pixels = image->lock(0);
    ASSERT_NE(pixels.data, nullptr);
    // Row 5, pixel 7 at four bytes each, so byte 28 of the row. The bytes lie in the order B, G,
    // R, A.
    const auto* argb = static_cast<const std::uint8_t*>(pixels.data) + 5 * pixels.pitch + 4 * 7;
    EXPECT_NEAR(argb[2], 254, 2); // R
    EXPECT_NEAR(argb[1], 0, 2);   // G
    EXPECT_NEAR(argb[0], 0, 2);   // B
    EXPECT_EQ(argb[3], 0xFF);
    image->unlock();
    glb::TextureHandle halfFloat;
    ASSERT_TRUE(halfFloat.createDynamic(16, 12, 1, 3));
    EXPECT_FALSE(set.copyFrame(0, &halfFloat)); // not a 32-bit colour format
    set.setSwitch(0, false);
    EXPECT_FALSE(set.getHandle(0)->isVisible());

    // One index below the range, the channel count itself as the first one past the end, and one
    // far outside.
    for (std::int32_t bad : {-1, 1, 99}) {
        set.stop(bad);
        set.setSwitch(bad, true);
        EXPECT_FALSE(set.isFrameReady(bad));
        EXPECT_FALSE(set.copyFrame(bad, nullptr));
    }
    set.stop(0);
    EXPECT_EQ(set.getHandle(0), nullptr);
    EXPECT_FALSE(set.isFrameReady(0));
    // Stopping freed the channel, so the same index is handed out again.
    ASSERT_TRUE(set.open(movie_test::plainMovie().c_str(), movie, &id, options));
    EXPECT_EQ(id, 0);
    // The set is released with a movie still open in it, and before the context.
    EXPECT_TRUE(set.release());
    EXPECT_EQ(set.getChannelCount(), 0u);
    EXPECT_TRUE(context->release());
}

} // namespace
