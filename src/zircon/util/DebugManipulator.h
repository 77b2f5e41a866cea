// The scene unit's debug drawing: a plain scene drawn last over the unit's target, and the debug primitives.
#pragma once

#include <cstdint>
#include <memory>

#include "zircon/scene/SceneUnit.h"
#include "zircon/util/ManipulatorInterface.h"

namespace jasper::scene {
class BasicScene;
}

namespace zircon::debug {
class DebugPrimitiveSet;
}

namespace zircon::util {

class RequestList;

class DebugManipulator : public ManipulatorInterface {
public:
    static constexpr std::int32_t kPriorityOffset = 255;
    explicit DebugManipulator(const scene::SceneUnit::InitParam& param);
    ~DebugManipulator() override;
    void setUp(scene::SceneUnit& unit) override;
    void initialize(scene::SceneUnit& unit) override;
    void update(scene::SceneUnit& unit) override;
    void setViewport(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom);

    jasper::scene::BasicScene* getScene() const { return _scene; }
    std::uint32_t getValue(std::uint32_t i) const { return i < 6 ? _words[i] : 0; }
    // Frames stepped with the unit enabled and disabled.
    std::uint32_t getEnabledSteps() const { return _enabledSteps; }
    std::uint32_t getDisabledSteps() const { return _disabledSteps; }
    // What debug code draws with, made at set-up from the unit's debug limits; null before.
    debug::DebugPrimitiveSet* getPrimitives() const { return _primitives.get(); }

private:
    scene::SceneUnit::InitParam _param;
    jasper::scene::BasicScene* _scene = nullptr;
    bool _registered = false;
    std::uint32_t _words[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t _enabledSteps = 0, _disabledSteps = 0;
    std::unique_ptr<RequestList> _requests; // the 3D buffers' meshes, handed to the unit's scenes each frame
    std::unique_ptr<debug::DebugPrimitiveSet> _primitives;
};

} // namespace zircon::util
