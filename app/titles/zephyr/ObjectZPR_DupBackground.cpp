// Built in steps: the operations do nothing yet.
#include "zephyr/ObjectZPR_DupBackground.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"

namespace app {

ObjectZPR_DupBackground::ObjectZPR_DupBackground() = default;
ObjectZPR_DupBackground::~ObjectZPR_DupBackground() = default;
bool ObjectZPR_DupBackground::load() { return true; }
bool ObjectZPR_DupBackground::isReady() { return true; }
void ObjectZPR_DupBackground::onStart() {}
void ObjectZPR_DupBackground::update() {}
void ObjectZPR_DupBackground::draw(glb::SceneHandle*) {}
bool ObjectZPR_DupBackground::release() { return true; }
void ObjectZPR_DupBackground::slideDupBackground(bool) {}
void ObjectZPR_DupBackground::setDupBackgroundShown(bool) {}
void ObjectZPR_DupBackground::playDupFlash() {}
void ObjectZPR_DupBackground::playDupStanding() {}
void ObjectZPR_DupBackground::stopDupStanding() {}
void ObjectZPR_DupBackground::playDupResult(std::uint32_t) {}
void ObjectZPR_DupBackground::showMeterWin(std::uint32_t) {}
void ObjectZPR_DupBackground::stopMeterWin() {}
void ObjectZPR_DupBackground::setMeterValue(std::uint32_t, std::uint32_t) {}
void ObjectZPR_DupBackground::playDealer(std::uint32_t) {}
void ObjectZPR_DupBackground::showDealerLoop(std::uint32_t) {}
void ObjectZPR_DupBackground::resetDealer() {}

} // namespace app
