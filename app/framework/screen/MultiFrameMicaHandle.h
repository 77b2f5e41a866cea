// A 2D animation handle that plays every track (animation bank) of its scene on its own clock.
#pragma once

#include <cstdint>
#include <memory>

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"

namespace glb {
class AnimeTrackTable;
}

namespace app {

class MultiFrameMicaHandle : public glb::MicaHandle {
public:
    MultiFrameMicaHandle();
    ~MultiFrameMicaHandle() override;

    // Advances every playing track, then the player.
    void update() override;
    // Builds the track table once the scene is in (the handle's onLoaded).
    void onCreated() override;
    // The owner's set-up once the scene is ready, before the first use.
    virtual void setupFromScene() {}

    std::uint32_t trackCount() const;
    std::uint32_t currentTrack() const { return _current; }
    void selectTrack(std::uint32_t i) { _current = i; }
    void setTrackFrame(std::uint32_t i, float frame);
    void setTrackLoop(std::uint32_t i, bool loop);
    void playTrack(std::uint32_t i);
    void stopTrack(std::uint32_t i);
    bool isTrackEnded(std::uint32_t i) const;
    bool isTrackPlaying(std::uint32_t i) const;
    float trackFrame(std::uint32_t i) const;
    float trackEndFrame(std::uint32_t i) const;

    void setCurrentTrackFrame(float frame) { setTrackFrame(_current, frame); }
    void setCurrentTrackLoop(bool loop) { setTrackLoop(_current, loop); }
    void playCurrentTrack() { playTrack(_current); }
    void stopCurrentTrack() { stopTrack(_current); }
    bool isCurrentTrackEnded() const { return isTrackEnded(_current); }
    float currentTrackFrame() const { return trackFrame(_current); }
    float getCurrentTrackEndFrame() const { return trackEndFrame(_current); }

    // A changed track reaches the player only while the handle is visible;
    // a hidden one keeps its change for when it is shown.
    void applyTrack(std::uint32_t i);
    void applyCurrentTrack() { applyTrack(_current); }
    void applyAllTracks();

    // A cast's 3x4 placement (rows x, y, z, translation) at a track's own frame;
    // the identity while the scene is not in.
    void getPartTransformAtCurrentTrack(float out[12], std::int32_t family, std::int32_t cast) const;
    void getPartTransformAtTrack(float out[12], std::uint32_t track, std::int32_t family, std::int32_t cast) const;
    void getPartColorAtCurrentTrack(ore::Color32& out, std::int32_t family, std::int32_t cast) const;

private:
    std::unique_ptr<glb::AnimeTrackTable> _tracks;
    std::uint32_t _current = 0;
};

// Places a handle on a locator: the matrix and, when asked, the colour of a cast of another handle.
void attachToCast(glb::MicaHandle& handle, const MultiFrameMicaHandle& parent, std::int32_t cast, bool withColour);

} // namespace app
