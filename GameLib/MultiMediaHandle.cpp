// One playback voice of the voice pool; this system has no platform voice behind it, so every voice operation fails.
#include "GameLib/MultiMediaHandle.h"

#include <cmath>

namespace glb {

std::int32_t volumeToLevel(float volume)
{
    if (volume <= 0.0f)
        return -960;
    if (volume == 1.0f)
        return 0;
    // In single precision, as the level tables were made: 0.001 gives -600.
    std::int32_t level = std::int32_t(std::trunc(20.0f * std::log10(volume))) * 10;
    if (level > 0)
        level = 0;
    if (level < -960)
        level = -960;
    return level;
}

bool routesOf(std::uint32_t layout, bool twoChannel, VoiceRoutes& out)
{
    // Output channels per layout: the first for channel 0, the second for
    // channel 1 (or the second output of a one-channel voice).
    static const std::int32_t kOne[8][2] = {{0, 1}, {0, -1}, {1, -1}, {2, 3}, {2, -1}, {3, -1}, {4, -1}, {5, -1}};
    static const std::uint32_t kTwo[8][2] = {{0, 1}, {0, 0}, {1, 1}, {2, 3}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    out = VoiceRoutes{};
    if (layout >= 8)
        return false;
    if (twoChannel) {
        out.count = 2;
        out.input[0] = 0;
        out.output[0] = kTwo[layout][0];
        out.input[1] = 1;
        out.output[1] = kTwo[layout][1];
    } else {
        out.count = kOne[layout][1] < 0 ? 1 : 2;
        out.output[0] = std::uint32_t(kOne[layout][0]);
        if (out.count == 2)
            out.output[1] = std::uint32_t(kOne[layout][1]);
    }
    return true;
}

void routeChannels(MultiMediaHandle* voice, std::uint32_t layout, bool twoChannel)
{
    VoiceRoutes routes;
    if (voice == nullptr || !routesOf(layout, twoChannel, routes))
        return;
    for (std::uint32_t i = 0; i < routes.count; ++i)
        voice->setRoute(routes.input[i], routes.output[i], 0);
}

bool MultiMediaHandle::create(const char*, std::uint32_t) { return false; }
bool MultiMediaHandle::start() { return false; }

} // namespace glb
