// Zephyr's main-screen advertisement, drawn over the game.
#include "zephyr/SceneZPR_Advertise.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {"ObjectAdvertise", nullptr};
constexpr const char* kReleaseOrder[] = {"ObjectAdvertise", nullptr};
constexpr SlotSceneLayout kLayout{{10, 10, 0, 0}, 0, 95, kObjects, kReleaseOrder};
} // namespace

SceneZPR_Advertise::SceneZPR_Advertise() : SlotListedScene(kLayout) {}

} // namespace app
