// MosaicDePico's two screens: the grid with its frames, Pico and the double-up below; the pay table and logo above.
#include "mosaicdepico/SceneMSC_Main.h"

namespace app {

namespace {
// ORDER back to front: the backdrop first, the advert last.
constexpr const char* kMainObjects[] = {
    "ObjectMSC_Background", "ObjectMSC_FreeSpinFrame", "ObjectMSC_SlotSymbol", "ObjectMSC_ReelFrame",
    "ObjectMSC_DupTopFrame", "ObjectMSC_DupPayTable",  "ObjectMSC_PosePanel",  "ObjectMSC_Pico",
    "ObjectMSC_HitList",    "ObjectMSC_Message",       "ObjectHelpFrame",      "ObjectSettingFrame",
    "ObjectMSC_FrameParam", "ObjectAdvertise",         nullptr};
constexpr const char* kMainRelease[] = {
    "ObjectAdvertise",      "ObjectMSC_FrameParam",  "ObjectSettingFrame",    "ObjectHelpFrame",
    "ObjectMSC_Message",    "ObjectMSC_HitList",     "ObjectMSC_Pico",        "ObjectMSC_PosePanel",
    "ObjectMSC_DupPayTable", "ObjectMSC_DupTopFrame", "ObjectMSC_ReelFrame",  "ObjectMSC_SlotSymbol",
    "ObjectMSC_FreeSpinFrame", "ObjectMSC_Background", nullptr};
constexpr SlotSceneLayout kMain{{400, 400, 0, 0}, 0, 60, kMainObjects, kMainRelease};

constexpr const char* kUpObjects[] = {"ObjectMSC_PayTable", "ObjectMSC_Logo", "ObjectUpAdvertise", nullptr};
constexpr const char* kUpRelease[] = {"ObjectUpAdvertise", "ObjectMSC_Logo", "ObjectMSC_PayTable", nullptr};
constexpr SlotSceneLayout kUp{{400, 400, 0, 0}, 1, 60, kUpObjects, kUpRelease};
} // namespace

SceneMSC_Main::SceneMSC_Main() : SlotListedScene(kMain) {}
SceneMSC_UpMain::SceneMSC_UpMain() : SlotListedScene(kUp) {}

} // namespace app
