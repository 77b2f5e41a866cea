// Nocturne's reel window: five reels of three rows behind a stencil mask, win frames in four colours
// on single cells, bonus sparkles, a white overlay and the invalid zone of the bet level.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/screen/SlotSymbolWindow.h"
#include "nocturne/EventNCT_SlotSpin.h"

namespace glb {
class MicaHandle;
} // namespace glb

namespace app {

class SlotLogic;

class ObjectNCT_SlotSymbol : public SlotSymbolWindow<ObjectNCT_SlotReelObj>, public NocturneReelView {
    APP_GAME_CLASS(ObjectNCT_SlotSymbol)
public:
    static constexpr std::int32_t kColours = 4; // red, blue, green, white
    static constexpr std::int32_t kScatter = 11;
    // The scene of a symbol id's picture in the Main set (the blank's for an id out of range).
    static const char* symbolScene(std::int32_t s);

    ObjectNCT_SlotSymbol();
    ~ObjectNCT_SlotSymbol() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The spin event's view.
    void setReelResult(const SlotLogic& logic, std::int32_t reel) override { SlotSymbolWindow::setReelResult(logic, reel); }
    void requestReelStop(const SlotLogic& logic, std::int32_t reel) override;
    void startAllReels() override { SlotSymbolWindow::startAllReels(); }
    bool isReelIdle(std::int32_t reel) const override { return SlotSymbolWindow::isReelIdle(reel); }
    bool isReelStopped(std::int32_t reel) const override { return SlotSymbolWindow::isReelStopped(reel); }
    void setReelStopSounds(const std::int32_t ids[5]) override;
    void stillSymbols() override { resetAllCells(); }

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

    bool cellFrame(std::int32_t cell, std::int32_t colour) const;
    std::int32_t frameColour() const { return colour_; }
    glb::MicaHandle* frameHandle(std::int32_t cell, std::int32_t colour) const;
    glb::MicaHandle* sparkle(std::int32_t cell) const;
    glb::MicaHandle* invalidZone() const { return invalid_.get(); }

private:
    void loadSetScene(glb::MicaHandle& handle, const char* scene) override;

    std::unique_ptr<glb::MicaHandle> sparkles_[kWindowCells];
    struct WinFrame {
        std::uint8_t on[kColours] = {};
        std::unique_ptr<glb::MicaHandle> handle[kColours];
    } frames_[kWindowCells];
    std::unique_ptr<glb::MicaHandle> invalid_;
    std::int32_t frameCounter_ = 0;
    std::int32_t colour_ = 0;
    std::int32_t winVoice_ = 0;
};

} // namespace app
