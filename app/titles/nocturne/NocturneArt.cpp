// Nocturne's 2D animation sets and the loading of one scene of a set.
#include "nocturne/NocturneArt.h"

#include <iterator>
#include <string>

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
constexpr const char* kSets[] = {"Main",          "top_screen", "Bonus_in",  "Bonus_Intro", "Bonus_01",
                                 "Bonus_02",      "Bonus_03",   "Result_Screen", "double_up", "Nct_Title"};
static_assert(std::size(kSets) == std::size_t(NocturneSet::Count));
} // namespace

void loadNocturneMica(glb::MicaHandle& handle, NocturneSet set, const char* scene)
{
    const char* name = kSets[static_cast<std::uint32_t>(set)];
    const std::string root = std::string("./Data/design/JPN/NCT/mica/") + name + "/exp_data/";
    handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + name + ".mcr").c_str(),
                (root + name + ".tpo").c_str(), false);
}

} // namespace app
