// Base of every scene: a render scene with its camera, light and listed objects.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "basalt/Platform.h"
#include "framework/Factory.h"

namespace glb {
class SceneHandle;
class CameraHandle;
class LightHandle;
} // namespace glb

namespace app {

class GameDTIBase;
class GameObject;

// The four list capacities a scene gives its scene handle.
struct SceneCapacities {
    std::uint32_t limit1 = 0, limit2 = 0, limit3 = 0, limit4 = 0;
};

class GameScene : public ore::Platform {
public:
    using KindBase = GameScene;
    using FactoryMap = SceneFactoryMap;

    enum State : std::uint32_t { kNew = 0, kInactive = 1, kStarted = 2 };

    // The root record "SceneBase", built on first use.
    static GameDTIBase& typeRecord();

    explicit GameScene(SceneCapacities capacities = {});
    virtual ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    virtual const char* getName() const;
    virtual bool isName(std::string_view name) const;
    // The engine handles the scene draws with; null until a subclass has them.
    virtual glb::SceneHandle* sceneHandle();
    virtual glb::CameraHandle* camera();
    virtual glb::LightHandle* light();
    // Subclasses update and draw their listed objects (updateObjects, drawObjects).
    virtual void update();
    virtual void draw();
    virtual bool isReady();
    virtual void onStart();
    virtual bool isInactive() const;
    virtual void setInactive();
    // Create or fetch the objects and list them; bind and register the handle.
    virtual bool load();
    // Release the scene's objects before deletion.
    virtual bool release();

    bool addObject(GameObject* object); // a null is not added
    void updateObjects();
    void drawObjects(); // each object's draw with this scene's handle
    bool isReadyAll();
    bool isReadyPoll();
    // onStart when not started (again after setInactive); then the objects that join now
    // (joinReadyObjects) and every listed object.
    void start();

    const std::vector<GameObject*>& objects() const { return _objects; }
    const SceneCapacities& capacities() const { return _capacities; }
    std::uint32_t state() const { return _state; }

protected:
    // A scene whose objects join once they are ready lists the ready ones here, so that a mode
    // starting over the scene finds them started and its set-up is not undone by their start.
    virtual void joinReadyObjects() {}

private:
    SceneCapacities _capacities;
    std::vector<GameObject*> _objects;
    std::uint32_t _state = kNew;
};

} // namespace app
