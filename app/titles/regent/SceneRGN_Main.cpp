// Regent's lower table: background, characters, cards, play information, ranking and messages, with the cabinet's frames on top.
#include "regent/SceneRGN_Main.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {"ObjectRGN_Background", "ObjectRGN_CharaFrame", "ObjectRGN_CpuCard", "ObjectRGN_Card", "ObjectRGN_PlayInfo", "ObjectRGN_Ranking", "ObjectRGN_PlayMessage", "ObjectHelpFrame", "ObjectSettingFrame", "ObjectAdvertise", nullptr};
constexpr const char* kReleaseOrder[] = {"ObjectAdvertise", "ObjectSettingFrame", "ObjectHelpFrame", "ObjectRGN_PlayMessage", "ObjectRGN_Ranking", "ObjectRGN_PlayInfo", "ObjectRGN_Card", "ObjectRGN_CpuCard", "ObjectRGN_CharaFrame", "ObjectRGN_Background", nullptr};
constexpr SlotSceneLayout kLayout{{400, 400, 0, 0}, 0, 60, kObjects, kReleaseOrder};
} // namespace

SceneRGN_Main::SceneRGN_Main() : SlotListedScene(kLayout) {}

} // namespace app
