// A movie frame drawn through the movie handle into a game scene on the OpenGL device, its shader shared by
// every movie, and a handle without a player.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/tests/HandleTestSupport.h"
#include "MovieTestSupport.h"
#include "beryl/resource/PixelFormat.h"
#include "jasper/command/CopyBuffer.h"
#include "media/MovieHandle.h"
#include "basalt/LogCapture.h"
#include "jasper/System.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkScenes.h"

using movie_test::kMs;
using movie_test::waitFor;

namespace {

// The program's set-up: the framework manager on the OpenGL device, whose extension shaders the movies
// share, run from the tree that holds the shader's source file.
class MovieDrawGLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::GL);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        manager = zircon::Manager::getInstance();
        ASSERT_NE(manager, nullptr);
        if (!manager->isStarted())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        ASSERT_TRUE(screen.ok);
        glb::setSettingsObject(&screen.settings);
        glb::setCurrentScreen(0);
        char* here = getcwd(nullptr, 0);
        previousDirectory = here != nullptr ? here : "";
        free(here);
        ASSERT_EQ(chdir(MS_SOURCE_DIR), 0);
        ASSERT_TRUE(initMoviePlayer(nullptr, -1));
    }
    void TearDown() override
    {
        if (!previousDirectory.empty()) {
            EXPECT_EQ(chdir(previousDirectory.c_str()), 0);
        }
        glb::setRenderTargetManager(0, nullptr);
        glb::setSettingsObject(nullptr);
        if (manager != nullptr && manager->isStarted()) {
            frame();
            frame();
        }
        zircon::Manager::destroy();
        d3d9::setBackend(d3d9::Backend::Null);
    }
    void frame() { manager->getSystem()->frame(); }

    zircon::Manager* manager = nullptr;
    glb_test::ScreenSettings screen{1280, 720};
    std::string previousDirectory;
};

std::uint32_t rgbAt(const jasper::CopyBuffer& buffer, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* p = buffer.getResult() + y * buffer.getPitch() + x * 4;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

void expectNear(std::uint32_t actual, std::uint32_t expected, const char* what)
{
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 8)
            << what << std::hex << " got " << actual << " want " << expected;
}

TEST_F(MovieDrawGLTest, TheFirstFrameIsDrawnInTheMovieRectangle)
{
    movie_test::ManualClock clock;
    glb::RenderTargetManager targets(0);
    ASSERT_TRUE(targets.initialize({142, 1}));
    ASSERT_TRUE(targets.createTarget(0, 0, 2, 64, 48, 0, false, 0));
    glb::setRenderTargetManager(0, &targets);
    {
        // The left half of the reference screen.
        glb::MovieHandle movie(movie_test::plainMovie().c_str(), 0, 0, 640, 1024, 2, 100, 0);
        glb::SceneHandle scene(16, 64, 16, 16);
        scene.configureClear(true, true, false, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);
        ASSERT_TRUE(waitFor([&] { return movie.isReady(); }));
        movie.update(); // the images take the movie's planes
        ASSERT_TRUE(movie.restart());
        movie.update();
        clock.set(clock.get() + 10 * kMs);
        ASSERT_TRUE(waitFor([&] {
            movie.update();
            return movie.getLastUpload() == S_OK;
        }));

        jasper::CopyBuffer buffer;
        buffer.setup(64, 48, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 3; ++i) { // the shader and the textures are built at the first sync points
            EXPECT_TRUE(movie.draw(&scene));
            if (i == 2)
                scene.getScene()->requestCopyToBuffer(&buffer);
            frame();
        }
        ASSERT_TRUE(buffer.isDone());
        expectNear(rgbAt(buffer, 10, 24), 0xFF0000, "frame 0 is red");
        expectNear(rgbAt(buffer, 30, 10), 0xFF0000, "frame 0 is red");
        expectNear(rgbAt(buffer, 50, 24), 0x203040, "right of the movie rectangle");
        glb::setRenderTargetManager(0, nullptr);
        targets.release();
    }
    frame();
}

// The first movie to open builds "Combine" from its file into the framework's registry; later movies, and
// movies opened after the others closed, find it there and build nothing.
TEST_F(MovieDrawGLTest, EveryMovieSharesTheOneCombineShader)
{
    oreUtil::LogCapture log;
    jasper::resource::Shader* first = nullptr;
    {
        glb::MovieHandle movie(movie_test::plainMovie().c_str(), 0, 0, 640, 1024, 2, 100, 0);
        first = manager->findExtendShader("Combine");
        ASSERT_NE(first, nullptr);
        glb::MovieHandle second(movie_test::plainMovie().c_str(), 640, 0, 1280, 1024, 2, 100, 0);
        EXPECT_EQ(manager->findExtendShader("Combine"), first);
    }
    glb::MovieHandle later(movie_test::plainMovie().c_str(), 0, 0, 1280, 1024, 2, 100, 0);
    EXPECT_EQ(manager->findExtendShader("Combine"), first);
    EXPECT_FALSE(log.logger.saw("this name already exist."));
    EXPECT_FALSE(log.logger.saw("couldn't open file."));
}

TEST(MovieHandleNoPlayer, AMissingPlayerActsAsAClosedMovie)
{
    // No movie player has been set up in this process state: the handle may
    // get none. Whether or not it does, a handle whose player is gone is
    // closed, never ready and never drawn.
    glb::MovieHandle idle;
    EXPECT_TRUE(idle.isClosed());
    EXPECT_FALSE(idle.isReady());
    EXPECT_FALSE(idle.pause());
    EXPECT_FALSE(idle.restart());
    idle.update();
    EXPECT_FALSE(idle.draw(nullptr));
}

} // namespace
