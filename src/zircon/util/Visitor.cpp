// The scene-composition visitors: building the tree from records, initialising and updating its units.
#include "zircon/util/Visitor.h"

#include <vector>

#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/cjasper/SceneModelModule.h"
#include "zircon/scene/SceneSet.h"
#include "zircon/scene/SceneUnit.h"
#include "zircon/util/RequestList.h"

namespace zircon::util {

namespace {

// Last to first, null entries skipped.
template <class T>
void acceptBackwards(const std::vector<T*>& children, Visitor& visitor)
{
    // A reverse iterator visits the last child first, so for three children the order is 2, 1, 0.
    // The value each accept returns is dropped, so a child with nothing to do does not stop the
    // walk.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (*child != nullptr)
            (*child)->accept(visitor);
}

} // namespace

// The parameter members carry what accept has no argument for: each level stores the next record,
// then calls accept on the object it has just made. Without a line record, or when the manager
// returns no line, the walk ends here with kNothing.
std::int32_t CreateVisitor::visitManager(Manager& manager)
{
    _manager = &manager;
    if (_lineParameter == nullptr)
        return kNothing;
    _createdLine = manager.addSceneSetLine(*_lineParameter);
    if (_createdLine == nullptr)
        return kNothing;
    for (auto set = _lineParameter->sets.rbegin(); set != _lineParameter->sets.rend(); ++set) {
        _setParameter = &*set;
        _createdLine->accept(*this);
    }
    // Cleared so that a later visit to a line returns kNothing instead of adding the last set
    // again from an old pointer.
    _setParameter = nullptr;
    return kDone;
}

std::int32_t CreateVisitor::visitSceneSetLine(scene::SceneSetLine& line)
{
    _line = &line;
    if (_setParameter == nullptr)
        return kNothing;
    scene::SceneSet* set = line.addChild(*_setParameter);
    // Overwritten for each set: with records A, B, C the sets are made C, B, A, and getCreatedSet
    // then gives the one for A.
    _createdSet = set;
    if (set == nullptr)
        return kNothing;
    const scene::SceneSetRecord* parameter = _setParameter;
    for (auto unit = parameter->units.rbegin(); unit != parameter->units.rend(); ++unit) {
        _unitParameter = &*unit;
        set->accept(*this);
    }
    _unitParameter = nullptr;
    return kDone;
}

std::int32_t CreateVisitor::visitSceneSet(scene::SceneSet& set)
{
    _set = &set;
    if (_unitParameter == nullptr)
        return kNothing;
    // The member is an untyped pointer, so the compiler cannot check this cast; whatever is stored
    // in it must point to an InitParam.
    const auto* parameter = static_cast<const scene::SceneUnit::InitParam*>(_unitParameter);
    scene::SceneUnit* unit = set.addChild(*parameter);
    _createdUnit = unit;
    if (unit == nullptr)
        return kNothing;
    for (auto source = parameter->subSceneSources.rbegin(); source != parameter->subSceneSources.rend(); ++source) {
        // The sources are pointers themselves. A null one makes visitSceneUnit return kNothing,
        // and the loop goes on with the next.
        _subSceneParameter = *source;
        unit->accept(*this);
    }
    _subSceneParameter = nullptr;
    return kDone;
}

std::int32_t CreateVisitor::visitSceneUnit(scene::SceneUnit& unit)
{
    _unit = &unit;
    if (_subSceneParameter == nullptr)
        return kNothing;
    _createdSubScene = unit.addSubScene(_subSceneParameter);
    return kDone;
}

std::int32_t InitializeVisitor::visitManager(Manager& manager)
{
    _manager = &manager;
    acceptBackwards(manager.getSceneSetLines(), *this);
    return kDone;
}

std::int32_t InitializeVisitor::visitSceneSetLine(scene::SceneSetLine& line)
{
    _line = &line;
    acceptBackwards(line.getChildren(), *this);
    return kDone;
}

std::int32_t InitializeVisitor::visitSceneSet(scene::SceneSet& set)
{
    _set = &set;
    acceptBackwards(set.getChildren(), *this);
    return kDone;
}

// The walk ends at the unit: its sub-scenes and scenes are not visited from here.
std::int32_t InitializeVisitor::visitSceneUnit(scene::SceneUnit& unit)
{
    _unit = &unit;
    unit.initialize();
    return kDone;
}

std::int32_t UpdateVisitor::visitManager(Manager& manager)
{
    acceptBackwards(manager.getSceneSetLines(), *this);
    return kDone;
}

std::int32_t UpdateVisitor::visitSceneSetLine(scene::SceneSetLine& line)
{
    acceptBackwards(line.getChildren(), *this);
    return kDone;
}

std::int32_t UpdateVisitor::visitSceneSet(scene::SceneSet& set)
{
    acceptBackwards(set.getChildren(), *this);
    return kDone;
}

std::int32_t UpdateVisitor::visitSceneUnit(scene::SceneUnit& unit)
{
    // A missing manager counts as no switch on.
    const Manager* manager = Manager::getInstance();
    if (manager != nullptr && manager->anyUpdateSwitchOn()) {
        unit.update();
    } else {
        // Without a switch on, the unit's entries update in mode 0.
        const std::uint8_t mode = unit.getMode();
        unit.setMode(0);
        unit.update();
        // The saved mode goes back before the sub-scenes and scenes are visited, so mode 0 holds
        // only during the unit's own update.
        unit.setMode(mode);
    }
    // These come after the unit's update, sub-scenes before scenes. This visitor keeps the base
    // visits for both, which only return kDone.
    acceptBackwards(unit.getSubScenes(), *this);
    acceptBackwards(unit.getScenes(), *this);
    return kDone;
}

std::int32_t UpdateVisitor::visitRequests(scene::SceneUnit& unit, RequestList& requests)
{
    requests.dispatch([&unit](const DrawRequest& request) {
        // Scenes are taken first to last here, unlike in the tree walks, and a null scene is
        // skipped.
        for (cjasper::BasicScene* scene : unit.getScenes())
            if (scene != nullptr)
                scene->getFrameworkModule().addSingleShape(request.shape, request.passArgument);
    });
    // Only the second counter is reset; the first keeps its value.
    _counters[1] = 0;
    return kDone;
}

} // namespace zircon::util
