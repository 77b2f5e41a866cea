// One playback voice of the voice pool; this system has no platform voice behind it, so every voice operation fails.
#pragma once

#include <cstdint>

namespace glb {

// Volume 0 .. 1 as a level in tenths of a decibel, -960 .. 0.
std::int32_t volumeToLevel(float volume);

// The output routes a speaker layout sets: (input, output) pairs.
struct VoiceRoutes {
    std::uint32_t count = 0;
    std::uint32_t input[2] = {0, 0};
    std::uint32_t output[2] = {0, 0};
};
// False (no routes) for layouts 8 and above.
bool routesOf(std::uint32_t layout, bool twoChannel, VoiceRoutes& out);

class MultiMediaHandle {
public:
    MultiMediaHandle() = default;
    virtual ~MultiMediaHandle() = default;
    MultiMediaHandle(const MultiMediaHandle&) = delete;
    MultiMediaHandle& operator=(const MultiMediaHandle&) = delete;

    // The platform voice operations. No platform voice exists here: create
    // and start fail, queries answer false, so the pool never reports a voice
    // as playing.
    virtual bool create(const char* file, std::uint32_t argument);
    virtual void reset() {}
    virtual void setLevel(std::int32_t) {}
    virtual void setMode(std::uint8_t) {}
    virtual void setRoute(std::uint32_t, std::uint32_t, std::uint32_t) {}
    virtual bool start();
    virtual void stop() {}
    virtual void pause(bool) {}
    virtual bool isPlaying() const { return false; }
    virtual bool query(std::uint32_t) const { return false; }

    std::uint32_t getPlatformVoice() const { return _voice; }

private:
    std::uint32_t _voice = 0;
};

// Sets the routes of a layout on the voice; nothing for a null voice or a layout of 8 and above.
void routeChannels(MultiMediaHandle* voice, std::uint32_t layout, bool twoChannel);

} // namespace glb
