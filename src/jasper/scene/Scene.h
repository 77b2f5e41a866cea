// A scene: anything the scene manager draws once a frame, in priority order, while it is enabled.
#pragma once

#include <cstdint>

#include "jasper/sync/DelayDeleteObject.h"

namespace jasper::scene {

class SceneManager;

class Scene : public sync::DelayDeleteObject {
public:
    Scene();
    ~Scene() override;

    virtual void draw() = 0;
    // Runs instead of draw while the scene is disabled.
    virtual void skip() {}

    std::int32_t getPriority() const { return _priority; }
    // The enabled flag: its users write the update value and request the copy (set does both).
    sync::CopySyncTemplateUnsafe<bool>& getEnabled() { return *_enabled; }
    bool isEnabledForDraw() const { return _enabled->getDraw(); }

private:
    friend class SceneManager;
    std::int32_t _priority = 0;
    // Given up through deferred deletion: a queued copy may still reach it.
    sync::CopySyncTemplateUnsafe<bool>* _enabled;
};

} // namespace jasper::scene
