// Pico, MosaicDePico's dancing character, with its speech balloon and two symbol announcement layers; it
// paces the maracas cue while it shakes them.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class MultiFrameMicaHandle;

// The character and the balloon each have one current and one queued track. The public calls set
// these, and update() makes the switch and applies the result. Call them after load() has finished
// and onStart() has run.
class ObjectMSC_Pico final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_Pico)
public:
    ObjectMSC_Pico();
    ~ObjectMSC_Pico() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void playIdle();
    void playMaracas(bool fast);
    void strikePose();
    void strikePoseSilently();
    void releasePose();
    void releasePoseAndHold();
    void playReaction();
    void playFreeSpinReaction();
    void playDoubleUp();
    void resumeDoubleUp();
    void leaveDoubleUp();
    void showBalloon(std::uint32_t kind);
    void closeBalloonOfKind(std::uint32_t kind);
    void closeBalloon();
    void announceSymbol(std::int32_t n);

    std::uint32_t characterTrack() const { return character_.current; }
    // This is -1 until the first balloon. After closeBalloon() hides it the last track is still
    // reported, so ask isBalloonVisible() whether it is up.
    std::int32_t balloonTrack() const { return balloon_.current; }
    bool isBalloonVisible() const;
    std::uint32_t layerTrack(std::int32_t k) const { return k == 0 ? layerA_ : layerB_; }

private:
    // current is -1 while no track has been started, which tells start() that there is nothing to
    // stop. next and nextLoop have a meaning only while pending is true.
    struct Tracked {
        std::unique_ptr<MultiFrameMicaHandle> anim;
        std::int32_t current = -1;
        bool pending = false, nextLoop = false;
        std::int32_t next = 0;
    };
    static void start(Tracked& t, std::int32_t track, bool loop);
    static void queue(Tracked& t, std::int32_t track, bool loop);
    static void runQueue(Tracked& t);
    void once(std::int32_t first, std::int32_t then);
    static void playLayer(MultiFrameMicaHandle& layer, std::uint32_t& current, std::uint32_t track);

    Tracked character_, balloon_;
    std::unique_ptr<MultiFrameMicaHandle> layers_[2];
    std::uint32_t layerA_ = 0, layerB_ = 0;
    // Updates counted since the last maracas cue.
    std::uint32_t maracasFrames_ = 0;
};

} // namespace app
