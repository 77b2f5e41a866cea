// Deca poker's five scenes: the lower table and its high layer, the upper pay table, the two attract scenes.
#pragma once

#include "framework/GameDTI.h"
#include "framework/slot/SlotListedScene.h"

namespace app {

// ORDER CLASSTABLE: each has its APP_GAME_TYPE row in DecaPokerClasses.cpp.
// clang-format off
class SceneDCP_Advertise final : public SlotListedScene { APP_GAME_CLASS(SceneDCP_Advertise) public: SceneDCP_Advertise(); };
class SceneDCP_HighLayerMain final : public SlotListedScene { APP_GAME_CLASS(SceneDCP_HighLayerMain) public: SceneDCP_HighLayerMain(); };
class SceneDCP_Main final : public SlotListedScene { APP_GAME_CLASS(SceneDCP_Main) public: SceneDCP_Main(); };
class SceneDCP_UpAdvertise final : public SlotListedScene { APP_GAME_CLASS(SceneDCP_UpAdvertise) public: SceneDCP_UpAdvertise(); };
class SceneDCP_UpMain final : public SlotListedScene { APP_GAME_CLASS(SceneDCP_UpMain) public: SceneDCP_UpMain(); };
// clang-format on

} // namespace app
