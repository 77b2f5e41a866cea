// A three-reel bonus display: each reel is a track whose frame is the strip position.
#include "framework/screen/ObjBonusReelMicaHandle.h"

#include "media/GameSound.h"

namespace app {

namespace {
// Spins three reels by moving a position along a strip and showing it as a track frame. Reel r
// uses track r + 1, while this separate track plays the highlight as an ordinary animation. A
// requested stop is not immediate: update keeps the reel moving until it meets its target.
// setupFromScene sets the strip length that limits positions and targets and at which they wrap.
constexpr std::uint32_t kHighlightTrack = 4;
}

void ObjBonusReelMicaHandle::setupFromScene()
{
    const float frames = trackEndFrame(1);
    _stripLength = frames > 0.0f ? std::uint32_t(frames) : 300;
}

void ObjBonusReelMicaHandle::startReels()
{
    for (Reel& reel : _reels) {
        reel.state = kSpinning;
        // Half a frame per update holds each strip position for two updates, and a step below 1
        // cannot jump over a target.
        reel.speed = 0.5f;
    }
}

void ObjBonusReelMicaHandle::stopReel(std::uint32_t r)
{
    if (r < kReels)
        _reels[r].state = kStopping;
}

void ObjBonusReelMicaHandle::setReelStopTarget(std::uint32_t r, std::uint32_t p)
{
    if (r < kReels && p < _stripLength)
        _reels[r].target = p;
}

void ObjBonusReelMicaHandle::setReelPosition(std::uint32_t r, std::uint32_t p)
{
    if (r >= kReels || p >= _stripLength)
        return;
    // Noted before the state is overwritten: only a reel that was still spinning sounds its stop
    // here, and any other is placed silently.
    const bool wasSpinning = _reels[r].state == kSpinning;
    _reels[r].state = kStopped;
    _reels[r].position = float(p);
    if (wasSpinning)
        playStopSound(r);
}

void ObjBonusReelMicaHandle::setReelStopSound(std::uint32_t r, std::int32_t id)
{
    if (r < kReels)
        _stopSounds[r] = id;
}

// A reel number out of range counts as stopped, so a wait on it ends at once.
bool ObjBonusReelMicaHandle::isReelStopped(std::uint32_t r) const { return r >= kReels || _reels[r].state == kStopped; }

void ObjBonusReelMicaHandle::setHighlight(bool on) { setTrackFrame(kHighlightTrack, on ? 15.0f : 0.0f); }
void ObjBonusReelMicaHandle::playHighlight()
{
    selectTrack(kHighlightTrack);
    setTrackLoop(kHighlightTrack, false);
    playTrack(kHighlightTrack);
}
bool ObjBonusReelMicaHandle::isHighlightEnded() const { return isTrackEnded(kHighlightTrack); }

void ObjBonusReelMicaHandle::playStopSound(std::uint32_t r) const
{
    if (_stopSounds[r] >= 0)
        playSound(_stopSounds[r]);
}

void ObjBonusReelMicaHandle::update()
{
    const float length = float(_stripLength);
    for (std::uint32_t r = 0; r < kReels; ++r) {
        Reel& reel = _reels[r];
        if (reel.state == kSpinning || reel.state == kStopping) {
            reel.position += reel.speed;
            while (reel.position >= length)
                reel.position -= length;
            // The fraction is dropped for the match: with target 42, 41.5 gives 41 and rolls on,
            // while 42.0 stops.
            if (reel.state == kStopping && std::uint32_t(reel.position) == reel.target) {
                reel.state = kStopped;
                playStopSound(r);
            }
        }
        const auto frame = std::int32_t(reel.position);
        if (frame != reel.lastFrame) {
            reel.lastFrame = frame;
            setTrackFrame(r + 1, float(frame));
            applyTrack(r + 1);
        }
    }
    // The loop above covers the reel tracks only; a selected highlight reaches the player through
    // this call.
    applyCurrentTrack();
    MultiFrameMicaHandle::update();
}

} // namespace app
