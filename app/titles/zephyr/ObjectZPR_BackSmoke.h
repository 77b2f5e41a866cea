// Smoke behind the reels (across the screen or rising from one reel), and additive smoke over one reel.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class MultiFrameMicaHandle;

// One smoke animation with one current track: a reel's smoke rises once, stands looping until
// its end is asked for and vanishes when the end has played; a whole-screen smoke plays once.
class ZephyrSmoke : public GameObject {
public:
    ~ZephyrSmoke() override;

    bool load() override;
    bool isReady() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // rise 1: the reel's rising track, then its standing loop; rise 0: its ending track. Reel 5 or more is ignored.
    void playReelSmoke(bool rise, std::uint32_t reel);
    void stopAllSmoke();

    bool isActive() const { return _active != 0; }
    std::uint32_t reel() const { return _reel; }
    bool isRising() const { return _rising != 0; }
    bool isEnding() const { return _ending != 0; }
    MultiFrameMicaHandle* smoke() const { return _smoke.get(); }

protected:
    // firstReelTrack: the rising track of reel 0; each reel has rising, standing and ending tracks.
    ZephyrSmoke(const char* scene, std::uint32_t firstReelTrack);
    void playOnce(std::uint32_t track);

    std::unique_ptr<MultiFrameMicaHandle> _smoke;
    const char* _scene;
    std::uint32_t _firstReelTrack;
    std::uint8_t _active = 0;
    std::uint32_t _reel = 0;
    std::uint8_t _rising = 0;
    std::uint8_t _ending = 0;
};

class ObjectZPR_BackSmoke final : public ZephyrSmoke {
    APP_GAME_CLASS(ObjectZPR_BackSmoke)
public:
    ObjectZPR_BackSmoke();
    // Kind 0..3 across the whole screen, once; kind 4 or more is ignored.
    void playScreenSmoke(std::uint32_t kind);
};

} // namespace app
