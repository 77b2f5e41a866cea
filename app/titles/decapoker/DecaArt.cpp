// Deca poker's art folder: every set under "./Data/design/JPN/DCP/mica/", its scenes in "exp_data/Root/".
#include "decapoker/DecaArt.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "decapoker/DecaPokerRecords.h"
#include "decapoker/DecaPokerTitle.h"

namespace app {

void loadDecaMica(glb::MicaHandle& handle, const char* set, const char* scene)
{
    const std::string root = std::string("./Data/design/JPN/DCP/mica/") + set + "/exp_data/";
    handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + set + ".mcr").c_str(),
                (root + set + ".tpo").c_str(), false);
}

std::uint32_t decaBetPerHand()
{
    auto b = DecaPokerTitle::blocks();
    return b ? b->common.getBet() : 1;
}

} // namespace app
