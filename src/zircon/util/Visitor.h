// Walks the scene-composition tree: the create, initialize and update visitors.
#pragma once

#include <cstdint>

namespace zircon {
class Manager;
}
namespace zircon::cjasper {
class BasicScene;
}
namespace zircon::scene {
class SceneSet;
class SceneSetLine;
class SceneUnit;
struct SceneSetLineRecord;
struct SceneSetRecord;
struct SubScene;
struct SubSceneSource;
} // namespace zircon::scene

namespace zircon::util {

class RequestList;

// Each visit returns 0 when done and -1 when there was nothing to do. Children are visited from the last to
// the first; null children are skipped.
class Visitor {
public:
    static constexpr std::int32_t kDone = 0;
    static constexpr std::int32_t kNothing = -1;

    Visitor() = default;
    Visitor(const Visitor&) = delete;
    Visitor& operator=(const Visitor&) = delete;
    virtual ~Visitor() = default;
    virtual std::int32_t visitManager(Manager& manager) = 0;
    virtual std::int32_t visitSceneSetLine(scene::SceneSetLine& line) = 0;
    virtual std::int32_t visitSceneSet(scene::SceneSet& set) = 0;
    virtual std::int32_t visitSceneUnit(scene::SceneUnit& unit) = 0;
    virtual std::int32_t visitSubScene(scene::SubScene&) { return kDone; }
    virtual std::int32_t visitScene(cjasper::BasicScene&) { return kDone; }
};

// Builds a line, its sets, units and sub-scenes from a parameter tree, each level from its last record to its
// first, so children stand in the reverse order of their records.
class CreateVisitor : public Visitor {
public:
    void setLineParameter(const scene::SceneSetLineRecord* parameter) { _lineParameter = parameter; }

    std::int32_t visitManager(Manager& manager) override;
    std::int32_t visitSceneSetLine(scene::SceneSetLine& line) override;
    std::int32_t visitSceneSet(scene::SceneSet& set) override;
    std::int32_t visitSceneUnit(scene::SceneUnit& unit) override;

    scene::SceneSetLine* getCreatedLine() const { return _createdLine; }
    scene::SceneSet* getCreatedSet() const { return _createdSet; }
    scene::SceneUnit* getCreatedUnit() const { return _createdUnit; }
    scene::SubScene* getCreatedSubScene() const { return _createdSubScene; }

private:
    const scene::SceneSetLineRecord* _lineParameter = nullptr;
    const scene::SceneSetRecord* _setParameter = nullptr;
    const void* _unitParameter = nullptr; // a SceneUnit::InitParam
    const scene::SubSceneSource* _subSceneParameter = nullptr;
    scene::SubScene* _createdSubScene = nullptr;
    scene::SceneUnit* _createdUnit = nullptr;
    scene::SceneSet* _createdSet = nullptr;
    scene::SceneSetLine* _createdLine = nullptr;
    Manager* _manager = nullptr;
    scene::SceneUnit* _unit = nullptr;
    scene::SceneSet* _set = nullptr;
    scene::SceneSetLine* _line = nullptr;
};

// Initialises every unit once the tree exists.
class InitializeVisitor : public Visitor {
public:
    std::int32_t visitManager(Manager& manager) override;
    std::int32_t visitSceneSetLine(scene::SceneSetLine& line) override;
    std::int32_t visitSceneSet(scene::SceneSet& set) override;
    std::int32_t visitSceneUnit(scene::SceneUnit& unit) override;

private:
    Manager* _manager = nullptr;
    scene::SceneSetLine* _line = nullptr;
    scene::SceneSet* _set = nullptr;
    scene::SceneUnit* _unit = nullptr;
};

// The per-frame update of every unit, its sub-scenes and its scenes.
class UpdateVisitor : public Visitor {
public:
    std::int32_t visitManager(Manager& manager) override;
    std::int32_t visitSceneSetLine(scene::SceneSetLine& line) override;
    std::int32_t visitSceneSet(scene::SceneSet& set) override;
    std::int32_t visitSceneUnit(scene::SceneUnit& unit) override;
    // Every pending request's shape goes to every scene of the unit; then the list and the second counter are
    // emptied.
    virtual std::int32_t visitRequests(scene::SceneUnit& unit, RequestList& requests);

    std::uint32_t getCounter(unsigned i) const { return i < 2 ? _counters[i] : 0; }

private:
    std::uint32_t _counters[2] = {0, 0};
};

} // namespace zircon::util
