// Built in steps: the operations do nothing yet.
#include "zephyr/ObjectZPR_BonusOdds.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"

namespace app {

ObjectZPR_BonusOdds::ObjectZPR_BonusOdds() = default;
ObjectZPR_BonusOdds::~ObjectZPR_BonusOdds() = default;
bool ObjectZPR_BonusOdds::load() { return true; }
bool ObjectZPR_BonusOdds::isReady() { return true; }
void ObjectZPR_BonusOdds::onStart() {}
void ObjectZPR_BonusOdds::update() {}
void ObjectZPR_BonusOdds::draw(glb::SceneHandle*) {}
bool ObjectZPR_BonusOdds::release() { return true; }
void ObjectZPR_BonusOdds::setBonusCell(std::uint32_t) {}
void ObjectZPR_BonusOdds::setOddsValue(std::uint32_t, std::uint32_t) {}
void ObjectZPR_BonusOdds::setProgressiveValue(std::uint32_t) {}
void ObjectZPR_BonusOdds::setProgressiveQualified(bool) {}
void ObjectZPR_BonusOdds::setBonusReelVisible(std::uint32_t, bool) {}
void ObjectZPR_BonusOdds::setBonusWinMeterVisible(std::uint32_t, bool) {}
void ObjectZPR_BonusOdds::setBonusWinValue(std::uint32_t, std::uint32_t) {}
void ObjectZPR_BonusOdds::showOdds(bool) {}
void ObjectZPR_BonusOdds::hideAllOdds(bool) {}
void ObjectZPR_BonusOdds::highlightOddsRow(std::uint32_t) {}
void ObjectZPR_BonusOdds::startMiniReels() {}
void ObjectZPR_BonusOdds::stopMiniReels(const SlotLogic&, std::uint32_t) {}
void ObjectZPR_BonusOdds::setMiniReelStopSounds(std::int32_t, std::int32_t, std::int32_t) {}
void ObjectZPR_BonusOdds::setMiniReelResult(std::uint32_t) {}
void ObjectZPR_BonusOdds::playMiniHighlight() {}
void ObjectZPR_BonusOdds::setMiniHighlight(bool) {}
bool ObjectZPR_BonusOdds::areMiniReelsStopped() const { return true; }
bool ObjectZPR_BonusOdds::isMiniHighlightEnded() const { return true; }
bool ObjectZPR_BonusOdds::isPanelEnded() const { return true; }
std::uint32_t zephyrOddsRowCount(std::uint32_t) { return 0; }
std::uint32_t miniReelPosition(std::uint32_t, std::uint32_t) { return 0; }

} // namespace app
