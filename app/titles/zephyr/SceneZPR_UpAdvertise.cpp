// Zephyr's upper-screen attract: the title logo and the advertisement.
#include "zephyr/SceneZPR_UpAdvertise.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {"ObjectZPR_Logo", "ObjectUpAdvertise", nullptr};
constexpr const char* kReleaseOrder[] = {"ObjectUpAdvertise", "ObjectZPR_Logo", nullptr};
constexpr SlotSceneLayout kLayout{{20, 20, 0, 0}, 1, 95, kObjects, kReleaseOrder};
} // namespace

SceneZPR_UpAdvertise::SceneZPR_UpAdvertise() : SlotListedScene(kLayout) {}

} // namespace app
