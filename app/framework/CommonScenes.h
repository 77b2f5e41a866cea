// The cabinet's shared scenes: the clears of both render targets, the loading, error, bottom-frame, big-win, warning, system-menu, debug and viewer scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameDTI.h"
#include "framework/GameScene.h"

namespace app {

// What a listed scene does at load: the render target of the current screen
// its handle is bound to, the draw priority it is registered at (lower draws
// first) and the objects it creates, in list order.
struct ListedSceneSetup {
    SceneCapacities capacities;
    std::int32_t target = 0;
    std::int32_t priority = 0;
    std::vector<std::string> objects;
};

// A scene that owns its scene, camera and light handles, creates its objects
// by name through the object table at load and releases them by name in the
// reverse order. An object already live under another owner comes back null
// and is not listed, but the release still frees it by name for all.
class ListedScene : public GameScene {
public:
    explicit ListedScene(ListedSceneSetup setup);
    ~ListedScene() override;

    glb::SceneHandle* sceneHandle() override;
    glb::CameraHandle* camera() override;
    glb::LightHandle* light() override;
    void update() override;
    void draw() override;
    bool load() override;
    bool release() override;

    const ListedSceneSetup& setup() const { return _setup; }

protected:
    // Before the objects are created: the camera, the lights, extra handles.
    virtual void prepareHandles() {}
    // The release order of the created names; the reverse of the list unless overridden.
    virtual std::vector<std::string> releaseOrder() const;
    // The system menus' camera: pi/4 at the setting "Aspect" from (0, 0, 50)
    // towards the origin, applied to the scene handle.
    void useMenuCamera();
    void addObjectName(std::string name) { _setup.objects.push_back(std::move(name)); }

private:
    ListedSceneSetup _setup;
    std::unique_ptr<glb::SceneHandle> _handle;
    std::unique_ptr<glb::CameraHandle> _camera;
    std::unique_ptr<glb::LightHandle> _light;
};

// The per-frame clear of one render target: a clearing handle registered
// first in the draw order, and a second handle kept unbound.
class ClearSceneBase : public ListedScene {
public:
    explicit ClearSceneBase(std::int32_t target);
    ~ClearSceneBase() override;
    void update() override {}
    void draw() override {}

protected:
    void prepareHandles() override;

private:
    std::unique_ptr<glb::SceneHandle> _clear;
    std::unique_ptr<glb::SceneHandle> _spare;
};

class SceneClear final : public ClearSceneBase {
    APP_GAME_CLASS(SceneClear)
public:
    SceneClear();
};

class SceneUpClear final : public ClearSceneBase {
    APP_GAME_CLASS(SceneUpClear)
public:
    SceneUpClear();
};

// Two empty layers over everything else for the debug pages.
class SceneDebugDisplay final : public ListedScene {
    APP_GAME_CLASS(SceneDebugDisplay)
public:
    SceneDebugDisplay();
    ~SceneDebugDisplay() override;
    void update() override {}
    void draw() override {}
    glb::SceneHandle* lowerHandle() const { return _lower.get(); }

protected:
    void prepareHandles() override;

private:
    std::unique_ptr<glb::SceneHandle> _lower;
};

class SceneBigWin final : public ListedScene {
    APP_GAME_CLASS(SceneBigWin)
public:
    SceneBigWin();
};

class SceneButtomFrame final : public ListedScene {
    APP_GAME_CLASS(SceneButtomFrame)
public:
    SceneButtomFrame();
};

class SceneErrorMessage final : public ListedScene {
    APP_GAME_CLASS(SceneErrorMessage)
public:
    SceneErrorMessage();
};

class SceneNowLoading final : public ListedScene {
    APP_GAME_CLASS(SceneNowLoading)
public:
    SceneNowLoading();
};

class SceneWarning final : public ListedScene {
    APP_GAME_CLASS(SceneWarning)
public:
    SceneWarning();
};

class SceneMicaViewer final : public ListedScene {
    APP_GAME_CLASS(SceneMicaViewer)
public:
    SceneMicaViewer();
};

// The last game's symbol or card object of the selected title (block 1).
const char* lastGameObjectName(std::uint32_t selectedTitle);

class SceneSystemMenu final : public ListedScene {
    APP_GAME_CLASS(SceneSystemMenu)
public:
    SceneSystemMenu();

protected:
    void prepareHandles() override;
};

class SceneUpSystemMenu final : public ListedScene {
    APP_GAME_CLASS(SceneUpSystemMenu)
public:
    SceneUpSystemMenu();

protected:
    void prepareHandles() override;
};

class SceneTest final : public ListedScene {
    APP_GAME_CLASS(SceneTest)
public:
    SceneTest();

protected:
    void prepareHandles() override;
};

class SceneTest2D final : public ListedScene {
    APP_GAME_CLASS(SceneTest2D)
public:
    SceneTest2D();

protected:
    // The movie object stays until the 2D object that shows it is gone.
    std::vector<std::string> releaseOrder() const override;
};

} // namespace app
