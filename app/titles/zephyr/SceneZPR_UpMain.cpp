// Zephyr's upper screen: the pay table and the big bonus odds.
#include "zephyr/SceneZPR_UpMain.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {"ObjectZPR_PayTable", "ObjectZPR_BigBonusOdds", nullptr};
constexpr const char* kReleaseOrder[] = {"ObjectZPR_BigBonusOdds", "ObjectZPR_PayTable", nullptr};
constexpr SlotSceneLayout kLayout{{400, 400, 0, 0}, 1, 60, kObjects, kReleaseOrder};
} // namespace

SceneZPR_UpMain::SceneZPR_UpMain() : SlotListedScene(kLayout) {}

} // namespace app
