// Nocturne's 2D animation sets and the loading of one scene of a set.
#include "nocturne/NocturneArt.h"

#include <iterator>
#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

namespace {
// Turns a set and a scene name into the paths of the scene, model and crop files, and restarts or
// positions handles that already have their art. The strings follow the order of NocturneSet,
// whose value indexes them directly; some differ from the enumerator, such as "Nct_Title" for
// Title.
constexpr const char* kSets[] = {"Main",          "top_screen", "Bonus_in",  "Bonus_Intro", "Bonus_01",
                                 "Bonus_02",      "Bonus_03",   "Result_Screen", "double_up", "Nct_Title"};
// Only the counts are compared: two swapped names would still compile and load the wrong set.
static_assert(std::size(kSets) == std::size_t(NocturneSet::Count));
} // namespace

void loadNocturneMica(glb::MicaHandle& handle, NocturneSet set, const char* scene)
{
    const char* name = kSets[static_cast<std::uint32_t>(set)];
    const std::string root = std::string("./Data/design/JPN/NCT/mica/") + name + "/exp_data/";
    handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + name + ".mcr").c_str(),
                (root + name + ".tpo").c_str(), false);
}

void playBank(glb::MicaHandle& handle, std::int32_t bank, bool loop)
{
    handle.setAnime(bank);
    handle.setFrame(0.0f);
    handle.setLoop(loop);
    handle.play();
}

void playTrackFrom(MultiFrameMicaHandle& handle, std::uint32_t track, bool loop)
{
    handle.selectTrack(track);
    handle.setTrackFrame(track, 0.0f);
    handle.setTrackLoop(track, loop);
    handle.playTrack(track);
}

void placeOnPart(glb::MicaHandle& handle, const glb::MicaHandle& parent, std::int32_t part)
{
    if (const auto* tracks = dynamic_cast<const MultiFrameMicaHandle*>(&parent)) {
        attachToCast(handle, *tracks, part, false);
        return;
    }
    // The matrix is read at this call, so following a moving part takes a new call each frame.
    float m[12];
    parent.getCastMatrix(m, 0, part);
    handle.setMatrix(m);
}

} // namespace app
