// Zephyr's display objects over the title's own sets, built from their descriptions in memory.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "GameLib/SceneHandle.h"
#include "framework/GameObject.h"
#include "framework/GameObjectManager.h"
#include "framework/GameScene.h"
#include "framework/GameSceneManager.h"
#include "framework/Screen.h"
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
    void useSet(const std::string& name) { useTitleSet("zephyr", name); }
    // A set of a title's own data folder.
    void useTitleSet(const std::string& title, const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/" + title + "/data/" + name + ".mset");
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
    // An object of a scene, looked up by name into a typed pointer.
    template <class T> struct Found {
        const char* name;
        T*& out;
    };
    template <class T> static Found<T> found(const char* name, T*& out) { return {name, out}; }
    // A scene of the screen with the named objects loaded and found. With `started` the scene runs
    // once, so they start as the root mode leaves them; else they stay loaded and unstarted, as a
    // restart leaves them under the warning page until the resumed mode runs the scene.
    // Call with ASSERT_NO_FATAL_FAILURE.
    template <class... T> void loadScene(const char* name, bool started, Found<T>... wanted)
    {
        app::GameScene* scene = app::sceneManager()->getOrCreate(name);
        ASSERT_NE(scene, nullptr);
        app::GameObjectManager& objects = *app::objectManager();
        const char* names[] = {wanted.name...};
        ASSERT_TRUE(loadUntil([&] {
            for (const char* n : names)
                if (objects.find(n) == nullptr || !objects.find(n)->isReady())
                    return false;
            return true;
        }));
        if (started)
            scene->update();
        ((wanted.out = dynamic_cast<T*>(objects.find(wanted.name))), ...);
        for (app::GameObject* o : {static_cast<app::GameObject*>(wanted.out)...}) {
            ASSERT_NE(o, nullptr);
            ASSERT_EQ(o->state() == app::GameObject::kStarted, started);
        }
    }
    screen_test::RecordingServices services;
    std::unique_ptr<CountingScene> scene;
};

} // namespace zephyr_test
