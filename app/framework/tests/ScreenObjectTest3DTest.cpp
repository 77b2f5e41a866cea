// The debug scene's 3D test: its model, animation and flame effect load, the effect takes the screen's layers.
#include "ScreenFixture.h"

#include "DebugData.h"
#include "GameLib/AnimationHandle.h"
#include "GameLib/AnimeTrackTable.h"
#include "GameLib/BrambleData.h"
#include "GameLib/BrambleHandle.h"
#include "GameLib/ModelHandle.h"
#include "GameLib/SceneHandle.h"
#include "SpangleWriter.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectTest.h"
#include "jade_jasper/JadeSystem.h"
#include "jade_jasper/Libjade.h"
#include "quill_VML/spangle/Spangle.h"

namespace {

// Each entry becomes a plain spangle under its parent, its creation argument kept as its id.
quill::Spangle* makeSpangle(quill::Spangle* parent, quill::QlkSglDataControl&, const quill::SpangleData& entry,
                            const quill::SpangleCreation& creation)
{
    // The new spangle is returned as a raw pointer and linked only when there is a parent. Keeping
    // the argument in id lets a test read back what the effect was created with.
    auto* s = new quill::Spangle(&entry);
    s->id = creation.arg;
    if (parent)
        parent->addChild(s);
    return s;
}

// Target kinds of the test's registry: the flame's frame is of kind 8.
constexpr std::uint32_t kFrameKind = 8, kOtherKind = 9;

// Puts the model, the animation and the flame into the fixture's extra files under the names the
// object loads. The effect table is not part of SetUp, so a test can also run without it.
class ScreenObjectTest3DTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // here before anything else is built.
        if (IsSkipped())
            return;
        jade::ensureClasses();
        jade::jadeSystem::create(8, 10);
        files.extra["umbel.tpo"] = debugdata::umbelModel();
        files.extra["umbel.jdc"] = debugdata::umbelAnimation();
        std::ifstream in(std::filesystem::path(MS_SOURCE_DIR) / "tools/dataset/debug/flame.sgl");
        std::stringstream text;
        text << in.rdbuf();
        spanglewriter::Images images;
        std::string error;
        ASSERT_TRUE(spanglewriter::write(text.str(), &images, &error)) << error;
        files.extra["flame.brm"] = images.fileSet;
        scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
    }
    void TearDown() override
    {
        // The scene goes and the loader runs once more while the registries and the jade system
        // still exist.
        scene.reset();
        loader.update();
        // The global pointer refers to a member of this fixture and must be cleared before the
        // fixture is destroyed.
        quill::factoryRegistry() = nullptr;
        glb::BrambleRegistry::destroy();
        glb::BrambleInstanceTable::destroy();
        // The calls above also run after a test that never made the effect table.
        jade::jadeSystem::destroy();
        app::setCurrentScreen(0);
        ScreenTest::TearDown();
    }
    // The process's effect table, which the program's start-up does not make.
    void makeEffectTable()
    {
        // The cast removes the type, so the compiler cannot check that makeSpangle still has the
        // signature its caller expects.
        factories.add(10014, reinterpret_cast<void*>(&makeSpangle));
        quill::factoryRegistry() = &factories;
        glb::BrambleInstanceTable::create(4);
        glb::BrambleRegistry::create(kFrameKind, kOtherKind);
    }
    quill::SpangleRegistry factories{2500};
    std::unique_ptr<glb::SceneHandle> scene;
};

TEST_F(ScreenObjectTest3DTest, TheFlameStartsOnTheScreensLayersBesideTheModel)
{
    makeEffectTable();
    glb::BrambleInstanceTable* table = glb::BrambleInstanceTable::instance();
    const struct {
        std::uint32_t screen;
        std::int32_t target;
    } cases[] = {{0, 0}, {1, 3}};
    // Screen 0 leads to target layer 0 and screen 1 to layer 3. Both rounds share one table, so
    // slot 0 in the second round also shows that the first gave it back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The current screen is set before the object exists, since the layer its effect takes
        // depends on it.
        app::setCurrentScreen(c.screen);
        app::ObjectTest test;
        ASSERT_TRUE(test.load());
        ASSERT_TRUE(loadUntil([&] { return test.isReady(); }));
        test.onStart();
        ASSERT_EQ(test.effect()->slot(), 0);
        EXPECT_EQ(glb::BrambleRegistry::instance()->handle(0), test.effect());
        const quill::Spangle* flame = table->root(0)->firstChild;
        ASSERT_NE(flame, nullptr);
        EXPECT_EQ(flame->id, -1) << "creation argument";
        EXPECT_EQ(flame->targets, (std::vector<std::int32_t>{c.target})) << "the frame takes the first layer only";
        EXPECT_EQ(table->root(0)->flags & 0x78, 0u) << "shown, not hidden";
        // The model's frame starts to move with the updates, so a few passes are needed before it
        // can be above 0.
        for (int i = 0; i < 3; ++i) {
            test.update();
            test.draw(scene.get());
        }
        EXPECT_EQ(test.model()->current, test.anime());
        EXPECT_GT(test.model()->getTrackTable()->getFrame(test.anime()->getIndex()), 0.0f) << "the model plays";
        EXPECT_TRUE(test.release());
        EXPECT_EQ(table->usedCount(), 0) << "released with the object";
        EXPECT_EQ(glb::BrambleRegistry::instance()->size(), 0u);
    }
}

TEST_F(ScreenObjectTest3DTest, AMissingFlameKeepsItWaitingAndWithoutTheEffectTableOnlyTheModelPlays)
{
    // A copy, because the erase below destroys the stored bytes and the second half of the test
    // needs them again.
    const std::vector<std::uint8_t> flame = files.extra["flame.brm"];
    files.extra.erase("flame.brm");
    {
        app::ObjectTest waiting;
        ASSERT_TRUE(waiting.load());
        // loadUntil() gives up and returns false, as isReady() stays false while the flame is
        // missing.
        EXPECT_FALSE(loadUntil([&] { return waiting.isReady(); }));
        EXPECT_TRUE(waiting.model()->isLoaded()) << "only the effect is missing";
        EXPECT_TRUE(waiting.release());
    }
    loader.update();
    files.extra["flame.brm"] = flame;
    app::ObjectTest test;
    ASSERT_TRUE(test.load());
    ASSERT_TRUE(loadUntil([&] { return test.isReady(); }));
    test.onStart();
    // No table was made in this test, so onStart() leaves the effect without a slot, and update()
    // and draw() have to cope with that.
    EXPECT_EQ(test.effect()->slot(), -1);
    test.update();
    test.draw(scene.get());
    EXPECT_GT(test.model()->getTrackTable()->getFrame(test.anime()->getIndex()), 0.0f) << "the model plays";
    EXPECT_TRUE(test.release());
}

} // namespace
