// MosaicDePico's main-screen backdrop: the background picture, the free-spin effect, three layers over the
// grid, and the win meter with its ANY and line amounts.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MicaAnimeControl.h"

namespace glb {
// Declares the backdrop as a game object with two sides: the life-cycle overrides that load, run
// and free its scenes, and the state calls by which the title moves it between normal play, free
// spins and double-up. The state lives in the layer controls and the meter's current track, not in
// a separate mode field. The const queries read it back without changing it.
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectMSC_Background final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_Background)
public:
    // kLayers must equal the number of Layer entries, and of scene names in the source file.
    static constexpr std::int32_t kLayers = 5, kLineNumbers = 8;

    ObjectMSC_Background();
    ~ObjectMSC_Background() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void resetBackground();
    void showFreeSpinBackground();
    void openFreeSpinBackground();
    void closeFreeSpinBackground();
    void showDoubleUpBackground();
    void openDoubleUpBackground();
    void closeDoubleUpBackground();
    void showMeterWin3() { showMeterWin(3); }
    void showMeterWin4() { showMeterWin(4); }
    void showMeterWin5() { showMeterWin(5); }
    void clearMeterWins();
    void setMeterValue0(std::uint32_t value);
    void setMeterValue1(std::uint32_t value);
    void setLineBets(std::uint32_t bet);

    // What the screen shows, for the title's checks.
    std::uint32_t layerBank(std::int32_t k) const { return k >= 0 && k < kLayers ? controls_[k].currentAnimation() : 0; }
    bool isLayerVisible(std::int32_t k) const;
    std::uint32_t meterTrack() const;
    bool isMeterVisible() const;
    const MultiFrameMicaHandle* meter() const { return meter_.get(); }
    // Null for an index out of range, and also before load or after release.
    const ObjNumberMicaHandle* meterNumber(std::int32_t k) const { return k >= 0 && k < 2 ? meterNumbers_[k].get() : nullptr; }
    const ObjNumberMicaHandle* lineNumber(std::int32_t k) const
    {
        return k >= 0 && k < kLineNumbers ? lineNumbers_[k].get() : nullptr;
    }

private:
    // The values index layers_, controls_ and the scene-name table, so a reordering must be made
    // in all of them.
    enum Layer : std::int32_t { Back, Effect, Zone, LinePositions, SymbolPositions };
    void holdGrid(std::uint32_t bank);
    void showMeter(bool on);
    void playMeterTrack(std::uint32_t track, bool loop);
    void showMeterWin(std::uint32_t track);

    std::unique_ptr<glb::MicaHandle> layers_[kLayers];
    // Declared after layers_ and so destroyed first, which keeps the controls from outliving the
    // handles they point to.
    MicaAnimeControl controls_[kLayers];
    std::unique_ptr<MultiFrameMicaHandle> meter_;
    std::unique_ptr<ObjNumberMicaHandle> meterNumbers_[2];
    std::unique_ptr<ObjNumberMicaHandle> lineNumbers_[kLineNumbers];
};

} // namespace app
