// Zephyr's main screen: backdrop, reels, lines, bonus odds, effects, double-up and the frames over them.
#include "zephyr/SceneZPR_Main.h"

namespace app {

namespace {
// ORDER back to front: the backdrop first, the debug overlay last.
constexpr const char* kObjects[] = {
    "ObjectZPR_Background", "ObjectZPR_BackSmoke",     "ObjectZPR_SlotSymbol",  "ObjectZPR_ReelFrame",
    "ObjectZPR_PayLine",    "ObjectZPR_BonusOdds",     "ObjectZPR_HitSmoke",    "ObjectZPR_DupBackground",
    "ObjectZPR_DupPayTable", "ObjectZPR_DupTitle",     "ObjectHelpFrame",       "ObjectSettingFrame",
    "ObjectZPR_FrameParam", nullptr};
constexpr const char* kReleaseOrder[] = {
    "ObjectZPR_FrameParam", "ObjectSettingFrame", "ObjectHelpFrame",     "ObjectZPR_DupPayTable",
    "ObjectZPR_DupBackground", "ObjectZPR_DupTitle", "ObjectZPR_HitSmoke", "ObjectZPR_BonusOdds",
    "ObjectZPR_PayLine",    "ObjectZPR_ReelFrame", "ObjectZPR_SlotSymbol", "ObjectZPR_BackSmoke",
    "ObjectZPR_Background", nullptr};
constexpr SlotSceneLayout kLayout{{400, 400, 0, 0}, 0, 60, kObjects, kReleaseOrder};
} // namespace

SceneZPR_Main::SceneZPR_Main() : SlotListedScene(kLayout) {}

} // namespace app
