// MosaicDePico's free-spin window: four counters riding on it and the plus-one effect of an added spin.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MicaAnimeControl.h"

namespace glb {
// Declares an object that owns a window scene, a plus-one scene and four counters, and exposes the
// window's current bank and visibility for queries. The four numbered setters feed one private
// setter, which writes the value into the counter at once.
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

class ObjectMSC_FreeSpinFrame final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_FreeSpinFrame)
public:
    static constexpr std::int32_t kCounters = 4; // spins, ANY part, line part, win

    ObjectMSC_FreeSpinFrame();
    ~ObjectMSC_FreeSpinFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showSpinWindow();
    void openSpinWindow();
    void closeSpinWindow();
    void playPlusOne();
    void resetPlusOne();
    void setNumber0(std::uint32_t v) { setNumber(0, v); }
    void setNumber1(std::uint32_t v) { setNumber(1, v); }
    void setNumber2(std::uint32_t v) { setNumber(2, v); }
    void setNumber3(std::uint32_t v) { setNumber(3, v); }

    bool isWindowVisible() const;
    std::uint32_t windowBank() const { return windowControl_.currentAnimation(); }
    // Gives null for k outside 0 to 3, and also for a valid k while no counters are loaded.
    const ObjNumberMicaHandle* counter(std::int32_t k) const { return k >= 0 && k < kCounters ? counters_[k].get() : nullptr; }

private:
    void setNumber(std::int32_t k, std::uint32_t v);

    std::unique_ptr<glb::MicaHandle> window_, plusOne_;
    // Declared after the handles they point to, so on destruction the controls go first and never
    // outlive them.
    MicaAnimeControl windowControl_, plusOneControl_;
    std::unique_ptr<ObjNumberMicaHandle> counters_[kCounters];
};

} // namespace app
