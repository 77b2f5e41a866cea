// The bonus mini-slot on the main screen: the odds panel beside a bonus symbol, its mini reels
// spinning in the symbol's cell, the progressive amount and the bonus win meter.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class GameLogicZPR;
class ObjBonusReelMicaHandle;
class ObjNumberMicaHandle;
class ObjScrollNumMicaHandle;
class SlotLogic;

// What the reel frame offers the odds display: the placement of one of its casts (the cells'
// locators are casts 54 to 68). The reel frame object implements it.
class ZephyrReelFrameView {
public:
    virtual ~ZephyrReelFrameView() = default;
    virtual void getFrameCastPlacement(std::int32_t cast, float out[12]) const = 0;
};

// Odds rows of bonus j (the bonus symbol of reel j); row 0 is the top row.
std::uint32_t zephyrOddsRowCount(std::uint32_t j);
// Where a mini reel stops for a slot logic's stop s on a strip of length L (1 when 0).
std::uint32_t miniReelPosition(std::uint32_t stripLength, std::uint32_t stop);
// out := a placement b given inside placement a (3x4, rows x, y, z with the translation last).
void combinePlacement(const float a[12], const float b[12], float out[12]);
// The title core whose mini-slots the displays' reels show: the one given, else the running program's.
GameLogicZPR* zephyrDisplayCore(GameLogicZPR* given);

class ObjectZPR_BonusOdds : public GameObject {
    APP_GAME_CLASS(ObjectZPR_BonusOdds)
public:
    static constexpr std::uint32_t kBonuses = 5, kValues = 10, kCells = 15;

    ObjectZPR_BonusOdds();
    ~ObjectZPR_BonusOdds() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The bonus shown is cell mod 5; cell 15 or more is ignored.
    void setBonusCell(std::uint32_t cell);
    void setOddsValue(std::uint32_t row, std::uint32_t value);
    void setProgressiveValue(std::uint32_t value);
    void setProgressiveQualified(bool on);
    void setBonusReelVisible(std::uint32_t j, bool on);
    void setBonusWinMeterVisible(std::uint32_t j, bool on);
    void setBonusWinValue(std::uint32_t j, std::uint32_t value);
    void showOdds(bool open);
    // With false every part is hidden and stopped; with true nothing happens.
    void hideAllOdds(bool keep);
    void highlightOddsRow(std::uint32_t row);
    void startMiniReels();
    void stopMiniReels(const SlotLogic& mini, std::uint32_t reel);
    void setMiniReelStopSounds(std::int32_t s0, std::int32_t s1, std::int32_t s2);
    bool areMiniReelsStopped() const;
    // Placed at once on the result of the title core's mini-slot of the shown bonus.
    void setMiniReelResult(std::uint32_t reel);
    void playMiniHighlight();
    void setMiniHighlight(bool on);
    bool isMiniHighlightEnded() const;
    bool isPanelEnded() const;
    // The core whose mini-slot results the reels show (the running program's when not given).
    void useCore(GameLogicZPR* core) { _core = core; }

    std::uint32_t bonus() const { return _cell % kBonuses; }
    std::uint32_t cell() const { return _cell; }
    std::uint32_t openBonus() const { return _open; }
    bool isQualified() const { return _qualified != 0; }
    bool isClosing(std::uint32_t j) const { return j < kBonuses && _closing[j] != 0; }
    glb::MicaHandle* panel(std::uint32_t j) const { return j < kBonuses ? _panels[j].get() : nullptr; }
    ObjNumberMicaHandle* value(std::uint32_t row) const { return row < kValues ? _values[row].get() : nullptr; }
    glb::MicaHandle* meter() const { return _meter.get(); }
    ObjScrollNumMicaHandle* amount() const { return _amount.get(); }
    ObjBonusReelMicaHandle* reels(std::uint32_t j) const { return j < kBonuses ? _reels[j].get() : nullptr; }
    ObjNumberMicaHandle* winMeter(std::uint32_t j) const { return j < kBonuses ? _winMeters[j].get() : nullptr; }

private:
    void hideBonus(std::uint32_t j);
    void placeOnCell();

    std::unique_ptr<glb::SpriteHandle> _mask;
    std::unique_ptr<glb::MicaHandle> _panels[kBonuses];
    std::unique_ptr<ObjNumberMicaHandle> _values[kValues];
    std::unique_ptr<glb::MicaHandle> _meter;
    std::unique_ptr<ObjScrollNumMicaHandle> _amount;
    std::unique_ptr<ObjBonusReelMicaHandle> _reels[kBonuses];
    std::unique_ptr<ObjNumberMicaHandle> _winMeters[kBonuses];
    std::uint32_t _open = 0;
    std::uint8_t _closing[kBonuses] = {};
    std::uint8_t _qualified = 0;
    std::uint32_t _cell = 0;
    GameLogicZPR* _core = nullptr;
};

} // namespace app
