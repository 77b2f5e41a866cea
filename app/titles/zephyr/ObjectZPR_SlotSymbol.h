// Zephyr's reel window: five spinning reels of symbols, hit effects, the bonus mini-slots on their cells and a white fade.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MoveCalc.h"
#include "zephyr/EventZPR_SlotSpin.h"

namespace glb {
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ObjBonusReelMicaHandle;
class ObjNumberMicaHandle;
class SlotLogic;
class SlotReelObj;

class ObjectZPR_SlotSymbol : public GameObject, public ZephyrReelView {
    APP_GAME_CLASS(ObjectZPR_SlotSymbol)
public:
    static constexpr std::int32_t kReels = 5, kRows = 3, kCells = 20, kWindowCells = 15, kSymbols = 13;
    static constexpr std::int32_t kCellSize = 204;

    ObjectZPR_SlotSymbol();
    ~ObjectZPR_SlotSymbol() override;
    // The main set's scene of symbol s (0 to 12), which the last-game page's symbols share.
    static const char* symbolScene(std::int32_t s);

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void buildReels(const SlotLogic& slot);
    void setReelResult(const SlotLogic& slot, std::int32_t reel);
    void requestReelStop(const SlotLogic& slot, std::int32_t reel);
    void setReelStopSounds(const std::int32_t ids[5]);
    bool isReelIdle(std::int32_t reel) const;
    bool isReelStopped(std::int32_t reel) const;
    bool isReelShowingResult(const SlotLogic& slot, std::int32_t reel) const;
    bool areAllReelsIdle() const;
    void animateWinningCells(const SlotLogic& slot, std::int32_t lineCount);
    void showLineHitEffect(const SlotLogic& slot, std::int32_t line);
    void clearHitEffects();
    void setBonusReelResult(const SlotLogic& mini, std::int32_t reel);
    void setBonusCell(std::int32_t reel, std::int32_t cell);
    void setBonusSymbolsShown(std::int32_t reel, bool on);
    void setBonusWinValue(std::int32_t reel, std::uint32_t value);
    void setBonusReelVisible(std::int32_t reel, bool on);
    void setBonusOddsVisible(std::int32_t reel, bool on);
    void startOverlayFade(float start, float end, float seconds);

    // The spin event's view: the reels against the title core's main game.
    void resetSymbolAnimations() override;
    void startAllReels() override;
    void setReelStopSound(std::uint32_t reel, std::int32_t sound) override;
    void requestReelStop(std::uint32_t reel) override;
    void setReelAtRest(std::uint32_t reel) override;
    bool isReelIdle(std::uint32_t reel) const override { return isReelIdle(std::int32_t(reel)); }

    // What the last draw put on screen, for the title's checks of the window.
    struct DrawnSymbol {
        std::int32_t cell, symbol, x, y;
    };
    const std::vector<DrawnSymbol>& lastDrawn() const { return drawn_; }
    std::uint8_t overlayAlpha() const { return overlayAlpha_; }
    bool hitFlag(std::int32_t cell) const { return cell >= 0 && cell < kWindowCells && hitFlags_[cell] != 0; }
    glb::MicaHandle* symbolHandle(std::int32_t cell, std::int32_t symbol) const;
    glb::MicaHandle* hitEffect(std::int32_t cell) const;
    ObjBonusReelMicaHandle* bonusReel(std::int32_t reel) const;
    ObjNumberMicaHandle* bonusMeter(std::int32_t reel) const;
    SlotReelObj* reel(std::int32_t reel) const;

private:
    std::unique_ptr<glb::MicaHandle> symbols_[kCells][kSymbols];
    std::unique_ptr<ObjBonusReelMicaHandle> bonusReels_[kReels];
    std::unique_ptr<ObjNumberMicaHandle> bonusMeters_[kReels];
    std::int32_t bonusCell_[kReels] = {};
    std::unique_ptr<glb::SpriteHandle> mask_;
    std::unique_ptr<SlotReelObj> reels_[kReels];
    MoveCalc fade_;
    std::unique_ptr<glb::SpriteHandle> overlay_;
    std::unique_ptr<glb::MicaHandle> hits_[kWindowCells];
    std::uint8_t hitFlags_[kWindowCells] = {};
    std::int32_t hidden_ = -1;
    std::uint8_t bonusShown_[kReels] = {1, 1, 1, 1, 1};
    std::int32_t stopSounds_[kReels] = {-1, -1, -1, -1, -1};
    std::vector<DrawnSymbol> drawn_;
    std::uint8_t overlayAlpha_ = 0;
};

} // namespace app
