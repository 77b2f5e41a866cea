// MosaicDePico's double-up odds table: the eight pays of the double-up line for the stake, and its title.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MicaAnimeControl.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

class ObjectMSC_DupPayTable final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_DupPayTable)
public:
    static constexpr std::uint32_t kRows = 8;
    static constexpr std::uint32_t kTitleFrames = 30; // the title's loop before it closes by itself

    ObjectMSC_DupPayTable();
    ~ObjectMSC_DupPayTable() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showOdds();
    void openOdds();
    void closeOdds();
    void showOddsHit(std::uint32_t row);
    void stopOddsPositions();
    void setOddsValue(std::uint32_t row, std::uint32_t value);

    std::uint32_t oddsBank() const { return oddsControl_.currentAnimation(); }
    bool isOddsVisible() const;
    // Opening or closing: the double-up screen waits for it.
    bool isSliding() const;
    std::int32_t titleBank() const;
    bool isTitleEnded() const;
    const ObjNumberMicaHandle* oddsNumber(std::uint32_t k) const { return k < kRows ? numbers_[k].get() : nullptr; }

private:
    std::unique_ptr<glb::MicaHandle> odds_, places_, title_;
    MicaAnimeControl oddsControl_, placesControl_;
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kRows];
    std::uint32_t titleFrames_ = 0;
};

} // namespace app
