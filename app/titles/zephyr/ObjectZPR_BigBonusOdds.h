// The bonus mini-slot on the upper screen: a large mini-slot with its odds table, moved in and out.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Holds one odds table and one set of mini reels per bonus, while the ten odds values, the amount
// and the two plain handles exist once and serve whichever bonus is selected. Shown and closing
// flags are kept per bonus, so one table can still be on its way out while another is selected.
// Callers pass in values and commands, then poll isMoveEnded(), isMiniHighlightEnded() or the
// flags to learn when to go on.
class MicaHandle;
}

namespace app {

class GameLogicZPR;
class MultiFrameMicaHandle;
class ObjBonusReelMicaHandle;
class ObjNumberMicaHandle;

class ObjectZPR_BigBonusOdds : public GameObject {
    APP_GAME_CLASS(ObjectZPR_BigBonusOdds)
public:
    static constexpr std::uint32_t kBonuses = 5, kValues = 10;

    // Constructor and destructor have no body here because the unique_ptr members point to types
    // this header only forward-declares, and destroying them needs the full types.
    ObjectZPR_BigBonusOdds();
    ~ObjectZPR_BigBonusOdds() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void selectBonus(std::uint32_t j);
    void showBigOdds(bool open);
    void hideAllBigOdds(bool keep);
    void setOddsValue(std::uint32_t row, std::uint32_t value);
    void setProgressiveValue(std::uint32_t value);
    void setProgressiveQualified(bool on);
    void highlightOddsRow(std::uint32_t row);
    void startMiniReels();
    // On the result of the title core's mini-slot of the selected bonus.
    void stopMiniReels(std::uint32_t reel);
    void setMiniReelResult(std::uint32_t reel);
    void playMiniHighlight();
    void setMiniHighlight(bool on);
    bool isMiniHighlightEnded() const;
    bool isMoveEnded() const;
    // The core whose mini-slot results the reels show (the running program's when not given).
    void useCore(GameLogicZPR* core) { _core = core; }

    std::uint32_t selected() const { return _selected; }
    bool isQualified() const { return _qualified != 0; }
    bool isShown(std::uint32_t j) const { return j < kBonuses && _shown[j] != 0; }
    bool isClosing(std::uint32_t j) const { return j < kBonuses && _closing[j] != 0; }
    // The handle stays owned by this object; the result is null for j of 5 or more and also while
    // no handle is held.
    MultiFrameMicaHandle* table(std::uint32_t j) const { return j < kBonuses ? _tables[j].get() : nullptr; }
    ObjBonusReelMicaHandle* reels(std::uint32_t j) const { return j < kBonuses ? _reels[j].get() : nullptr; }
    ObjNumberMicaHandle* value(std::uint32_t row) const { return row < kValues ? _values[row].get() : nullptr; }
    glb::MicaHandle* move() const { return _move.get(); }
    glb::MicaHandle* bar() const { return _bar.get(); }
    ObjNumberMicaHandle* amount() const { return _amount.get(); }

private:
    void settleClosings();
    void placeReel(std::uint32_t reel, bool stop);

    std::unique_ptr<MultiFrameMicaHandle> _tables[kBonuses];
    std::unique_ptr<ObjBonusReelMicaHandle> _reels[kBonuses];
    std::unique_ptr<ObjNumberMicaHandle> _values[kValues];
    std::unique_ptr<glb::MicaHandle> _move, _bar;
    std::unique_ptr<ObjNumberMicaHandle> _amount;
    std::uint8_t _shown[kBonuses] = {};
    std::uint8_t _closing[kBonuses] = {};
    std::uint32_t _selected = 0;
    std::uint8_t _qualified = 0;
    // Not owned: a core given here has to outlive its use by this object.
    GameLogicZPR* _core = nullptr;
};

} // namespace app
