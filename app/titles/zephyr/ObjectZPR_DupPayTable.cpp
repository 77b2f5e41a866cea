// Built in steps: the operations do nothing yet.
#include "zephyr/ObjectZPR_DupPayTable.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjBonusReelMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjScrollNumMicaHandle.h"

namespace app {

ObjectZPR_DupPayTable::ObjectZPR_DupPayTable() = default;
ObjectZPR_DupPayTable::~ObjectZPR_DupPayTable() = default;
bool ObjectZPR_DupPayTable::load() { return true; }
bool ObjectZPR_DupPayTable::isReady() { return true; }
void ObjectZPR_DupPayTable::onStart() {}
void ObjectZPR_DupPayTable::update() {}
void ObjectZPR_DupPayTable::draw(glb::SceneHandle*) {}
bool ObjectZPR_DupPayTable::release() { return true; }
void ObjectZPR_DupPayTable::slideDupPayTable(bool) {}
void ObjectZPR_DupPayTable::setDupPayTableShown(bool) {}
void ObjectZPR_DupPayTable::highlightDupPayRow(std::uint32_t) {}
void ObjectZPR_DupPayTable::clearDupPayHighlights() {}
void ObjectZPR_DupPayTable::setDupPayValue(std::uint32_t, std::uint32_t) {}

} // namespace app
