// Nocturne's bonus result: the three games' totals, their sum, the bet, the ways and the blinking award.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectNCT_BonusResult : public GameObject {
    APP_GAME_CLASS(ObjectNCT_BonusResult)
public:
    static constexpr std::int32_t kNumbers = 6;

    ObjectNCT_BonusResult();
    ~ObjectNCT_BonusResult() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void show(std::uint32_t machinegun, std::uint32_t balette, std::uint32_t shotgun, std::uint32_t sum,
              std::uint32_t bet, std::uint32_t ways, std::uint32_t award);
    void hide();

    // The award is drawn 8 frames of every 16.
    bool isAwardDrawn() const { return (frames_ & 8u) != 0; }
    ObjNumberMicaHandle* number(std::int32_t i) const;
    ObjNumberMicaHandle* award() const { return award_.get(); }
    MultiFrameMicaHandle* background() const { return background_.get(); }

private:
    std::unique_ptr<MultiFrameMicaHandle> background_;
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kNumbers];
    std::unique_ptr<ObjNumberMicaHandle> award_;
    std::uint32_t totals_[3] = {}; // Shotgun, Machinegun, 12 Balette
    std::uint32_t frames_ = 0;
};

} // namespace app
