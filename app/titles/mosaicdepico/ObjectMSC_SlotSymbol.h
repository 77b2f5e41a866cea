// MosaicDePico's nine single-cell reels: each reel's symbols through its own square window, a white
// overlay that can fade over all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MoveCalc.h"

namespace glb {
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class SlotLogic;
class SlotReelObj;

class ObjectMSC_SlotSymbol final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_SlotSymbol)
public:
    static constexpr std::int32_t kCells = 9, kSymbols = 10, kPitch = 230;
    // The scene of a symbol id's picture in the Main set (the blank's for an id out of range).
    static const char* symbolScene(std::int32_t s);

    ObjectMSC_SlotSymbol();
    ~ObjectMSC_SlotSymbol() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setupReels(const SlotLogic& logic);
    void startAllReels();
    void placeReel(const SlotLogic& logic, std::int32_t reel);
    void stopReel(const SlotLogic& logic, std::int32_t reel);
    void placeReelStopped(const SlotLogic& logic, std::int32_t reel);
    void setStopSounds(const std::int32_t ids[kCells]);
    void setSlowStart(std::int32_t reel);
    void clearSlowStarts();
    bool isReelIdle(std::int32_t reel) const;
    bool isReelStopped(std::int32_t reel) const;
    bool areAllReelsIdle() const;
    bool isReelAtFullSpeed(std::int32_t reel) const;

    void playSymbolWin(std::int32_t cell);
    void stopSymbolWin(std::int32_t cell);
    void stopAllSymbolWins();
    void playWinSymbols(const SlotLogic& logic);
    void playLineWinSymbols(const SlotLogic& logic);
    void playScatterGroupSymbols(const SlotLogic& logic, std::int32_t group);
    void setDoubleUpLayout(bool on);
    void startFade(float from, float to, float seconds);

    // What the last draw put on screen, for the title's checks of the grid.
    struct DrawnSymbol {
        std::int32_t cell, symbol, x, y;
    };
    const std::vector<DrawnSymbol>& lastDrawn() const { return drawn_; }
    std::uint8_t overlayAlpha() const { return overlayAlpha_; }
    bool isSymbolWinPlaying(std::int32_t cell) const;
    const SlotReelObj* reel(std::int32_t reel) const;

private:
    // The cells that pay on the lines, the scatter groups, or one group (-1 all of them).
    void markWins(const SlotLogic& logic, bool lines, std::int32_t group, std::uint8_t marks[kCells]) const;
    void drawSymbol(glb::SceneHandle* scene, std::int32_t reel, std::int32_t row, std::uint32_t symbol,
                    std::int32_t y);

    // Per reel two sets of the ten symbols: row 0 the symbol at the top index, row 1 the next one.
    std::unique_ptr<glb::MicaHandle> symbols_[kCells][2][kSymbols];
    std::unique_ptr<SlotReelObj> reels_[kCells];
    std::vector<std::uint32_t> stripScratch_; // the strip setupReels hands a reel
    std::unique_ptr<glb::SpriteHandle> mask_;
    std::unique_ptr<glb::SpriteHandle> overlay_;
    MoveCalc fade_;
    std::uint8_t shown_[kCells] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::uint8_t overlayAlpha_ = 0;
    std::vector<DrawnSymbol> drawn_;
};

} // namespace app
