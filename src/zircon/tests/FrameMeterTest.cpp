// The frame meter's samples: hundredths of a 60 Hz frame, 128 of them, oldest first; its text and switches.
#include <gtest/gtest.h>

#include "zircon/debug/FrameMeter.h"

#include <cstdlib>

#include "d3d9/Backend.h"
#include "jasper/option/DebugFont.h"
#include "jasper/resource/Batch.h"
#include "jasper/scene/BasicScene.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/Manager.h"
#include "zircon/debug/Primitive.h"

namespace {

// The meter's drawers are made at its construction, on a running graphics system.
class FrameMeter : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        zircon::Manager::InitParam param;
        param.setSize(64, 48);
        param.setCreateWindow(true);
        param.setPresentInterval(0);
        zircon::Manager::create(param);
        ASSERT_NE(zircon::Manager::getInstance(), nullptr);
    }
    void TearDown() override { zircon::Manager::destroy(); }
};

} // namespace

TEST_F(FrameMeter, SamplesReadInHundredthsOfASixtiethAndTheRingKeeps128)
{
    zircon::debug::FrameMeter meter;
    EXPECT_FALSE(meter.isEnabled());
    EXPECT_EQ(meter.getTarget(), nullptr);
    meter.step(); // disabled and without a target: nothing happens
    EXPECT_EQ(meter.getPosition(), 0u);

    struct Case {
        std::uint32_t microseconds, reads;
    };
    const Case cases[] = {{16666, 100}, {33333, 200}, {165, 0}, {166, 1}, {0, 0}};
    for (const Case& c : cases) {
        meter.record(c.microseconds, c.microseconds, c.microseconds);
        EXPECT_EQ(meter.getTotal(127), c.reads) << c.microseconds;
        EXPECT_EQ(meter.getCpu(127), c.reads);
        EXPECT_EQ(meter.getGpu(127), c.reads);
    }
    meter.record(166 * 7, 166 * 3, 166 * 12); // draw side 7, update side 3, total 12
    EXPECT_EQ(meter.getText(), "Total : 12%\nCPU   : 3%\nGPU   : 7%\n");

    // After 128 more frames the first ones are gone; the oldest stands at the left.
    for (std::uint32_t i = 0; i < 128; ++i)
        meter.record(0, 0, 166 * (i + 1000));
    EXPECT_EQ(meter.getTotal(0), 1000u);
    EXPECT_EQ(meter.getTotal(127), 1127u);
    EXPECT_EQ(meter.getPosition(), (6u + 128u) % 128u);
}

// Enabled on the manager's graphics system, the manager's frame step draws the panel's two boxes, the marks,
// three graphs of 127 segments and the text into the meter's scene, which stands last in the scene list.
TEST_F(FrameMeter, AStepDrawsThePanelMarksGraphsAndTextIntoItsSceneOverTheWindow)
{
    zircon::Manager* manager = zircon::Manager::getInstance();
    zircon::debug::FrameMeter* meter = manager->getFrameMeter();
    auto registered = [&] {
        for (const auto& e : jasper::scene::SceneManager::getInstance()->getSceneList())
            if (e.scene == meter->getScene())
                return e.priority;
        return -1;
    };
    manager->frame();
    EXPECT_EQ(registered(), -1); // off, as the program starts
    EXPECT_EQ(meter->getPosition(), 0u);

    meter->setTarget(manager->getSystem());
    meter->setEnabled(true);
    EXPECT_FLOAT_EQ(meter->getHorizontalStep(), 32.0f / 127.0f);
    EXPECT_FLOAT_EQ(meter->getOriginX(), 32.0f);
    EXPECT_FLOAT_EQ(meter->getOriginY(), 24.0f);
    meter->step();
    EXPECT_EQ(meter->getPosition(), 1u);
    // 64 x 48: a vertical scale of 0.16, so no marks; the graphs' 3 x 127 segments, the boxes' 4 triangles.
    EXPECT_EQ(meter->getLineDrawer()->getBatch()->getVertexNumber(), 2u * 3u * 127u);
    EXPECT_EQ(meter->getPanelDrawer()->getBatch()->getVertexNumber(), 3u * 4u);
    EXPECT_EQ(meter->getLineDrawer()->getCount(), 0u); // handed over, room again for the next frame
    const auto& meshes = meter->getScene()->getModelModule().getUpdateBuffer().meshes;
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_EQ(meshes[0].mesh, meter->getPanelDrawer()->getMesh());
    EXPECT_EQ(meshes[1].mesh, meter->getLineDrawer()->getMesh());
    EXPECT_EQ(meshes[2].mesh, meter->getTextDrawer()->getMesh());
    manager->frame();
    EXPECT_EQ(registered(), zircon::debug::FrameMeter::kScenePriority);
    EXPECT_EQ(meter->getPosition(), 2u);
    int after = 0;
    for (const auto& e : jasper::scene::SceneManager::getInstance()->getSceneList())
        after += e.priority > zircon::debug::FrameMeter::kScenePriority - 1 && e.scene != meter->getScene();
    EXPECT_EQ(after, 0);

    // Off again: the target cleared takes the scene off the list and the steps draw nothing.
    meter->setTarget(nullptr);
    manager->frame();
    EXPECT_EQ(registered(), -1);
    EXPECT_EQ(meter->getPosition(), 2u);
}
