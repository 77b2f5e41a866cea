// Finds slides that never reach their last key: a track played once stops on frame end - 1.
#include "RestCheck.h"

namespace micaset {

namespace {

// A bank of end 0 plays 300 frames.
constexpr std::int32_t kDefaultEnd = 300;

bool isPosition(const std::string& track) { return track == "trans_x" || track == "trans_y"; }

std::string number(double v)
{
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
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
                    if (track.loop || !isPosition(track.name) || track.keys.size() < 2)
                        continue;
                    const KeyText& end = track.keys.back();
                    const KeyText& before = track.keys[track.keys.size() - 2];
                    // Between the two keys every frame played moves toward the last value, so the
                    // frame end - 1 shows it only if the two are equal.
                    if (end.frame <= last || end.value == before.value)
                        continue;
                    found.push_back("scene \"" + scene.name + "\" bank " + std::to_string(b) + ": cast " +
                                    std::to_string(motion.id) + "'s " + track.name + " is keyed to " +
                                    number(end.value) + " on frame " + std::to_string(end.frame) +
                                    ", past the last frame the bank plays (" + std::to_string(last) + ")");
                }
            }
        }
    }
    return found;
}

} // namespace micaset
