// Zephyr's 2D animation sets, the loading of one scene of a set, and the small handle moves its objects share.
#include "zephyr/ZephyrArt.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"

namespace app {

namespace {
struct SetPlace {
    const char* folder; // under the title's design folder
    const char* files;  // the crop table and the model: <files>.mcr, <files>.tpo
    const char* scenes; // the scenes' folder under it
};
constexpr SetPlace kSets[] = {
    {"Zephyr_Slot_main/exp_data/", "Zephyr_Slot_main", "Root/"},
    {"Zephyr_Slot_sub/exp_data/", "Zephyr_Slot_sub", "Root/"},
    {"Zephyr_Slot_etc/exp_Dup/", "Zephyr_Slot_Dup", "Root_Dup/"},
    {"Zephyr_Slot_etc/exp_Adv/", "Zephyr_Slot_Adv", "Root_Adv/"},
};
} // namespace

void loadZephyrMica(glb::MicaHandle& handle, ZephyrSet set, const char* scene)
{
    const SetPlace& p = kSets[static_cast<std::uint32_t>(set)];
    const std::string root = std::string("./Data/design/JPN/ZPR/mica/") + p.folder;
    handle.load((root + p.scenes + scene + ".mcn").c_str(), (root + p.files + ".mcr").c_str(),
                (root + p.files + ".tpo").c_str(), false);
}

void showNumber(ObjNumberMicaHandle& h, bool on)
{
    h.setVisible(on);
    if (on)
        h.setValueImmediate(h.targetValue());
}

void showNumber(ObjScrollNumMicaHandle& h, bool on)
{
    h.setVisible(on);
    if (on)
        h.setValueImmediate(h.value());
}

void playLooping(MultiFrameMicaHandle& h, std::uint32_t track)
{
    h.setTrackLoop(track, true);
    h.setTrackFrame(track, 0.0f);
    h.playTrack(track);
}

} // namespace app
