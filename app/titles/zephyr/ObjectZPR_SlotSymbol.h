// Zephyr's reel window: five spinning reels of symbols, hit effects, the bonus mini-slots on their cells and a white fade.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/screen/SlotSymbolWindow.h"
#include "zephyr/EventZPR_SlotSpin.h"

namespace glb {
class MicaHandle;
} // namespace glb

namespace app {

class SlotLogic;

class ObjectZPR_SlotSymbol : public SlotSymbolWindow<SlotReelObj>, public ZephyrReelView {
    APP_GAME_CLASS(ObjectZPR_SlotSymbol)
public:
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

    // The reels over a slot's strips; the double-up's also draw symbol 0, its lowest card.
    void buildReels(const SlotLogic& slot) override;
    using SlotSymbolWindow::isReelIdle;
    void requestReelStop(const SlotLogic& slot, std::int32_t reel) override;
    void setReelStopSounds(const std::int32_t ids[5]) override;
    void stillSymbols() override { resetSymbolAnimations(); }
    bool isReelShowingResult(const SlotLogic& slot, std::int32_t reel) const;
    void animateWinningCells(const SlotLogic& slot, std::int32_t lineCount);
    void showLineHitEffect(const SlotLogic& slot, std::int32_t line);
    void clearHitEffects();
    void setBonusReelResult(const SlotLogic& mini, std::int32_t reel);
    void setBonusCell(std::int32_t reel, std::int32_t cell);
    void setBonusSymbolsShown(std::int32_t reel, bool on);
    void setBonusWinValue(std::int32_t reel, std::uint32_t value);

    // The spin event's view: the reels against the title core's main game.
    void resetSymbolAnimations() override;
    void startAllReels() override { SlotSymbolWindow::startAllReels(); }
    void setReelStopSound(std::uint32_t reel, std::int32_t sound) override;
    void requestReelStop(std::uint32_t reel) override;
    void setReelAtRest(std::uint32_t reel) override;
    bool isReelIdle(std::uint32_t reel) const override { return isReelIdle(std::int32_t(reel)); }

    bool hitFlag(std::int32_t cell) const { return cell >= 0 && cell < kWindowCells && hitFlags_[cell] != 0; }
    glb::MicaHandle* hitEffect(std::int32_t cell) const;

private:
    void loadSetScene(glb::MicaHandle& handle, const char* scene) override;
    bool hidesSymbolAtRest(std::int32_t reel, std::int32_t symbol) const override;

    std::int32_t bonusCell_[kReels] = {};
    std::unique_ptr<glb::MicaHandle> hits_[kWindowCells];
    std::uint8_t hitFlags_[kWindowCells] = {};
    std::uint8_t bonusShown_[kReels] = {1, 1, 1, 1, 1};
    std::int32_t stopSounds_[kReels] = {-1, -1, -1, -1, -1};
};

} // namespace app
