// MosaicDePico's upper screen: the pay table, the logo and the advert.
#include "mosaicdepico/SceneMSC_UpMain.h"

namespace app {

namespace {
constexpr const char* kUpObjects[] = {"ObjectMSC_PayTable", "ObjectMSC_Logo", "ObjectUpAdvertise", nullptr};
constexpr const char* kUpRelease[] = {"ObjectUpAdvertise", "ObjectMSC_Logo", "ObjectMSC_PayTable", nullptr};
constexpr SlotSceneLayout kUp{{400, 400, 0, 0}, 1, 60, kUpObjects, kUpRelease};
} // namespace

SceneMSC_UpMain::SceneMSC_UpMain() : SlotListedScene(kUp) {}

} // namespace app
