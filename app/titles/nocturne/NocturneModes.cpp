// Nocturne's root mode with the title's scenes in their load order, and the test placeholder.
#include "nocturne/NocturneModes.h"

namespace app {

namespace {
constexpr const char* kRootScenes[] = {"SceneWarning",         "SceneNCT_Main",      "SceneNCT_UpMain",
                                       "SceneButtomFrame",     "SceneNCT_Advertise", "SceneNCT_UpAdvertise",
                                       "SceneErrorMessage",    "SceneBigWin",        nullptr};
} // namespace

ModeNCT_GameRoot::ModeNCT_GameRoot() : FamilyModeRoot(kRootScenes) {}

ModeNCT_Test::ModeNCT_Test() : SlotFlowMode(heldTitle(), 1, 4) {}

bool ModeNCT_Test::load()
{
    // As the logo mode loads: the title waits, its lamps off, the bet texts up.
    setOperationMode(true);
    lampsOff();
    betTexts();
    return true;
}

} // namespace app
