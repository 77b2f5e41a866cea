// Regent's upper attract scene: the title logo over the pay table.
#include "regent/SceneRGN_UpLogo.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {"ObjectRGN_Logo", "ObjectUpAdvertise", nullptr};
constexpr const char* kReleaseOrder[] = {"ObjectUpAdvertise", "ObjectRGN_Logo", nullptr};
constexpr SlotSceneLayout kLayout{{20, 20, 0, 0}, 1, 95, kObjects, kReleaseOrder};
} // namespace

SceneRGN_UpLogo::SceneRGN_UpLogo() : SlotListedScene(kLayout) {}

} // namespace app
