// MosaicDePico's 2D animation sets and the loading of one scene of a set.
#include "mosaicdepico/MscArt.h"

#include <iterator>
#include <string>

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
constexpr const char* kSets[] = {"main",     "double_up",         "free_spin", "pico_anime",
                                 "ue_gamen", "ANY_WIN_Indicator", "Msc_Title"};
static_assert(std::size(kSets) == std::size_t(MscSet::Count));
} // namespace

void loadMscMica(glb::MicaHandle& handle, MscSet set, const char* scene)
{
    const char* name = kSets[static_cast<std::uint32_t>(set)];
    const std::string root = std::string("./Data/design/JPN/MSC/mica/") + name + "/exp_data/";
    handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + name + ".mcr").c_str(),
                (root + name + ".tpo").c_str(), false);
}

} // namespace app
