// A scene unit's manipulator: set up once with the unit, initialised by the initialize visitor, updated every frame.
#pragma once

#include <cstdint>
#include <string>

namespace zircon::scene {
class SceneUnit;
}

namespace zircon::util {

class ManipulatorInterface {
public:
    ManipulatorInterface() = default;
    ManipulatorInterface(const ManipulatorInterface&) = delete;
    ManipulatorInterface& operator=(const ManipulatorInterface&) = delete;

    virtual void setEnabled(bool on) { _enabled = on ? 1 : 0; }
    virtual ~ManipulatorInterface() = default;
    virtual void setUp(scene::SceneUnit& unit) = 0;
    virtual void initialize(scene::SceneUnit& unit) = 0;
    virtual void update(scene::SceneUnit& unit) = 0;

    // The unit's mode byte; the update visitor updates with mode 0 while none of the manager's update
    // switches is on.
    virtual void setMode(std::uint8_t mode) { _mode = mode; }
    std::uint8_t getMode() const { return _mode; }
    std::uint32_t getEnabled() const { return _enabled; }
    const std::string& getKind() const { return _kind; }
    void setKind(const char* kind) { _kind = kind != nullptr ? kind : ""; }

private:
    std::uint32_t _enabled = 1;
    std::uint8_t _mode = 1;
    std::string _kind;
};

} // namespace zircon::util
