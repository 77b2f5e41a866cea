// Nocturne's attract scene on the main screen: the cabinet's advertisement.
#include "nocturne/SceneNCT_Advertise.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {
    "ObjectAdvertise",
    nullptr};
constexpr const char* kReleaseOrder[] = {
    "ObjectAdvertise",
    nullptr};
constexpr SlotSceneLayout kLayout{{10, 10, 0, 0}, 0, 95, kObjects, kReleaseOrder};
} // namespace

SceneNCT_Advertise::SceneNCT_Advertise() : SlotListedScene(kLayout) {}

} // namespace app
