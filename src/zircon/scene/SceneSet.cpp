// Scene sets and lines: children made and destroyed through the manager's factories.
#include "zircon/scene/SceneSet.h"

#include "zircon/Manager.h"
#include "zircon/util/Visitor.h"

namespace zircon::scene {

// Scene sets and set lines own child lists, and both ask the Manager singleton to make and destroy
// the children. addChild calls the virtual createChild and stores the result; the destructor hands
// each stored child to destroyChild and then empties the list. Virtual calls made in a destructor
// stop at the class being destroyed, so a derived destroyChild is not reached from here. With no
// Manager, creation gives null and destruction does nothing.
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
    // A null from createChild is stored too, so positions match the order of the addChild calls
    // and users of the list must test each entry.
    _children.push_back(unit);
    return unit;
}

std::int32_t SceneSet::accept(util::Visitor& visitor) { return visitor.visitSceneSet(*this); }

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

std::int32_t SceneSetLine::accept(util::Visitor& visitor) { return visitor.visitSceneSetLine(*this); }

} // namespace zircon::scene
