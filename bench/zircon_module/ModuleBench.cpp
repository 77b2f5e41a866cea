// Registration and draw-list passes of N framework meshes through the framework model module, with pass values.
#include <benchmark/benchmark.h>

#include <vector>

#include "jasper/Renderer.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Camera.h"
#include "jasper/scene/element/Material.h"
#include "jasper/sync/SyncList.h"
#include "objects/ObjectSystem.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/cjasper/SceneModelModule.h"

namespace {

// Owns the singletons and the n meshes that both benchmarks register. Each mesh gets two shapes,
// so n = 1000 makes 2000 shapes, which is why the modules below are built with n and 2 * n. All
// the shapes are given the one state, and the struct releases its own reference to it at the end.
struct Meshes {
    std::vector<zircon::cjasper::Mesh*> meshes;
    jasper::resource::State* state;
    explicit Meshes(int n)
    {
        jasper::Renderer::create(nullptr);
        jasper::resource::ResourceManager::create(true);
        jasper::sync::SyncList::create();
        jasper::sync::DelayDeleteList::create();
        state = jasper::resource::State::create();
        for (int i = 0; i < n; ++i) {
            auto* m = zircon::cjasper::Mesh::create();
            for (int s = 0; s < 2; ++s) {
                auto* shape = new zircon::cjasper::GeometryShape(true);
                shape->getMaterial()->setState(state);
                m->addShape(shape);
            }
            meshes.push_back(m);
        }
    }
    ~Meshes()
    {
        // Meshes and state are given up first, then both lists are flushed while the renderer and
        // the resource manager still exist. Only after that are the singletons destroyed.
        for (auto* m : meshes)
            m->deleteLater();
        state->release();
        jasper::sync::SyncList::getInstance()->flush();
        jasper::sync::DelayDeleteList::getInstance()->flush();
        jasper::sync::SyncList::destroy();
        jasper::resource::ResourceManager::destroy();
        jasper::sync::DelayDeleteList::destroy();
        jasper::Renderer::destroy();
    }
};

void RegisterMeshes(benchmark::State& run)
{
    const int n = int(run.range(0));
    Meshes set(n);
    // Declared after the mesh set, so it is destroyed before the meshes it was given and before
    // the singletons.
    zircon::cjasper::SceneModelModule module(std::uint32_t(n), std::uint32_t(2 * n), 8, 8, 1024, 1024, true);
    for (auto _ : run) {
        for (std::uint32_t i = 0; i < set.meshes.size(); ++i)
            module.addMesh(set.meshes[i], i & 3);
        benchmark::DoNotOptimize(module.getUpdatePassBuffer().count);
        // Empties the lists on every iteration, so each pass registers n meshes into an empty
        // module instead of piling up on the last one.
        module.clearDrawLists();
    }
    run.SetItemsProcessed(run.iterations() * n);
}

// Registration, the projector matrices for a shadow and a light-map camera, the sorts and the clear.
void PrepareMeshes(benchmark::State& run)
{
    const int n = int(run.range(0));
    Meshes set(n);
    zircon::cjasper::SceneModelModule module(std::uint32_t(n), std::uint32_t(2 * n), 8, 8, 1024, 1024, true);
    jasper::scene::element::Camera camera;
    camera.setEye(agate::Vector3(0, 10, 20));
    camera.setTarget(agate::Vector3(0, 0, 0));
    camera.updateView();
    module.setShadowCamera(&camera);
    module.setLightMapCamera(&camera);
    for (auto _ : run) {
        for (std::uint32_t i = 0; i < set.meshes.size(); ++i)
            module.addMesh(set.meshes[i], i & 3);
        // Must run between registration and the clear, since it works on the lists that addMesh
        // has just filled.
        module.prepare();
        module.clearDrawLists();
    }
    run.SetItemsProcessed(run.iterations() * n);
}

} // namespace

BENCHMARK(RegisterMeshes)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(PrepareMeshes)->Arg(100)->Arg(1000)->Arg(4000);

// Written out instead of using the library's macro because the object system has to be up before
// the first benchmark and may go down only after the last.
int main(int argc, char** argv)
{
    obsidian::initialize(0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    obsidian::terminate();
    return 0;
}
