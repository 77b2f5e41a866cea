// The scene manager: the renderer's ordered scene list with queued changes, and the frame's scene parameters.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SwapSync.h"

namespace jasper::scene::parameters {
class SceneParameters;
}

namespace jasper::scene {

class Scene;

class SceneManager : public sync::DelayDeleteObject {
public:
    struct Entry {
        std::uint8_t operation = 0;
        std::int32_t priority = 0;
        Scene* scene = nullptr;
    };
    struct SetScene {
        struct Operation {
            std::uint8_t kind; // 0 add, 1 remove
            std::int32_t priority;
            Scene* scene;
        };
        bool pending = false;
        std::vector<Operation> operations;
    };

    // The renderer's manager: created with the renderer, it becomes the
    // renderer's scene draw; destroy gives it up through deferred deletion.
    static SceneManager* create();
    static void destroy();
    static SceneManager* getInstance();

    SceneManager();
    ~SceneManager() override;

    // Between the device's begin and end of scene.
    virtual void draw();
    // Before the sync point, once the frame's shapes are in: the enabled scenes walked back from the last
    // drawn, each scene's shapes leaving out what later opaque rectangles of any scene drawn into the same
    // target and viewport cover whole (BasicScene::dropCoveredDraws). A scene of another kind, one that
    // draws into another target and one whose pass end reads its target start the covers afresh.
    void dropCoveredDraws();

    // Outside the frame the change waits for the next draw; inside it is made at once.
    void addScene(std::int32_t priority, Scene* scene);
    void removeScene(Scene* scene);
    void setSceneParameters(parameters::SceneParameters* parameters);
    parameters::SceneParameters* getSceneParameters() const { return _current; }
    const std::list<Entry>& getSceneList() const { return _scenes; }

private:
    void insert(std::int32_t priority, Scene* scene);
    void applyPending();
    void erase(Scene* scene);

    std::list<Entry> _scenes;
    std::vector<Entry> _drawing; // the list as the current draw walks it
    sync::SwapSyncTemplate<SetScene> _pending;
    parameters::SceneParameters* _own;
    parameters::SceneParameters* _current;
    std::uint32_t _coverWalks = 0;
};

} // namespace jasper::scene

namespace jasper {
// The current scene parameters of the renderer's scene manager (null without one).
scene::parameters::SceneParameters* getSceneParameters();
} // namespace jasper
