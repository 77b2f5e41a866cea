// MosaicDePico's main screen: the grid with its frames, Pico, the pose panel and the double-up.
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

} // namespace

SceneMSC_Main::SceneMSC_Main() : SlotListedScene(kMain) {}

} // namespace app
