// A three-reel bonus display: each reel is a track whose frame is the strip position.
#pragma once

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

class ObjBonusReelMicaHandle : public MultiFrameMicaHandle {
public:
    static constexpr std::uint32_t kReels = 3;
    enum ReelState : std::uint32_t { kStopped = 0, kSpinning = 1, kStopping = 2 };

    void update() override;
    // Strip length from track 1's frame count (300 when it gives none).
    void setupFromScene() override;

    void startReels();
    void stopReel(std::uint32_t r);
    void setReelStopTarget(std::uint32_t r, std::uint32_t p);
    void setReelPosition(std::uint32_t r, std::uint32_t p);
    void setReelStopSound(std::uint32_t r, std::int32_t id);
    bool isReelStopped(std::uint32_t r) const;
    void setHighlight(bool on);
    void playHighlight();
    bool isHighlightEnded() const;
    std::uint32_t getStripLength() const { return _stripLength; }
    float reelPosition(std::uint32_t r) const { return r < kReels ? _reels[r].position : 0.0f; }

private:
    struct Reel {
        std::uint32_t state = kStopped;
        std::uint32_t target = 0;
        float position = 0.0f;
        float speed = 2.0f;
        std::int32_t lastFrame = -1;
    };
    void playStopSound(std::uint32_t r) const;

    Reel _reels[kReels];
    std::uint32_t _stripLength = 300;
    std::int32_t _stopSounds[kReels] = {-1, -1, -1};
};

} // namespace app
