// The five-reel slot titles' reel window: every cell's symbol pictures over the reels' motion, the stencil mask, the
// bonus reels and odds on their cells and the white overlay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameObject.h"
#include "framework/screen/MoveCalc.h"
#include "framework/screen/SlotReelObj.h" // the two reel motions instantiated below

namespace glb {
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ObjBonusReelMicaHandle;
class ObjNumberMicaHandle;
class SlotLogic;

// Where a title's window stands on the main screen: cell centres and the stencil's rectangle.
struct SlotSymbolLayout {
    std::int32_t firstX, stepX; // reel 0's centre and the distance between reels
    std::int32_t firstY, pitch; // row 0's centre and the cell height the reels scroll by
    float windowX, windowY, windowW, windowH;
};

// The reels of a title's window as the shared flow drives them (the double-up's reels).
class SlotReelWindow : public GameObject {
public:
    virtual void buildReels(const SlotLogic& slot) = 0;
    virtual void startAllReels() = 0;
    // The reel lands on the slot's stop, showing the slot's window.
    virtual void requestReelStop(const SlotLogic& slot, std::int32_t reel) = 0;
    virtual void setReelStopSounds(const std::int32_t ids[5]) = 0; // -1: the reel lands quietly
    virtual bool isReelIdle(std::int32_t reel) const = 0;
    // Every symbol still on its first frame, win frames and effects off.
    virtual void stillSymbols() = 0;
};

// Reel is the title's reel motion (SlotReelObj or a kind of it; instantiated in SlotSymbolWindow.cpp).
// The title's symbol object derives from this, loads its own art through loadSetScene and adds its
// effects; the window keeps what both titles draw alike.
template <class Reel>
class SlotSymbolWindow : public SlotReelWindow {
public:
    static constexpr std::int32_t kReels = 5, kRows = 3, kCells = 20, kWindowCells = 15, kSymbols = 13;

    ~SlotSymbolWindow() override;

    // The reels over a slot's strips, each at rest on the slot's stop.
    void buildReels(const SlotLogic& slot) override;
    void setReelResult(const SlotLogic& slot, std::int32_t reel);
    void startAllReels() override;
    // A reel that does not exist is idle and stopped: nothing is left to wait for.
    bool isReelIdle(std::int32_t reel) const override;
    bool isReelStopped(std::int32_t reel) const;
    bool areAllReelsIdle() const;
    void startOverlayFade(float from, float to, float seconds);
    void setBonusReelVisible(std::int32_t reel, bool on);
    void setBonusOddsVisible(std::int32_t reel, bool on);

    // What the last draw put on screen, for the title's checks of the window.
    struct DrawnSymbol {
        std::int32_t cell, symbol, x, y;
    };
    const std::vector<DrawnSymbol>& lastDrawn() const { return drawn_; }
    std::uint8_t overlayAlpha() const { return overlayAlpha_; }
    std::int32_t overlayQuadsDrawn() const { return overlayQuads_; }
    glb::MicaHandle* symbolHandle(std::int32_t cell, std::int32_t symbol) const;
    ObjBonusReelMicaHandle* bonusReel(std::int32_t reel) const;
    ObjNumberMicaHandle* bonusMeter(std::int32_t reel) const;
    Reel* reel(std::int32_t reel) const;

protected:
    explicit SlotSymbolWindow(const SlotSymbolLayout& layout);

    // The title's art: one scene of its main set into a handle.
    virtual void loadSetScene(glb::MicaHandle& handle, const char* scene) = 0;
    // At rest, a symbol the title keeps off its reel (drawn by something else over the cell).
    virtual bool hidesSymbolAtRest(std::int32_t /*reel*/, std::int32_t /*symbol*/) const { return false; }

    // symbolScenes[kSymbols], bonusScenes[kReels] for the bonus reels, one scene for every reel's odds.
    void loadWindow(const char* const* symbolScenes, const char* const* bonusScenes, const char* oddsScene);
    bool isWindowReady() const;
    void startWindow();
    void releaseWindow();
    void updateWindow();
    // The stencil for the frame and the overlay's alpha from the fade.
    void drawMask(glb::SceneHandle* scene);
    // Every reel's rows, a partly shown one below while it moves, each with its overlay quad.
    void drawReels(glb::SceneHandle* scene);
    void drawBonusReels(glb::SceneHandle* scene, const std::int32_t rowOfReel[kReels]);
    void drawSymbol(glb::SceneHandle* scene, std::int32_t cell, std::int32_t symbol, std::int32_t x, std::int32_t y);
    void putOverlayQuad(std::int32_t x, std::int32_t y);
    void flushOverlay(glb::SceneHandle* scene);
    // The symbol the reels never draw (kNoHiddenSymbol: every one); 0 from load.
    static constexpr std::int32_t kNoHiddenSymbol = -1;
    void setHiddenSymbol(std::int32_t symbol) { hidden_ = symbol; }

    std::int32_t reelX(std::int32_t reel) const { return layout_.firstX + layout_.stepX * reel; }
    std::int32_t rowY(std::int32_t row) const { return layout_.firstY + layout_.pitch * row; }
    static bool validReel(std::int32_t reel) { return reel >= 0 && reel < kReels; }
    static bool validCell(std::int32_t cell) { return cell >= 0 && cell < kWindowCells; }
    static void placeAt(glb::MicaHandle& handle, std::int32_t x, std::int32_t y);

    std::unique_ptr<glb::MicaHandle> symbols_[kCells][kSymbols];
    std::unique_ptr<ObjBonusReelMicaHandle> bonusReels_[kReels];
    std::unique_ptr<ObjNumberMicaHandle> bonusMeters_[kReels];
    std::unique_ptr<Reel> reels_[kReels];
    std::vector<std::uint32_t> stripScratch_; // the strip buildReels hands a reel

private:
    SlotSymbolLayout layout_;
    std::unique_ptr<glb::SpriteHandle> mask_;
    std::unique_ptr<glb::SpriteHandle> overlay_;
    MoveCalc fade_;
    std::int32_t hidden_ = 0; // symbol 0 only fills the strips' tables
    std::uint8_t overlayAlpha_ = 0;
    std::int32_t overlayQuads_ = 0;
    std::vector<DrawnSymbol> drawn_;
};

extern template class SlotSymbolWindow<SlotReelObj>;
extern template class SlotSymbolWindow<ObjectNCT_SlotReelObj>;

} // namespace app
