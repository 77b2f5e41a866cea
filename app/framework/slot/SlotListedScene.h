// A slot title's scene: a fixed list of objects on one screen at one draw priority.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameScene.h"

namespace app {

// What differs between a title's scenes: the table that one class of each title fills in.
struct SlotSceneLayout {
    SceneCapacities capacities;
    std::int32_t target;   // render target of the current screen: 0 main, 1 upper
    std::int32_t priority; // the renderer's scene order
    const char* const* objects; // list (back-to-front) order, closed by a null
    const char* const* releaseOrder; // closed by a null
};

// An object joins the scene's updates and draws, in list order, once it is ready, and is started then: an
// object whose art never loads is never started and never holds up the modes that show the scene. The
// objects ready when the scene is started join then, before the mode starting over them sets them up.
class SlotListedScene : public GameScene {
public:
    explicit SlotListedScene(const SlotSceneLayout& layout);
    ~SlotListedScene() override;

    glb::SceneHandle* sceneHandle() override { return handle_.get(); }
    // The objects come from the screen's object table: a live one is shared with other scenes.
    bool load() override;
    bool release() override;
    void update() override;
    void draw() override;

    // Every object the scene made or shares, in list order, ready or not.
    const std::vector<GameObject*>& listed() const { return listed_; }

    // The ready objects not yet in the scene join it and are started, in list order: each frame
    // from update, when the scene is started, and from a slot mode before it sets up its screen.
    void joinReadyObjects() override;

private:
    const SlotSceneLayout& layout_;
    std::vector<GameObject*> listed_;
    std::vector<std::uint8_t> joined_;
    std::unique_ptr<glb::SceneHandle> handle_;
};

} // namespace app
