// Built in steps: the operations do nothing yet.
#include "zephyr/ObjectZPR_BigBonusOdds.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"

namespace app {

ObjectZPR_BigBonusOdds::ObjectZPR_BigBonusOdds() = default;
ObjectZPR_BigBonusOdds::~ObjectZPR_BigBonusOdds() = default;
bool ObjectZPR_BigBonusOdds::load() { return true; }
bool ObjectZPR_BigBonusOdds::isReady() { return true; }
void ObjectZPR_BigBonusOdds::onStart() {}
void ObjectZPR_BigBonusOdds::update() {}
void ObjectZPR_BigBonusOdds::draw(glb::SceneHandle*) {}
bool ObjectZPR_BigBonusOdds::release() { return true; }
void ObjectZPR_BigBonusOdds::selectBonus(std::uint32_t) {}
void ObjectZPR_BigBonusOdds::showBigOdds(bool) {}
void ObjectZPR_BigBonusOdds::hideAllBigOdds(bool) {}
void ObjectZPR_BigBonusOdds::setOddsValue(std::uint32_t, std::uint32_t) {}
void ObjectZPR_BigBonusOdds::setProgressiveValue(std::uint32_t) {}
void ObjectZPR_BigBonusOdds::setProgressiveQualified(bool) {}
void ObjectZPR_BigBonusOdds::highlightOddsRow(std::uint32_t) {}
void ObjectZPR_BigBonusOdds::startMiniReels() {}
void ObjectZPR_BigBonusOdds::stopMiniReels(std::uint32_t) {}
void ObjectZPR_BigBonusOdds::setMiniReelResult(std::uint32_t) {}
void ObjectZPR_BigBonusOdds::playMiniHighlight() {}
void ObjectZPR_BigBonusOdds::setMiniHighlight(bool) {}
bool ObjectZPR_BigBonusOdds::isMiniHighlightEnded() const { return true; }
bool ObjectZPR_BigBonusOdds::isMoveEnded() const { return true; }

} // namespace app
