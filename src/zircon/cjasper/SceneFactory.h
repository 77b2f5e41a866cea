// The factory "Scene": framework scenes registered by name in the manager's scene registry.
#pragma once

#include "zircon/resource/FactoryInterface.h"

namespace zircon::cjasper {

class SceneFactory : public resource::FactoryInterface {
public:
    // The record is a SceneRecord; null builds the default counts.
    void* create(const char* name, const void* record) override;
    const char* getName() const override { return resource::kFactoryScene; }
    // Leaves the registry (only when the name still maps to this scene) and the renderer's list, then is deleted later.
    void destroy(void* object) override;
};

} // namespace zircon::cjasper
