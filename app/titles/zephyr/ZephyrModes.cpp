// Zephyr's root mode: the title's scenes in their load order.
#include "zephyr/ZephyrModes.h"

namespace app {

namespace {
constexpr const char* kRootScenes[] = {"SceneWarning",         "SceneZPR_Main",      "SceneZPR_UpMain",
                                       "SceneButtomFrame",     "SceneZPR_Advertise", "SceneZPR_UpAdvertise",
                                       "SceneErrorMessage",    "SceneBigWin",        nullptr};
} // namespace

ModeZPR_GameRoot::ModeZPR_GameRoot() : FamilyModeRoot(kRootScenes) {}

} // namespace app
