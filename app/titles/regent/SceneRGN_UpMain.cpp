// Regent's upper screen: its background and the pay table.
#include "regent/SceneRGN_UpMain.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {"ObjectRGN_UpBackground", "ObjectRGN_PayTable", nullptr};
constexpr const char* kReleaseOrder[] = {"ObjectRGN_PayTable", "ObjectRGN_UpBackground", nullptr};
constexpr SlotSceneLayout kLayout{{400, 400, 0, 0}, 1, 60, kObjects, kReleaseOrder};
} // namespace

SceneRGN_UpMain::SceneRGN_UpMain() : SlotListedScene(kLayout) {}

} // namespace app
