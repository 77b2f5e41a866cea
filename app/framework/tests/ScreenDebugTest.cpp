// The debug scenes' objects: the 2D animation viewer's file list and status, the 2D test and the movie test's keys.
#include "ScreenFixture.h"
#include "ScreenRecording.h"

#include <unistd.h>

#include "GameLib/SceneHandle.h"
#include "PlaceholderSheet.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjectMicaViewer.h"
#include "framework/screen/ObjectMovie.h"
#include "framework/screen/ObjectTest2D.h"
#include "media/MovieChannelSet.h"

namespace {

using screen_test::shownBy;

// Adds the test graphics to the base fixture's files and gives each test a scene and a directory
// for the viewer's list files.
class ScreenDebugTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        std::ifstream in(std::filesystem::path(MS_SOURCE_DIR) / "tools/dataset/sets/test_graphic.mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(files.addSet(text.str()));
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        // The process id keeps test processes running at the same time out of each other's
        // directory, which TearDown deletes.
        dir = std::filesystem::path(::testing::TempDir()) / ("viewer_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        scene.reset();
        std::filesystem::remove_all(dir);
        ScreenTest::TearDown();
    }
    std::string list(const std::string& name, const std::string& lines)
    {
        const std::string path = (dir / name).string();
        // Binary mode keeps the line ends exactly as given, which the CR LF case relies on. The
        // temporary stream closes at the end of this statement, so the file is complete before the
        // viewer opens it.
        std::ofstream(path, std::ios::binary) << lines;
        return path;
    }
    screen_test::RecordingServices services;
    std::unique_ptr<glb::SceneHandle> scene;
    std::filesystem::path dir;
};

constexpr const char* kScene = "./Data/test/graphic/sg_ready_go.mcn";
constexpr const char* kCrops = "./Data/test/graphic/aro_sugoroku_mess.mcr";
constexpr const char* kModel = "./Data/test/graphic/aro_sugoroku_mess.tpo";

TEST_F(ScreenDebugTest, ViewerListErrorsLeaveNoSceneAndShowTheirLine)
{
    const std::string mcn = std::string(kScene) + "\n", mcr = std::string(kCrops) + "\n",
                      tpo = std::string(kModel) + "\n";
    // Each case leaves out one thing the viewer needs. The last list has neither a usable model
    // nor usable crops and expects the model error, so the missing model is reported first.
    struct Case {
        std::string name, lines;
        std::uint32_t error;
        const char* shown;
    } cases[] = {
        {"", "", app::ObjectMicaViewer::kNoFileList, "ERR = No file list"},
        {"no_tpo.txt", mcn + mcr, app::ObjectMicaViewer::kNoModelFile, "ERR = No tpo file"},
        {"no_mcr.txt", mcn + tpo, app::ObjectMicaViewer::kNoCropsFile, "ERR = No mcr file"},
        // Names without a point or with another extension do not count.
        {"others.txt", mcn + "crops\nmodel.tpo.bak\nx.MCR\n", app::ObjectMicaViewer::kNoModelFile,
         "ERR = No tpo file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::ObjectMicaViewer viewer;
        // The empty name stands for a list that does not exist: missing.txt is not written
        // anywhere.
        viewer.loadFileList(c.name.empty() ? (dir / "missing.txt").string() : list(c.name, c.lines));
        EXPECT_EQ(viewer.error(), c.error);
        EXPECT_EQ(viewer.sceneCount(), 0u);
        EXPECT_EQ(viewer.scene(0), nullptr);
        // A failed list still counts as ready, since there is nothing left to load and a caller
        // waiting for readiness would otherwise not get as far as the error text.
        EXPECT_TRUE(viewer.isReady());
        viewer.onStart();
        // With no scenes there is no handle to act on and no count to wrap by, so each of these
        // calls must do nothing. The index, the playing flag and the position are then checked to
        // be unchanged.
        viewer.nextScene();
        viewer.nextFrame();
        viewer.playScene();
        viewer.setScenePosition(5, 6);
        EXPECT_EQ(viewer.current(), 0u);
        EXPECT_EQ(viewer.getSceneRecord().playing, 0);
        EXPECT_EQ(viewer.getSceneRecord().x, 0.0f);
        viewer.setView(true);
        viewer.draw(scene.get());
        const auto* text = services.text("debug");
        ASSERT_NE(text, nullptr);
        const auto* err = text->find(c.shown);
        ASSERT_NE(err, nullptr);
        EXPECT_TRUE(err->red());
        EXPECT_EQ(err->y, 20.0f);
        EXPECT_EQ(text->at(20, 84), "<7,8>scean = [0/0]");
        EXPECT_EQ(text->at(20, 100), "<none>") << "no scene: no bank line";
        viewer.release();
    }
}

TEST_F(ScreenDebugTest, ViewerStepsTheListedScenes)
{
    // CR LF ends and a last line without an end read the same as plain lines.
    const std::string path = list("set.txt", std::string(kScene) + "\r\nnotes\n" + kCrops + "\n" + kScene +
                                                 "\n" + kModel);
    app::ObjectMicaViewer viewer;
    viewer.loadFileList(path);
    ASSERT_EQ(viewer.error(), app::ObjectMicaViewer::kNoError);
    ASSERT_EQ(viewer.sceneCount(), 2u);
    ASSERT_TRUE(loadUntil([&] { return viewer.isReady(); }));
    viewer.onStart();
    // Only the current scene is visible after the start, even though both are loaded.
    EXPECT_TRUE(viewer.scene(0)->isVisible());
    EXPECT_FALSE(viewer.scene(1)->isVisible());
    EXPECT_EQ(viewer.getSceneRecord().visible, 1);

    // Stepping back from 0 goes to the last index, here 1 of two scenes, and stepping forward from
    // there returns to 0.
    viewer.prevScene();
    EXPECT_EQ(viewer.current(), 1u) << "wraps back";
    viewer.nextScene();
    EXPECT_EQ(viewer.current(), 0u);
    viewer.nextBank();
    EXPECT_EQ(viewer.getSceneRecord().track, 0u) << "one bank: wraps onto itself";

    app::MultiFrameMicaHandle& shown = *viewer.scene(0);
    // The end frame is a position of its own: back from 0 gives 60 and forward from 60 gives 0, so
    // a full round takes 61 steps.
    viewer.prevFrame();
    EXPECT_EQ(shown.trackFrame(0), 60.0f) << "back from 0 wraps to the end frame";
    viewer.nextFrame();
    EXPECT_EQ(shown.trackFrame(0), 0.0f);
    viewer.nextFrame();
    EXPECT_EQ(shown.trackFrame(0), 1.0f);

    viewer.setSceneLoop(true);
    // Playing rewinds the track, which stood at frame 1. The status text below therefore reads
    // frame 0 of 60.
    viewer.playScene(); // from the track's start
    viewer.setScenePosition(12, 34);
    EXPECT_TRUE(shown.isTrackPlaying(0));

    viewer.setView(true);
    viewer.draw(scene.get());
    const auto* text = services.text("debug");
    ASSERT_NE(text, nullptr);
    // Each status line has a fixed row, 16 pixels below the one before. Without an error the first
    // row stays empty and the others do not move up.
    EXPECT_EQ(text->at(20, 20), "<none>") << "no error line";
    EXPECT_EQ(text->at(20, 36), std::string("MCN FILE = ") + kScene);
    EXPECT_EQ(text->at(20, 52), std::string("MCR FILE = ") + kCrops);
    EXPECT_EQ(text->at(20, 68), std::string("TPO FILE = ") + kModel);
    EXPECT_EQ(text->at(20, 84), "<7,8>scean = [0/2]");
    EXPECT_EQ(text->at(20, 100), "<4,5>     animebank no = [0/1]");
    EXPECT_EQ(text->at(20, 116), "<1,2>     frame = [0/60]");
    EXPECT_EQ(text->at(20, 132), "<arrow,c> base position = (12,34)");
    EXPECT_EQ(text->at(20, 148), "<9>       enableDraw = 1");
    EXPECT_EQ(text->at(20, 164), "<6>       loop = 1");
    EXPECT_EQ(text->at(20, 180), "<0>       anime = 1");
    EXPECT_EQ(text->at(20, 196), "<v>       view = 1");

    viewer.setView(false);
    viewer.update();
    viewer.draw(scene.get());
    viewer.release();
}

TEST_F(ScreenDebugTest, ViewerKeepsTheFirstThousandScenes)
{
    std::string lines = std::string(kCrops) + "\n" + kModel + "\n";
    for (int i = 0; i < 1001; ++i)
        lines += "s" + std::to_string(i) + ".mcn\n";
    app::ObjectMicaViewer viewer;
    viewer.loadFileList(list("many.txt", lines));
    // The list names 1001 scenes and the last is dropped without stopping the load. The files do
    // not exist, so the test checks the count only and does not wait for readiness.
    EXPECT_EQ(viewer.sceneCount(), 1000u);
    viewer.release();
}

TEST_F(ScreenDebugTest, Test2DLoopsItsAnimationOverTheTexture)
{
    app::ObjectTest2D test;
    // Loading succeeds although the texture is missing, because load() only starts the work. The
    // absence shows in isReady(), which stays false until loadUntil gives up.
    ASSERT_TRUE(test.load());
    EXPECT_FALSE(loadUntil([&] { return test.isReady(); })) << "no texture yet";
    files.extra["1024x1024.dds"] = micaset::encodeDds(std::vector<std::uint32_t>(16 * 16, 0xFF808080u), 16, 16);
    // A second object is loaded after the texture has been added, so its request finds the file.
    // The first one is kept unready and released at the end, which must work as well.
    app::ObjectTest2D withTexture;
    ASSERT_TRUE(withTexture.load());
    ASSERT_TRUE(loadUntil([&] { return withTexture.isReady(); }));
    withTexture.onStart();
    // Seventy frames run past the 60-frame track, so a frame below 60 together with no end
    // reported shows that the animation has looped.
    for (int i = 0; i < 70; ++i) {
        withTexture.update();
        withTexture.draw(scene.get());
    }
    const auto shown = shownBy(*withTexture.animation());
    EXPECT_EQ(shown.anime, 0);
    EXPECT_TRUE(shown.casts.count(0) != 0) << "READY / GO";
    EXPECT_LT(shown.frame, 60.0f) << "loops past its end";
    EXPECT_FALSE(withTexture.animation()->isEnd());
    withTexture.release();
    test.release();
}

TEST_F(ScreenDebugTest, MovieOnlyPlaysWhatStarted)
{
    app::ObjectMovie movie;
    ASSERT_TRUE(movie.load());
    EXPECT_TRUE(movie.isReady());
    services.keys = {61};
    movie.update();
    // The key is pressed while the services offer no channel set, so update() has to check for one
    // before it tries to start the movie.
    EXPECT_FALSE(movie.isPlaying()) << "no channel set";

    glb::MovieChannelSet channels;
    ASSERT_TRUE(channels.init(1));
    services.movies = &channels;
    // The same key is still set. There is a channel now but no file, and the failed start must
    // leave neither a playing state nor a handle in the channel.
    movie.update();
    EXPECT_FALSE(movie.isPlaying()) << "the movie file is missing: nothing started";
    EXPECT_EQ(channels.getHandle(0), nullptr);

    // These keys arrive while nothing plays, so whatever they ask for must cope with having no
    // movie handle.
    services.keys = {62, 63, 64};
    movie.update();
    EXPECT_FALSE(movie.isPlaying());
    movie.draw(scene.get());
    // The movie object is released before the channel set, which it may still reach through the
    // services.
    EXPECT_TRUE(movie.release());
    channels.release();
}

} // namespace
