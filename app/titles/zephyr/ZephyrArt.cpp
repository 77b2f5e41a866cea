// Where Zephyr's 2D animation sets live, and the loading of one scene of a set.
#include "zephyr/ZephyrArt.h"

#include <string>

#include "GameLib/MicaHandle.h"

namespace app {

void loadZephyrMica(glb::MicaHandle& handle, const char* set, const char* scene)
{
    const std::string root = std::string("./Data/design/JPN/ZPR/mica/") + set + "/exp_data/";
    handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + set + ".mcr").c_str(),
                (root + set + ".tpo").c_str(), false);
}

} // namespace app
