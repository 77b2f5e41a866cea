// The window in which waiting 100-yen coins become medals, with its one-reel bonus slot.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares a screen object that owns the animation handles of the coin window, its numbers and a
// slot reel, and is driven through small setters. The calls that set up and stop the reel take the
// SlotLogic by const reference, so this class reads the slot's state and does not change it. The
// exchange flag and the mode are kept here beside the handles.
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class MicaAnimeControl;
class MultiFrameMicaHandle;
class ObjNumberMicaHandle;
class SlotLogic;
class SlotReelObj;

class ObjectCoinExchangeFrame : public GameObject {
    APP_GAME_CLASS(ObjectCoinExchangeFrame)
public:
    // The pitch is a whole multiple of the speed, 60 = 3 x 20, so three steps of the speed cover
    // exactly one cell. Changing one alone can break that.
    static constexpr std::int32_t kSpinSpeed = -20, kCellPitch = 60;

    ObjectCoinExchangeFrame();
    // Must be defined where the handle types are complete, since they are only forward declared
    // here.
    ~ObjectCoinExchangeFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setReelStrip(const SlotLogic& engine);
    void setReelSymbols(const SlotLogic& engine);
    void startReel();
    void stopReel(const SlotLogic& engine);
    bool isReelStopped() const;
    void open();
    void close();
    void setShown(bool shown, bool enabled);
    void setExchangeEnabled(bool enabled);
    void setBonusOn(bool on);
    void setCoinCount(std::uint32_t n);
    void setMedals(std::uint32_t n);
    void showMedals();
    void setMedalsPer100(std::uint32_t v) { _medalsPer100 = v; }
    void markExchanged();
    void clearMark() { _mode = -1; }
    void setCounting(bool on);

    MultiFrameMicaHandle* window() const { return _window.get(); }
    // Borrowed pointer, null for i of 4 or more and while the slot is empty.
    glb::MicaHandle* part(std::uint32_t i) const { return i < 4 ? _parts[i].get() : nullptr; }
    ObjNumberMicaHandle* coinsNumber() const { return _coins.get(); }
    ObjNumberMicaHandle* medalsNumber() const { return _medals.get(); }
    MultiFrameMicaHandle* balloon() const { return _balloon.get(); }
    glb::MicaHandle* cellBase(std::uint32_t k) const { return k < 4 ? _cellBases[k].get() : nullptr; }
    ObjNumberMicaHandle* cellNumber(std::uint32_t k) const { return k < 4 ? _cellNumbers[k].get() : nullptr; }
    SlotReelObj* reel() const { return _reel.get(); }
    std::int32_t mode() const { return _mode; }

private:
    void refreshParts();
    // Inverted on purpose of the picture: frame 0 is enabled, frame 1 disabled.
    float enabledFrame() const { return _exchangeEnabled != 0 ? 0.0f : 1.0f; }

    std::unique_ptr<MultiFrameMicaHandle> _window;
    std::unique_ptr<glb::MicaHandle> _parts[4];
    std::unique_ptr<ObjNumberMicaHandle> _coins, _medals;
    std::unique_ptr<MultiFrameMicaHandle> _balloon;
    // Declared after the window, parts and balloon, so destroyed before them.
    std::unique_ptr<MicaAnimeControl> _controls[4];
    std::unique_ptr<glb::MicaHandle> _cellBases[4];
    std::unique_ptr<ObjNumberMicaHandle> _cellNumbers[4];
    std::unique_ptr<glb::SpriteHandle> _maskWindow, _maskScreen;
    std::unique_ptr<SlotReelObj> _reel;
    std::uint8_t _exchangeEnabled = 0;
    // -1 means neither state.
    std::int32_t _mode = -1; // 0 open, 1 exchanged
    std::uint8_t _bonusOn = 0;
    std::uint32_t _medalsPer100 = 0;
    float _reelX = 0.0f, _reelY = 0.0f;
};

} // namespace app
