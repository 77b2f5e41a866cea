// MosaicDePico's root mode: the title's scenes in their load order.
#include "mosaicdepico/MosaicDePicoModes.h"

namespace app {

namespace {
constexpr const char* kRootScenes[] = {"SceneWarning",      "SceneMSC_Main", "SceneButtomFrame", "SceneMSC_UpMain",
                                       "SceneErrorMessage", "SceneBigWin",   nullptr};
} // namespace

ModeMSC_GameRoot::ModeMSC_GameRoot() : FamilyModeRoot(kRootScenes) {}

} // namespace app
