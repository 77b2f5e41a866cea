// Nocturne's reel window: five reels of three rows behind a stencil mask, win frames in four colours
// on single cells, bonus sparkles, a white overlay and the invalid zone of the bet level.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MoveCalc.h"
#include "nocturne/EventNCT_SlotSpin.h"

namespace glb {
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class ObjBonusReelMicaHandle;
class ObjNumberMicaHandle;
class ObjectNCT_SlotReelObj;
class SlotLogic;

class ObjectNCT_SlotSymbol : public GameObject, public NocturneReelView {
    APP_GAME_CLASS(ObjectNCT_SlotSymbol)
public:
    static constexpr std::int32_t kReels = 5, kRows = 3, kCells = 20, kWindowCells = 15, kSymbols = 13;
    static constexpr std::int32_t kColours = 4; // red, blue, green, white
    static constexpr std::int32_t kScatter = 11;

    ObjectNCT_SlotSymbol();
    ~ObjectNCT_SlotSymbol() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void buildReels(const SlotLogic& logic);
    void setReelResult(const SlotLogic& logic, std::int32_t reel) override;
    void requestReelStop(const SlotLogic& logic, std::int32_t reel) override;
    void startAllReels() override;
    void setReelStopSounds(const std::int32_t ids[5]);
    bool isReelIdle(std::int32_t reel) const override;
    bool isReelStopped(std::int32_t reel) const override;
    bool areAllReelsIdle() const;

    void resetCell(std::int32_t cell);
    void resetAllCells() override;
    void playCellSymbol(std::int32_t cell);
    void playCellSparkle(std::int32_t cell) override;
    void setCellFrame(std::int32_t cell, std::int32_t colour);
    void clearCellFrames(std::int32_t cell);
    void showFrameColour(std::int32_t colour);
    void holdFrames();
    void setInvalidZone(std::int32_t level);
    void setWinVoiceSymbol(std::int32_t id) { winVoice_ = id; }
    std::int32_t getWinVoiceSymbol() const { return winVoice_; }
    void startOverlayFade(float from, float to, float seconds);
    void setBonusReelVisible(std::int32_t reel, bool on);
    void setBonusOddsVisible(std::int32_t reel, bool on);

    // What the last draw put on screen, for the title's checks of the window.
    struct DrawnSymbol {
        std::int32_t cell, symbol, x, y;
    };
    const std::vector<DrawnSymbol>& lastDrawn() const { return drawn_; }
    std::int32_t overlayQuadsDrawn() const { return overlayQuads_; }
    bool cellFrame(std::int32_t cell, std::int32_t colour) const;
    std::int32_t frameColour() const { return colour_; }
    glb::MicaHandle* symbolHandle(std::int32_t cell, std::int32_t symbol) const;
    glb::MicaHandle* frameHandle(std::int32_t cell, std::int32_t colour) const;
    glb::MicaHandle* sparkle(std::int32_t cell) const;
    glb::MicaHandle* invalidZone() const { return invalid_.get(); }
    ObjectNCT_SlotReelObj* reel(std::int32_t reel) const;

private:
    void drawSymbol(glb::SceneHandle* scene, std::int32_t cell, std::int32_t symbol, std::int32_t x, std::int32_t y);
    void putOverlayQuad(std::int32_t x, std::int32_t y);

    std::unique_ptr<glb::MicaHandle> symbols_[kCells][kSymbols];
    std::unique_ptr<ObjBonusReelMicaHandle> bonusReels_[kReels];
    std::unique_ptr<ObjNumberMicaHandle> bonusOdds_[kReels];
    std::unique_ptr<glb::MicaHandle> sparkles_[kWindowCells];
    struct WinFrame {
        std::uint8_t on[kColours] = {};
        std::unique_ptr<glb::MicaHandle> handle[kColours];
    } frames_[kWindowCells];
    std::unique_ptr<ObjectNCT_SlotReelObj> reels_[kReels];
    std::unique_ptr<glb::SpriteHandle> mask_;
    MoveCalc fade_;
    std::unique_ptr<glb::SpriteHandle> overlay_;
    std::unique_ptr<glb::MicaHandle> invalid_;
    std::int32_t frameCounter_ = 0;
    std::int32_t hidden_ = 0;
    std::int32_t colour_ = 0;
    std::int32_t winVoice_ = 0;
    std::uint8_t overlayAlpha_ = 0;
    std::int32_t overlayQuads_ = 0;
    std::vector<DrawnSymbol> drawn_;
};

} // namespace app
