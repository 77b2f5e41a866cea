// The double-up backdrop: a dealer figure and a meter of four amounts sliding over the game.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MicaAnimeControl;
class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectZPR_DupBackground : public GameObject {
    APP_GAME_CLASS(ObjectZPR_DupBackground)
public:
    static constexpr std::uint32_t kAmounts = 4;

    ObjectZPR_DupBackground();
    ~ObjectZPR_DupBackground() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void slideDupBackground(bool in);
    void setDupBackgroundShown(bool shown);
    void playDupFlash();
    void playDupStanding();
    void stopDupStanding();
    // k 0..2: one of the three result animations.
    void playDupResult(std::uint32_t k);
    // k 0 or 2: the meter's win display and the blink of that amount; other k nothing.
    void showMeterWin(std::uint32_t k);
    void stopMeterWin();
    void setMeterValue(std::uint32_t i, std::uint32_t value);
    // Entry k (above 8 the ninth), then its loop; the running loop of k is not restarted.
    void playDealer(std::uint32_t k);
    void showDealerLoop(std::uint32_t k);
    void resetDealer();

    bool isShown() const { return _shown != 0; }
    bool isSlidingIn() const { return _slidingIn != 0; }
    bool isSlidingOut() const { return _slidingOut != 0; }
    std::uint32_t currentTrack() const { return _currentTrack; }
    MultiFrameMicaHandle* backdrop() const { return _backdrop.get(); }
    ObjNumberMicaHandle* amount(std::uint32_t i) const { return i < kAmounts ? _amounts[i].get() : nullptr; }
    glb::MicaHandle* dealer() const { return _dealer.get(); }
    glb::MicaHandle* meter() const { return _meter.get(); }

private:
    void playCurrent(std::uint32_t track, bool play);

    std::unique_ptr<MultiFrameMicaHandle> _backdrop;
    std::unique_ptr<ObjNumberMicaHandle> _amounts[kAmounts];
    std::unique_ptr<glb::MicaHandle> _dealer, _meter;
    std::unique_ptr<MicaAnimeControl> _dealerControl, _meterControl;
    std::uint8_t _shown = 0, _slidingIn = 0, _slidingOut = 0;
    std::uint32_t _currentTrack = 1;
};

} // namespace app
