// Walks the scene tree: the create, initialize and update visitors are of this kind.
#pragma once

namespace zircon::scene {

class SceneSetLine;
class SceneSet;
class SceneUnit;

class SceneVisitor {
public:
    virtual ~SceneVisitor() = default;
    virtual void visitSceneSetLine(SceneSetLine& line) = 0;
    virtual void visitSceneSet(SceneSet& set) = 0;
    virtual void visitSceneUnit(SceneUnit& unit) = 0;
};

// Calls the unit's initialize, for every unit, lines and sets in list order.
class InitializeVisitor : public SceneVisitor {
public:
    void visitSceneSetLine(SceneSetLine& line) override;
    void visitSceneSet(SceneSet& set) override;
    void visitSceneUnit(SceneUnit& unit) override;
};

// Calls the unit's update, for every unit.
class UpdateVisitor : public SceneVisitor {
public:
    void visitSceneSetLine(SceneSetLine& line) override;
    void visitSceneSet(SceneSet& set) override;
    void visitSceneUnit(SceneUnit& unit) override;
};

} // namespace zircon::scene
