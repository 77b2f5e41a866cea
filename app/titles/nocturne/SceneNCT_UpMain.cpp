// Nocturne's upper screen in play: the pay table.
#include "nocturne/SceneNCT_UpMain.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {
    "ObjectNCT_PayTable",
    nullptr};
constexpr const char* kReleaseOrder[] = {
    "ObjectNCT_PayTable",
    nullptr};
constexpr SlotSceneLayout kLayout{{400, 400, 0, 0}, 1, 60, kObjects, kReleaseOrder};
} // namespace

SceneNCT_UpMain::SceneNCT_UpMain() : SlotListedScene(kLayout) {}

} // namespace app
