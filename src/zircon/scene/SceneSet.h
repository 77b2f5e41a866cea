// Scene-set lines hold scene sets, scene sets hold scene units; both made from plain records through the manager.
#pragma once

#include <string>
#include <vector>

#include "zircon/scene/SceneUnit.h"

namespace zircon::util {
// A two-level container tree: a line owns sets and a set owns units, each held by raw pointer and
// released in its owner's destructor. Plain records describe the content, and addChild turns one
// record into one child through the virtual createChild. Copying is deleted because two owners of
// the same pointers would destroy each child twice.
class Visitor;
}

namespace zircon::scene {

struct SceneSetRecord {
    std::vector<SceneUnit::InitParam> units;
    std::string name;
};

struct SceneSetLineRecord {
    std::vector<SceneSetRecord> sets;
    std::string name;
};

class SceneSet {
public:
    // Takes just the name from the record; the units listed there become children when addChild is
    // called for them.
    explicit SceneSet(const SceneSetRecord& record) : _name(record.name) {}
    SceneSet(const SceneSet&) = delete;
    SceneSet& operator=(const SceneSet&) = delete;
    // Destroys every child through destroyChild, in list order.
    virtual ~SceneSet();
    virtual SceneUnit* createChild(const SceneUnit::InitParam& record);
    virtual void destroyChild(SceneUnit* unit);

    SceneUnit* addChild(const SceneUnit::InitParam& record);
    std::int32_t accept(util::Visitor& visitor);
    const std::vector<SceneUnit*>& getChildren() const { return _children; }
    const std::string& getName() const { return _name; }

private:
    // Owned, in the order added, and may hold null where creation failed.
    std::vector<SceneUnit*> _children;
    std::string _name;
};

class SceneSetLine {
public:
    explicit SceneSetLine(const SceneSetLineRecord& record) : _name(record.name) {}
    SceneSetLine(const SceneSetLine&) = delete;
    SceneSetLine& operator=(const SceneSetLine&) = delete;
    virtual ~SceneSetLine();
    virtual SceneSet* createChild(const SceneSetRecord& record);
    virtual void destroyChild(SceneSet* set);

    SceneSet* addChild(const SceneSetRecord& record);
    std::int32_t accept(util::Visitor& visitor);
    const std::vector<SceneSet*>& getChildren() const { return _children; }
    const std::string& getName() const { return _name; }

private:
    std::vector<SceneSet*> _children;
    std::string _name;
};

} // namespace zircon::scene
