// Built in steps: the operations do nothing yet.
#include "zephyr/ObjectZPR_DupTitle.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"

namespace app {

ObjectZPR_DupTitle::ObjectZPR_DupTitle() = default;
ObjectZPR_DupTitle::~ObjectZPR_DupTitle() = default;
bool ObjectZPR_DupTitle::load() { return true; }
bool ObjectZPR_DupTitle::isReady() { return true; }
void ObjectZPR_DupTitle::onStart() {}
void ObjectZPR_DupTitle::update() {}
void ObjectZPR_DupTitle::draw(glb::SceneHandle*) {}
bool ObjectZPR_DupTitle::release() { return true; }
void ObjectZPR_DupTitle::showDupTitle() {}
void ObjectZPR_DupTitle::hideDupTitle() {}

} // namespace app
