// Zephyr's display objects over the title's own sets, built from their descriptions in memory.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "GameLib/SceneHandle.h"
#include "framework/GameObject.h"
#include "framework/tests/ScreenFixture.h"
#include "framework/tests/ScreenRecording.h"

namespace zephyr_test {

// Counts the shapes the objects hand the scene: one per drawn 2D handle.
class CountingScene final : public glb::SceneHandle {
public:
    CountingScene() : glb::SceneHandle(16, 256, 16, 16) {}
    void addShape(jasper::scene::element::Shape* shape) override
    {
        ++shapes;
        glb::SceneHandle::addShape(shape);
    }
    int shapes = 0;
};

class DisplayTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        scene = std::make_unique<CountingScene>();
    }
    void TearDown() override
    {
        scene.reset();
        ScreenTest::TearDown();
    }
    // Sets of different folders may share scene names; a test adds the ones its object reads.
    void useSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/zephyr/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }
    void start(app::GameObject& object)
    {
        ASSERT_TRUE(object.load());
        ASSERT_TRUE(loadUntil([&] { return object.isReady(); }));
        object.onStart();
    }
    // Update and draw n frames; the shapes of the last draw.
    int frames(app::GameObject& object, int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            scene->shapes = 0;
            object.update();
            object.draw(scene.get());
        }
        return scene->shapes;
    }
    screen_test::RecordingServices services;
    std::unique_ptr<CountingScene> scene;
};

} // namespace zephyr_test
