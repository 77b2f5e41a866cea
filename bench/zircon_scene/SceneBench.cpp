// Culling throughput (a frustum's plane set against oriented boxes with the sphere pre-test, beside the
// sphere test alone) and a scene unit's per-frame depth fit and dispatch over N draw-list entries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "d3d9/Backend.h"
#include "objects/ObjectSystem.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "zircon/resource/CameraManager.h"
#include "zircon/scene/SceneUnit.h"
#include "zircon/util/ConvexGeometry.h"
#include "zircon/util/SceneUnitManipulator.h"

namespace {

using namespace zircon::util;

// The seed is fixed, so both culling benchmarks test the same n boxes and their times can be
// compared. Moving z by -60 spreads the centres from -120 to 0 in depth, while x and y stay within
// 60 of the origin.
std::vector<OrientedBox> boxes(std::size_t n)
{
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> position(-60, 60), size(0.2f, 4.0f);
    std::vector<OrientedBox> out(n);
    for (OrientedBox& box : out) {
        box.set({position(engine), position(engine), position(engine) - 60}, {size(engine), size(engine), size(engine)});
        // The result is dropped; the call is made here, in the untimed setup and before the list
        // becomes const.
        box.getRadius();
    }
    return out;
}

PlaneSet frustum()
{
    ConvexHull hull;
    perspectiveHull(hull, 0.785398f, 1.25f, 1.0f, 100.0f, Matrix34{});
    PlaneSet planes;
    planes.fromHull(hull);
    return planes;
}

// Counting the visible boxes and handing the count to the library keeps the compiler from removing
// the tests. Items are boxes, so the reported rate is boxes per second.
void BM_CullOrientedBoxes(benchmark::State& state)
{
    const std::vector<OrientedBox> list = boxes(std::size_t(state.range(0)));
    const PlaneSet planes = frustum();
    for (auto _ : state) {
        std::size_t visible = 0;
        for (const OrientedBox& box : list)
            visible += planes.testOrientedBox(box) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullOrientedBoxes)->Arg(1000)->Arg(10000);

void BM_CullSpheresOnly(benchmark::State& state)
{
    const std::vector<OrientedBox> list = boxes(std::size_t(state.range(0)));
    const PlaneSet planes = frustum();
    for (auto _ : state) {
        std::size_t visible = 0;
        for (const OrientedBox& box : list) {
            // The sphere is fetched inside the timed loop, so its cost counts too. The straddle
            // flag is required by the call but not used.
            Sphere sphere;
            box.getBoundingSphere(sphere);
            bool straddles = false;
            visible += planes.testSphere(sphere, straddles) ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullSpheresOnly)->Arg(1000)->Arg(10000);

// One unit's update over N entries: the depth fit, the cascade masks and the dispatch into the main scene.
void BM_UnitUpdate(benchmark::State& state)
{
    // The library may call this function several times with growing iteration counts, so each call
    // brings the engine up and takes it fully down again.
    obsidian::initialize(0);
    // The final 0 keeps a video driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    zircon::Manager::InitParam param;
    param.setSize(64, 48);
    param.setCreateWindow(true);
    param.setPresentInterval(0);
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    manager->createCamera("cam");
    zircon::scene::SceneUnit::InitParam unitParam;
    unitParam.name = "bench";
    unitParam.cameraName = "cam";
    unitParam.externalFrameBuffer = true;
    zircon::scene::SceneUnit* unit = manager->createSceneUnit(&unitParam);
    unit->initialize();
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> position(-200, 200);
    std::vector<zircon::scene::DrawListEntry> entries(std::size_t(state.range(0)));
    for (auto& entry : entries) {
        entry.center = {position(engine), position(engine), position(engine)};
        entry.radius = 2.0f;
    }
    for (auto _ : state) {
        // The same entries are added again before each update, so the time covers filling the draw
        // list as well as the update itself.
        for (const auto& entry : entries)
            unit->getDrawList()->add(entry);
        unit->update();
        // The scene's lists are swapped by the renderer's frame; empty them here so they do not fill.
        unit->getUnitManipulator()->getMainScene()->getModelModule().clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The unit belongs to the manager and is destroyed through it, before the manager and then the
    // object system go.
    manager->destroySceneUnit(unit);
    zircon::Manager::destroy();
    obsidian::terminate();
}
BENCHMARK(BM_UnitUpdate)->Arg(100)->Arg(1000)->Arg(3000);

} // namespace

BENCHMARK_MAIN();
