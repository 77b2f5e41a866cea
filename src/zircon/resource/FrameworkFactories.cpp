// Each node kind of the scene tree has one factory that builds it from its record and deletes it.
#include "zircon/resource/FrameworkFactories.h"

#include "zircon/cjasper/SceneFactory.h"
#include "zircon/resource/FactoryInterface.h"
#include "zircon/resource/FactoryManager.h"
#include "zircon/scene/SceneSet.h"
#include "zircon/util/DebugManipulator.h"
#include "zircon/util/PostEffectManipulator.h"
#include "zircon/util/SceneUnitManipulator.h"

namespace zircon::resource {

namespace {

// Builds scene nodes and manipulators behind the untyped FactoryInterface. Each factory casts the
// void record to the type its kind expects, falls back to defaults when there is none, and returns
// the new object as void. Since the type is lost on the way, an object must go back to the destroy
// of a factory of the same kind, which casts to the type it left as. The small final classes bind
// the templates to a kind and a name, and registerFrameworkFactories hands one of each to the
// registry.
template <typename Object, typename Record>
class NodeFactory : public FactoryInterface {
public:
    // Only the pointer is kept, so the name must outlive the factory; the shared name constants
    // do.
    explicit NodeFactory(const char* name) : _name(name) {}
    void* create(const char*, const void* record) override
    {
        // Value-initialised, so record members without an initialiser of their own start at zero.
        const Record defaults{};
        return new Object(record != nullptr ? *static_cast<const Record*>(record) : defaults);
    }
    const char* getName() const override { return _name; }
    void destroy(void* object) override { delete static_cast<Object*>(object); }

private:
    const char* _name;
};

// Written out by hand because the sub-scene is default-constructed and then given its source,
// instead of being constructed from a record. Without a record the source keeps its default.
class SubSceneFactory : public FactoryInterface {
public:
    void* create(const char*, const void* record) override
    {
        auto* subScene = new scene::SubScene;
        if (record != nullptr)
            subScene->source = static_cast<const scene::SubSceneSource*>(record)->value;
        return subScene;
    }
    const char* getName() const override { return kFactorySubScene; }
    void destroy(void* object) override { delete static_cast<scene::SubScene*>(object); }
};

// Differs from NodeFactory in the pointer it hands out: a ManipulatorInterface, whatever the
// concrete class. All kinds share the scene unit's InitParam as their record.
template <typename Manipulator>
class ManipulatorFactory : public FactoryInterface {
public:
    explicit ManipulatorFactory(const char* name) : _name(name) {}
    void* create(const char*, const void* record) override
    {
        const scene::SceneUnit::InitParam defaults;
        auto* manipulator =
            new Manipulator(record != nullptr ? *static_cast<const scene::SceneUnit::InitParam*>(record) : defaults);
        // The factory name doubles as the object's kind, so users of the interface can tell the
        // manipulators apart.
        manipulator->setKind(_name);
        // The conversion must happen before the pointer becomes void: a base can sit at another
        // address than the whole object, and destroy casts straight back to the interface.
        return static_cast<util::ManipulatorInterface*>(manipulator);
    }
    const char* getName() const override { return _name; }
    void destroy(void* object) override { delete static_cast<util::ManipulatorInterface*>(object); }

private:
    const char* _name;
};

} // namespace

} // namespace zircon::resource

// Each factory under its own name: the shared templates bound to the node kind.
namespace zircon::scene {
namespace {

// Callers must pass a SceneSetLineRecord; the cast in create can't check it.
class SceneSetLineFactory final : public resource::NodeFactory<SceneSetLine, SceneSetLineRecord> {
public:
    SceneSetLineFactory() : NodeFactory(resource::kFactorySceneSetLine) {}
};

class SceneSetFactory final : public resource::NodeFactory<SceneSet, SceneSetRecord> {
public:
    SceneSetFactory() : NodeFactory(resource::kFactorySceneSet) {}
};

// Its record is SceneUnit::InitParam, the same type the manipulator factories read.
class SceneUnitFactory final : public resource::NodeFactory<SceneUnit, SceneUnit::InitParam> {
public:
    SceneUnitFactory() : NodeFactory(resource::kFactorySceneUnit) {}
};

} // namespace
} // namespace zircon::scene

namespace zircon::util {
namespace {

// The concrete manipulator matters only in create; from then on the object is handled through the
// interface.
class SceneUnitManipulatorFactory final : public resource::ManipulatorFactory<SceneUnitManipulator> {
public:
    SceneUnitManipulatorFactory() : ManipulatorFactory(resource::kFactorySceneUnitManipulator) {}
};

class PostEffectManipulatorFactory final : public resource::ManipulatorFactory<PostEffectManipulator> {
public:
    PostEffectManipulatorFactory() : ManipulatorFactory(resource::kFactoryPostEffectManipulator) {}
};

class DebugManipulatorFactory final : public resource::ManipulatorFactory<DebugManipulator> {
public:
    DebugManipulatorFactory() : ManipulatorFactory(resource::kFactoryDebugManipulator) {}
};

} // namespace
} // namespace zircon::util

namespace zircon::resource {

// The factories defined here have distinct names, so they don't displace one another. A second
// call on the same registry would replace each of them, with an overwrite warning every time.
void registerFrameworkFactories(FactoryManager& registry)
{
    registry.add(new scene::SceneSetLineFactory);
    registry.add(new scene::SceneSetFactory);
    registry.add(new scene::SceneUnitFactory);
    registry.add(new SubSceneFactory);
    registry.add(new cjasper::SceneFactory);
    registry.add(new util::SceneUnitManipulatorFactory);
    registry.add(new util::PostEffectManipulatorFactory);
    registry.add(new util::DebugManipulatorFactory);
}

} // namespace zircon::resource
