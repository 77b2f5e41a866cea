// Nocturne's attract scene on the upper screen: the title animation and the cabinet's advertisement.
#include "nocturne/SceneNCT_UpAdvertise.h"

namespace app {

namespace {
constexpr const char* kObjects[] = {
    "ObjectNCT_UpAdvertise",
    "ObjectUpAdvertise",
    nullptr};
constexpr const char* kReleaseOrder[] = {
    "ObjectUpAdvertise",
    "ObjectNCT_UpAdvertise",
    nullptr};
constexpr SlotSceneLayout kLayout{{20, 20, 0, 0}, 1, 95, kObjects, kReleaseOrder};
} // namespace

SceneNCT_UpAdvertise::SceneNCT_UpAdvertise() : SlotListedScene(kLayout) {}

} // namespace app
