// The game handle layer's services for the program: resource loader, fonts, text parser, sprite shaders, voice pools.
#pragma once

#include <cstdint>
#include <memory>

#include "GameLib/ScreenContext.h" // kScreenCount

namespace glb {
class VoiceChannels;
class VoicePool;
} // namespace glb

namespace app {

class HandleLayer {
public:
    HandleLayer();
    ~HandleLayer();
    HandleLayer(const HandleLayer&) = delete;
    HandleLayer& operator=(const HandleLayer&) = delete;

    // Registers every service with the handle layer; missing font files leave
    // their slots without glyphs, as the text renderer reports them.
    void start();
    // One voice pool of one voice for each screen enabled[screen] names, its channel reserved
    // from channels (the sound driver's budget); stop releases them and gives the channels back.
    void startVoicePools(glb::VoiceChannels* channels, const bool (&enabled)[glb::kScreenCount]);
    // The screen's pool, null for a screen without one.
    glb::VoicePool* voicePool(std::uint32_t screen) const;
    // After the mode managers' update: the loader hands out what arrived.
    void afterModes();
    // The end of the frame: the fonts' per-frame work (glyph page uploads).
    void endOfFrame();
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

} // namespace app
