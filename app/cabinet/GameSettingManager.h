// The player's game-setting window: credit rate and the title's options.
#pragma once

#include <cstdint>

namespace app {

class GameSettingManager {
public:
    // Logical inputs of the window: rate slots 0 to 5, option A 0 to 2, option B 0 and 1, cancel, apply.
    static constexpr std::int32_t kRateSlotInput = 7, kOptionAInput = 13, kOptionBInput = 16, kCancelInput = 18,
                                  kApplyInput = 19, kOpenInput = 35, kAnyTouch = 46;
    static constexpr std::uint32_t kIdleFrames = 300, kOpenFrames = 900; // 10 s and 30 s at 30 fps

    GameSettingManager() = default;
    virtual ~GameSettingManager() = default;

    // state 0; the chosen rate := block 0's rate index.
    void init(std::uint32_t rateIndex);
    // Needs "ObjectGameFrame", "ObjectSettingFrame" and "ObjectButtomFrame";
    // without them the state stays.
    virtual void update(std::uint32_t creditRateChoice);
    // Back to the stored rate and options; the window closes with its animation.
    void cancel();
    // The same, the window gone at once.
    void closeImmediately();
    void reset();
    bool isOpen() const { return state_ != 0; }
    void resetIdle() { idleFrames_ = 0; }
    void nearIdleEnd() { idleFrames_ = 299; }
    std::uint32_t idleFrames() const { return idleFrames_; }
    std::uint32_t chosenRate() const { return chosenRate_; }

    // The credit-rate index of rate slot k (0 to 5) for a title's CREDIT RATE SETTING choice:
    // its allowed rates from index 7 (one credit a medal) downwards; -1 when the row has no k-th.
    static std::int32_t rateOfSlot(std::uint32_t title, std::uint32_t choice, std::uint32_t slot);

private:
    void revert();
    void bindWindow(bool on);

    std::uint32_t state_ = 0;
    std::uint32_t openFrames_ = 0;
    std::uint32_t idleFrames_ = 0;
    std::uint32_t chosenRate_ = 0;
    std::uint32_t choice_ = 0; // the title's CREDIT RATE SETTING choice the window offers
    std::uint8_t applied_ = 0;
    std::uint32_t optionA_ = 0; // Regent's byte 0, Deca poker's byte 103 of their Common blocks
    std::uint8_t optionB_ = 1;  // 1: no stop request
    // What the window opened with, for a cancel.
    std::uint32_t storedRate_ = 0, storedA_ = 0;
    std::uint8_t storedB_ = 1;
    std::uint8_t bound_ = 0; // the window's buttons are bound as touch and mouse areas
};

} // namespace app
