// Zephyr's frame around the reels: the five progressive amounts and whether the bet qualifies for them.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "zephyr/ObjectZPR_BonusOdds.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class ObjScrollNumMicaHandle;

class ObjectZPR_ReelFrame : public GameObject, public ZephyrReelFrameView {
    APP_GAME_CLASS(ObjectZPR_ReelFrame)
public:
    static constexpr std::int32_t kPools = 5;
    // Locators on the frame: the progressive amounts, the window cells, the three win-number rows.
    static constexpr std::int32_t kAmountCast = 72, kCellCast = 54, kWinRowCast = 69;

    ObjectZPR_ReelFrame();
    ~ObjectZPR_ReelFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setProgressiveQualified(bool on);
    void playProgressivePrompt();
    void setProgressiveValue(std::int32_t pool, std::uint32_t value);
    void setProgressiveValueImmediate(std::int32_t pool, std::uint32_t value);
    // The frame's placement of a cast at its current track and frame.
    void getPartTransform(float out[12], std::int32_t family, std::int32_t cast) const;
    // The cells' locators for the bonus odds display's mini reels and win meter.
    void getFrameCastPlacement(std::int32_t cast, float out[12]) const override;

    bool isQualified() const { return qualified_ != 0; }
    MultiFrameMicaHandle* frame() const { return frame_.get(); }
    glb::MicaHandle* bar() const { return bar_.get(); }
    ObjScrollNumMicaHandle* amount(std::int32_t pool) const;

private:
    void showQualified();

    std::unique_ptr<MultiFrameMicaHandle> frame_;
    std::unique_ptr<glb::MicaHandle> bar_;
    std::unique_ptr<ObjScrollNumMicaHandle> amounts_[kPools];
    std::uint8_t qualified_ = 0;
};

} // namespace app
