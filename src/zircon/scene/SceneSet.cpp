// Scene sets and lines: children made and destroyed through the manager's factories.
#include "zircon/scene/SceneSet.h"

#include "zircon/Manager.h"
#include "zircon/scene/SceneVisitor.h"

namespace zircon::scene {

SceneSet::~SceneSet()
{
    for (SceneUnit* unit : _children)
        if (unit != nullptr)
            destroyChild(unit);
    _children.clear();
}

SceneUnit* SceneSet::createChild(const SceneUnit::InitParam& record)
{
    Manager* manager = Manager::getInstance();
    return manager != nullptr ? manager->createSceneUnit(&record) : nullptr;
}

void SceneSet::destroyChild(SceneUnit* unit)
{
    if (Manager* manager = Manager::getInstance())
        manager->destroySceneUnit(unit);
}

SceneUnit* SceneSet::addChild(const SceneUnit::InitParam& record)
{
    SceneUnit* unit = createChild(record);
    _children.push_back(unit);
    return unit;
}

void SceneSet::accept(SceneVisitor& visitor) { visitor.visitSceneSet(*this); }

SceneSetLine::~SceneSetLine()
{
    for (SceneSet* set : _children)
        if (set != nullptr)
            destroyChild(set);
    _children.clear();
}

SceneSet* SceneSetLine::createChild(const SceneSetRecord& record)
{
    Manager* manager = Manager::getInstance();
    return manager != nullptr ? manager->createSceneSet(record) : nullptr;
}

void SceneSetLine::destroyChild(SceneSet* set)
{
    if (Manager* manager = Manager::getInstance())
        manager->destroySceneSet(set);
}

SceneSet* SceneSetLine::addChild(const SceneSetRecord& record)
{
    SceneSet* set = createChild(record);
    _children.push_back(set);
    return set;
}

void SceneSetLine::accept(SceneVisitor& visitor) { visitor.visitSceneSetLine(*this); }

void InitializeVisitor::visitSceneSetLine(SceneSetLine& line)
{
    for (SceneSet* set : line.getChildren())
        if (set != nullptr)
            set->accept(*this);
}

void InitializeVisitor::visitSceneSet(SceneSet& set)
{
    for (SceneUnit* unit : set.getChildren())
        if (unit != nullptr)
            unit->accept(*this);
}

void InitializeVisitor::visitSceneUnit(SceneUnit& unit) { unit.initialize(); }

void UpdateVisitor::visitSceneSetLine(SceneSetLine& line)
{
    for (SceneSet* set : line.getChildren())
        if (set != nullptr)
            set->accept(*this);
}

void UpdateVisitor::visitSceneSet(SceneSet& set)
{
    for (SceneUnit* unit : set.getChildren())
        if (unit != nullptr)
            unit->accept(*this);
}

void UpdateVisitor::visitSceneUnit(SceneUnit& unit) { unit.update(); }

} // namespace zircon::scene
