// Local materials: what a shader change queues for the sync point, and selection without a selector or for
// another pass.
#include <gtest/gtest.h>

#include "basalt/LogCapture.h"
#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/Shader.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Material.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncList.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/cjasper/LocalMaterial.h"

using zircon::cjasper::LocalMaterial;

namespace {

// Brings up the singletons a local material works with and a shape whose material has a state. The
// shape is a member with an initialiser, so it is built before the constructor's body creates the
// renderer and destroyed after the destructor's body has taken everything down.
struct Engine {
    Engine()
    {
        jasper::Renderer::create(nullptr);
        jasper::resource::ResourceManager::create(true);
        jasper::sync::SyncList::create();
        jasper::sync::DelayDeleteList::create();
        state = jasper::resource::State::create();
        shape.getMaterial()->setState(state);
    }
    ~Engine()
    {
        // A test's selector is declared after the engine and so is already gone when this runs.
        // The manager's pointer to it is cleared before the last flush.
        jasper::resource::ResourceManager::getInstance()->setShaderSelector(nullptr);
        // Has to come while both lists still exist: it carries out the deletions a test left
        // pending with deleteLater().
        syncPoint();
        state->release();
        jasper::sync::SyncList::destroy();
        jasper::resource::ResourceManager::destroy();
        jasper::sync::DelayDeleteList::destroy();
        jasper::Renderer::destroy();
    }
    // Queued changes are applied first and deletions follow, so an object with both pending is
    // still alive when its change runs. Static, because the last test uses it without an Engine.
    static void syncPoint()
    {
        jasper::sync::SyncList::getInstance()->flush();
        jasper::sync::DelayDeleteList::getInstance()->flush();
    }
    jasper::resource::State* state;
    zircon::cjasper::GeometryShape shape{true};
};

// Hands out the vertex shader it holds and no pixel shader.
struct OneShaderSelector : jasper::resource::ShaderSelector {
    // Returns the pointer without adding a reference; the test keeps its own and releases it.
    jasper::resource::Shader* selectVertexShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                 jasper::scene::element::Material*) override
    {
        return vertex;
    }
    jasper::resource::Shader* selectPixelShader(jasper::resource::State*, jasper::scene::element::Shape*,
                                                jasper::scene::element::Material*) override
    {
        return nullptr;
    }
    // Null stands for a selector that finds nothing.
    jasper::resource::Shader* vertex = nullptr;
};

} // namespace

// Follows the reference counts through queueing, replacing, applying and deleting. A pending
// shader holds one reference, which is gone or taken over by the command after the sync point.
TEST(LocalMaterial, AFrameQueuesOneChangeAndKeepsOnlyTheLastShaderPending)
{
    Engine engine;
    jasper::resource::Shader* a = jasper::resource::Shader::create();
    jasper::resource::Shader* b = jasper::resource::Shader::create();
    // The checks are made relative to these counts, so they do not depend on what create() starts
    // with.
    const std::int32_t aRefs = a->getRefCount(), bRefs = b->getRefCount();
    // Allocated with new, since it ends through deleteLater() and not at the end of the scope.
    auto* local = new LocalMaterial(engine.shape.getMaterial());

    local->setVertexShader(a, 1);
    local->setVertexShader(a, 1); // the pending one again: nothing more
    EXPECT_EQ(local->getUpdateState().queued, 1);
    EXPECT_EQ(local->getUpdateState().vertexShader, a);
    // One reference, although the same shader was set twice.
    EXPECT_EQ(a->getRefCount(), aRefs + 1);
    local->setVertexShader(b, 2); // replaces a, whose reference goes
    EXPECT_EQ(local->getUpdateState().vertexShader, b);
    EXPECT_EQ(a->getRefCount(), aRefs);
    // Only applied shaders count; the pending b does not yet.
    EXPECT_FALSE(local->hasShaders());

    Engine::syncPoint();
    EXPECT_EQ(local->getVertexCommand().getShader(), b);
    EXPECT_TRUE(local->hasShaders());
    EXPECT_EQ(local->getUpdateState().queued, 0);
    EXPECT_EQ(local->getUpdateState().vertexShader, nullptr);
    // Pending and applied together would have made two, so the pending reference must be gone by
    // now.
    EXPECT_EQ(b->getRefCount(), bRefs + 1); // the command's

    // The current shader again with nothing queued: no change, nothing queued.
    local->setVertexShader(b, 2);
    EXPECT_EQ(local->getUpdateState().queued, 0);
    EXPECT_EQ(local->getUpdateState().vertexShader, nullptr);

    // Back to a and then to the current b within one frame: the sync finds no change.
    local->setVertexShader(a, 3);
    local->setVertexShader(b, 4);
    Engine::syncPoint();
    EXPECT_EQ(local->getVertexCommand().getShader(), b);
    EXPECT_EQ(a->getRefCount(), aRefs);
    EXPECT_EQ(b->getRefCount(), bRefs + 1);

    local->deleteLater();
    // The material is destroyed here, and its command's reference to b goes with it.
    Engine::syncPoint();
    EXPECT_EQ(b->getRefCount(), bRefs);
    a->release();
    b->release();
}

TEST(LocalMaterial, SelectionWithoutASelectorAndForAnotherPass)
{
    Engine engine;
    OneShaderSelector selector;
    selector.vertex = jasper::resource::Shader::create();
    jasper::resource::Shader* second = jasper::resource::Shader::create();
    // A comparison cut to 32 bits would see 1 in both and take the other pass for the material's
    // own.
    const std::uintptr_t pass = 0x100000001u, otherPass = 0x200000001u; // equal in their low 32 bits

    // Set before initialize(), which asks the selector for its shaders at once.
    jasper::resource::ResourceManager::getInstance()->setShaderSelector(&selector);
    {
        oreUtil::LogCapture log;
        auto* local = new LocalMaterial(engine.shape.getMaterial());
        // Selects and queues; the command has the vertex shader only after the sync point below.
        local->initialize(&engine.shape, pass);
        EXPECT_EQ(local->getParentShape(), &engine.shape);
        EXPECT_TRUE(log.logger.saw("Shader was not selected.")); // the pixel side stays unset
        Engine::syncPoint();
        EXPECT_EQ(local->getVertexCommand().getShader(), selector.vertex);
        // The selector returned no pixel shader, and one side alone is still applied.
        EXPECT_EQ(local->getPixelCommand().getShader(), nullptr);
        EXPECT_TRUE(local->isForPass(pass));
        EXPECT_FALSE(local->isForPass(otherPass));

        // Another pass: reported, and still selected and applied.
        jasper::resource::Shader* first = selector.vertex;
        selector.vertex = second;
        // Cleared so that the next search can only find what reselect() reports.
        log.logger.messages.clear();
        local->reselect(otherPass);
        EXPECT_TRUE(log.logger.saw("Shader was not Compatible."));
        // Looked at before the sync point, while the new shader is still pending.
        EXPECT_EQ(local->getUpdateState().vertexShader, second);
        EXPECT_EQ(local->getUpdateState().vertexChanged, 1);
        Engine::syncPoint();
        EXPECT_EQ(local->getVertexCommand().getShader(), second);
        local->deleteLater();
        Engine::syncPoint();
        // The saved pointer is needed because selector.vertex now names the second shader. By now
        // the material is gone, so this drops the test's own reference.
        first->release();
    }
    {
        // Nothing selectable: after the sync the local material has no shaders and is never bound.
        selector.vertex = nullptr;
        oreUtil::LogCapture log;
        auto* local = new LocalMaterial(engine.shape.getMaterial());
        local->initialize(&engine.shape, pass);
        Engine::syncPoint();
        EXPECT_FALSE(local->hasShaders());
        // Carried out by the engine's destructor, which runs a last sync point.
        local->deleteLater();
    }
    second->release();
}

// Without a selector initialize() gives up before storing the parent shape, and a later reselect()
// depends on that parent being set.
TEST(LocalMaterial, WithoutASelectorItStaysWithoutParentAndAReselectDoesNothing)
{
    // No resource manager, so no selector.
    jasper::Renderer::create(nullptr);
    jasper::sync::SyncList::create();
    jasper::sync::DelayDeleteList::create();
    {
        // The block ends the shape before the singletons are taken down below.
        zircon::cjasper::GeometryShape shape(true);
        oreUtil::LogCapture log;
        auto* local = new LocalMaterial(shape.getMaterial());
        local->initialize(&shape, 1);
        // The texts are matched letter for letter, so their spelling here has to be that of the
        // messages.
        EXPECT_TRUE(log.logger.saw("not found shader selecter."));
        EXPECT_EQ(local->getParentShape(), nullptr);
        log.logger.messages.clear();
        // Both conditions are reported by the one call: no selector, and a material that was never
        // initialised.
        local->reselect(1);
        EXPECT_TRUE(log.logger.saw("not found shader selecter."));
        EXPECT_TRUE(log.logger.saw("not inisialized LocalMterial."));
        // Once a selector exists: still not initialised, nothing queued.
        jasper::resource::ResourceManager::create(true);
        log.logger.messages.clear();
        local->reselect(1);
        EXPECT_FALSE(log.logger.saw("not found shader selecter."));
        EXPECT_TRUE(log.logger.saw("not inisialized LocalMterial."));
        EXPECT_EQ(local->getUpdateState().queued, 0);
        local->deleteLater();
        Engine::syncPoint();
    }
    jasper::sync::SyncList::destroy();
    jasper::resource::ResourceManager::destroy();
    jasper::sync::DelayDeleteList::destroy();
    jasper::Renderer::destroy();
}
