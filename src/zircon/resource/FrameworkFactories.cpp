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

template <typename Object, typename Record>
class NodeFactory : public FactoryInterface {
public:
    explicit NodeFactory(const char* name) : _name(name) {}
    void* create(const char*, const void* record) override
    {
        const Record defaults{};
        return new Object(record != nullptr ? *static_cast<const Record*>(record) : defaults);
    }
    const char* getName() const override { return _name; }
    void destroy(void* object) override { delete static_cast<Object*>(object); }

private:
    const char* _name;
};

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

template <typename Manipulator>
class ManipulatorFactory : public FactoryInterface {
public:
    explicit ManipulatorFactory(const char* name) : _name(name) {}
    void* create(const char*, const void* record) override
    {
        const scene::SceneUnit::InitParam defaults;
        auto* manipulator =
            new Manipulator(record != nullptr ? *static_cast<const scene::SceneUnit::InitParam*>(record) : defaults);
        manipulator->setKind(_name);
        return static_cast<util::ManipulatorInterface*>(manipulator);
    }
    const char* getName() const override { return _name; }
    void destroy(void* object) override { delete static_cast<util::ManipulatorInterface*>(object); }

private:
    const char* _name;
};

} // namespace

void registerFrameworkFactories(FactoryManager& registry)
{
    registry.add(new NodeFactory<scene::SceneSetLine, scene::SceneSetLineRecord>(kFactorySceneSetLine));
    registry.add(new NodeFactory<scene::SceneSet, scene::SceneSetRecord>(kFactorySceneSet));
    registry.add(new NodeFactory<scene::SceneUnit, scene::SceneUnit::InitParam>(kFactorySceneUnit));
    registry.add(new SubSceneFactory);
    registry.add(new cjasper::SceneFactory);
    registry.add(new ManipulatorFactory<util::SceneUnitManipulator>(kFactorySceneUnitManipulator));
    registry.add(new ManipulatorFactory<util::PostEffectManipulator>(kFactoryPostEffectManipulator));
    registry.add(new ManipulatorFactory<util::DebugManipulator>(kFactoryDebugManipulator));
}

} // namespace zircon::resource
