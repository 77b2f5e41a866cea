// Base of every game object: a thing a scene draws and animates.
#pragma once

#include <cstdint>
#include <string_view>

#include "basalt/Platform.h"
#include "framework/Factory.h"

namespace glb {
class SceneHandle;
}

namespace app {

class GameDTIBase;

class GameObject : public ore::Platform {
public:
    using KindBase = GameObject;
    using FactoryMap = ObjectFactoryMap;

    enum State : std::uint32_t { kNew = 0, kStarted = 2 };

    // The root record "ObjectBase", built on first use.
    static GameDTIBase& typeRecord();

    GameObject();
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    virtual const char* getName() const;
    virtual bool isName(std::string_view name) const;
    virtual void update();
    // Draw into the given scene.
    virtual void draw(glb::SceneHandle* scene);
    virtual bool isReady();
    virtual void onStart();
    // Create the handles and start loading their files.
    virtual bool load();
    // Free the handles.
    virtual bool release();

    // Started, or its own test passes.
    bool isReadyPoll();
    void start();
    std::uint32_t state() const { return _state; }

private:
    std::uint32_t _state = kNew;
};

} // namespace app
