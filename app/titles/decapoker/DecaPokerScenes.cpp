// Deca poker's scenes as rows: screen, draw priority (the high layer over the table, the attract scenes over both), draw-list limits, objects.
#include "decapoker/DecaPokerScenes.h"

namespace app {

namespace {

// Names the objects of the five scenes and hands each scene's lists to SlotListedScene through a
// constant layout. A scene has two lists ended by null, the second holding the same names in
// reverse order, so an object added to one belongs at the mirrored place in the other. The
// constructors pass on their layout and do nothing else.
constexpr const char* kAdvertise[] = {"ObjectAdvertise", nullptr};
// With a single object the reversed list equals the first.
constexpr const char* kAdvertiseRelease[] = {"ObjectAdvertise", nullptr};
constexpr const char* kMain[] = {"ObjectDCP_Background", "ObjectDCP_Card",         "ObjectDCP_BetBox",
                                 "ObjectDCP_HitEffect",  "ObjectDCP_HitEffectBP",  "ObjectDCP_HitList",
                                 "ObjectDCP_HitListBP",  "ObjectDCP_StdDupBackground", "ObjectDCP_SelectSubGame",
                                 "ObjectHelpFrame",      "ObjectSettingFrame",     nullptr};
// Mirrors kMain from the setting frame back to the background.
constexpr const char* kMainRelease[] = {"ObjectSettingFrame",      "ObjectHelpFrame",     "ObjectDCP_SelectSubGame",
                                        "ObjectDCP_StdDupBackground", "ObjectDCP_HitListBP", "ObjectDCP_HitList",
                                        "ObjectDCP_HitEffectBP",   "ObjectDCP_HitEffect", "ObjectDCP_BetBox",
                                        "ObjectDCP_Card",          "ObjectDCP_Background", nullptr};
constexpr const char* kHigh[] = {"ObjectDCP_HighLayerCard",        "ObjectDCP_PlayerHandBetBox",
                                 "ObjectDCP_HighLayerHitEffect",   "ObjectDCP_HighLayerHitEffectBP",
                                 "ObjectDCP_HighLayerHitList",     "ObjectDCP_HighLayerHitListBP", nullptr};
constexpr const char* kHighRelease[] = {"ObjectDCP_HighLayerHitListBP",   "ObjectDCP_HighLayerHitList",
                                        "ObjectDCP_HighLayerHitEffectBP", "ObjectDCP_HighLayerHitEffect",
                                        "ObjectDCP_PlayerHandBetBox",     "ObjectDCP_HighLayerCard", nullptr};
constexpr const char* kUpAdvertise[] = {"ObjectDCP_Logo", "ObjectUpAdvertise", nullptr};
constexpr const char* kUpAdvertiseRelease[] = {"ObjectUpAdvertise", "ObjectDCP_Logo", nullptr};
constexpr const char* kUpMain[] = {"ObjectDCP_UpBackground", "ObjectDCP_UpBackgroundBP", nullptr};
constexpr const char* kUpMainRelease[] = {"ObjectDCP_UpBackgroundBP", "ObjectDCP_UpBackground", nullptr};

// The limits come first, then the screen, the draw priority and the two lists. On screen 0 the
// table has 60, the high layer 70 and the attract scene 95; a new scene between two of them needs
// a priority between theirs.
constexpr SlotSceneLayout kAdvertiseLayout{{10, 10, 0, 0}, 0, 95, kAdvertise, kAdvertiseRelease};
constexpr SlotSceneLayout kMainLayout{{400, 400, 0, 0}, 0, 60, kMain, kMainRelease};
constexpr SlotSceneLayout kHighLayout{{400, 400, 0, 0}, 0, 70, kHigh, kHighRelease};
// Screen 1 repeats the 60 and 95 of screen 0 and has no high layer.
constexpr SlotSceneLayout kUpAdvertiseLayout{{20, 20, 0, 0}, 1, 95, kUpAdvertise, kUpAdvertiseRelease};
constexpr SlotSceneLayout kUpMainLayout{{400, 400, 0, 0}, 1, 60, kUpMain, kUpMainRelease};

} // namespace

// The layouts and name lists have static storage, so they outlive the scenes built from them.
SceneDCP_Advertise::SceneDCP_Advertise() : SlotListedScene(kAdvertiseLayout) {}
SceneDCP_HighLayerMain::SceneDCP_HighLayerMain() : SlotListedScene(kHighLayout) {}
SceneDCP_Main::SceneDCP_Main() : SlotListedScene(kMainLayout) {}
SceneDCP_UpAdvertise::SceneDCP_UpAdvertise() : SlotListedScene(kUpAdvertiseLayout) {}
SceneDCP_UpMain::SceneDCP_UpMain() : SlotListedScene(kUpMainLayout) {}

} // namespace app
