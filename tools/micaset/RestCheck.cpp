// Finds tracks that never reach their last key: a bank played once stops on frame end - 1.
#include "RestCheck.h"

#include <cstdio>

namespace micaset {

namespace {

// A bank of end 0 plays 300 frames.
constexpr std::int32_t kDefaultEnd = 300;

bool isColour(const std::string& track) { return track == "material" || track.rfind("vertex", 0) == 0; }

bool sameValue(const std::string& track, const KeyText& a, const KeyText& b)
{
    return isColour(track) ? a.color == b.color : a.value == b.value;
}

std::string number(double v)
{
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

std::string valueText(const std::string& track, const KeyText& key)
{
    if (!isColour(track))
        return number(key.value);
    char text[9];
    std::snprintf(text, sizeof text, "%08X", unsigned(key.color));
    return text;
}

} // namespace

std::vector<std::string> findShortRests(const SetText& set)
{
    std::vector<std::string> found;
    for (const SceneText& scene : set.scenes) {
        for (std::size_t b = 0; b < scene.banks.size(); ++b) {
            const BankText& bank = scene.banks[b];
            const std::int32_t last = (bank.endFrame > 0 ? bank.endFrame : kDefaultEnd) - 1;
            for (const MotionText& motion : bank.motions) {
                for (const TrackText& track : motion.tracks) {
                    // A looping track wraps back to its first key; a single key holds on every frame.
                    if (track.loop || track.keys.size() < 2 || track.keys.back().frame <= last)
                        continue;
                    // The frame end - 1 lies in the segment of the last key at or before it (before the
                    // first key it shows the first). It shows the last key's value only when every key
                    // from there on holds that value: otherwise it is still on its way, or held short.
                    std::size_t from = 0;
                    while (from + 1 < track.keys.size() && track.keys[from + 1].frame <= last)
                        ++from;
                    const KeyText& end = track.keys.back();
                    bool reaches = true;
                    for (std::size_t k = from; k + 1 < track.keys.size(); ++k)
                        reaches = reaches && sameValue(track.name, track.keys[k], end);
                    if (reaches)
                        continue;
                    found.push_back("scene \"" + scene.name + "\" bank " + std::to_string(b) + ": cast " +
                                    std::to_string(motion.id) + "'s " + track.name + " is keyed to " +
                                    valueText(track.name, end) + " on frame " + std::to_string(end.frame) +
                                    ", past the last frame the bank plays (" + std::to_string(last) + ")");
                }
            }
        }
    }
    return found;
}

} // namespace micaset
