// The pose panel of Pico's mini-game as a controller: the pose shuffle of a centre pose, the touch marks.
#pragma once

#include <cstdint>

#include "mosaicdepico/ObjectAccessMSC.h"

namespace app {

// Owned by the spin controller and ticked by it once a frame; its done flag moves the spin on.
class ControlMSC_PosePanel {
public:
    virtual ~ControlMSC_PosePanel() = default;
    void startPose(std::int32_t kind, std::int32_t a, std::int32_t b);
    void startTouch(std::int32_t a, std::int32_t b, std::int32_t c);
    void markTouched(std::int32_t slot, bool maracas);
    void finish();
    bool isOver() const;
    void update();
    bool done() const { return done_ != 0; }
    std::int32_t step() const { return step_; }

private:
    // The panel as the steps show it: pose k over the two cells, the shuffle on or off.
    void showPose(std::uint32_t pose, bool shuffle);
    void setStep(std::int32_t s)
    {
        step_ = s;
        frames_ = 0;
    }
    std::int32_t step_ = 0;
    std::uint32_t frames_ = 0;
    std::uint8_t done_ = 0;
    std::int32_t kind_ = 0;
    std::int32_t shuffle_ = 0;
    std::int32_t cellCount_ = 0;
    std::int32_t cells_[3] = {-1, -1, -1};
    std::uint8_t touched_[3] = {}, maracas_[3] = {}, handled_[3] = {};
    ObjectAccessMSC objects_;
};

} // namespace app
