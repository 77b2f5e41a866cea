// The game's application framework: frame pacing, the file manager and input devices, and the game application.
#pragma once

#include <cstdint>
#include <memory>

#include "zircon/option/Framework.h"

namespace app {

class FrameStats;
class GameApp;

class Framework final : public zircon::option::Framework {
public:
    // stats may be null.
    explicit Framework(FrameStats* stats);
    ~Framework() override;

    bool initialize() override;
    bool update() override;
    bool terminate() override;

    std::uint32_t framePeriod() const { return framePeriod_; }

    // The end-to-end tests' frame speed: how many times faster than the cabinet's own pace the
    // frames are paced, from the environment variable MS_TEST_FRAME_SPEED (1 to
    // kMaxTestFrameSpeed); unset or anything else gives 1, the cabinet's pace.
    static constexpr std::uint32_t kMaxTestFrameSpeed = 8;
    static std::uint32_t testFrameSpeed(const char* text);

private:
    const char* takeSaveForThisFrame();

    std::unique_ptr<GameApp> game_;
    const char* heldSave_ = nullptr; // a save request waiting for the frames drawn in full
    std::uint32_t frameStart_ = 0;
    std::uint32_t previousWaitEnd_ = 0;
    std::uint32_t framePeriod_ = 0;
    std::uint32_t frameRate_ = 0;
    std::uint8_t fullScreen_ = 0;
    std::uint8_t adjustFrameRate_ = 0;
    FrameStats* stats_;
    std::uint64_t frames_ = 0;
    std::uint32_t pendingKind_ = 0;
    std::uint32_t pendingUpdate_ = 0;
    std::uint64_t pendingWaitEnd_ = 0;
    std::uint64_t pendingStart_ = 0;      // the frame thread's clock at the previous frame's start
    std::uint32_t pendingBackupWall_ = 0; // the frame's backup write-back, recorded with it
    std::uint32_t pendingBackupCpu_ = 0;
};

} // namespace app
