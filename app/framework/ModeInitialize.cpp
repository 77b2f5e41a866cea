// Initialize mode: requests the selected title's loading mode until the change happens.
#include "framework/ModeInitialize.h"

#include <iterator>

#include "framework/GameModeManager.h"
#include "framework/ModeBackupLink.h"
#include "framework/Screen.h"

namespace app {

namespace {
constexpr const char* kLoadingModes[] = {"ModeZPR_Loading", "ModeNCT_Loading", "ModeMSC_Loading", "ModeRGN_Loading",
                                         "ModeDCP_Loading"};
}

const char* ModeInitialize::titleLoadingModeName(std::uint32_t title)
{
    return title < std::size(kLoadingModes) ? kLoadingModes[title] : kLoadingModes[0];
}

void ModeInitialize::update()
{
    GameModeManager* modes = modeManager();
    if (!modes)
        return;
    const ModeBackupLink* backup = modes->backup();
    // Repeated every update until the change happens.
    modes->requestMode(titleLoadingModeName(backup ? backup->selectedTitle() : 0));
}

} // namespace app
