// Frame time of the post-effect chain at 1280 x 1024 on headless GL with glare resolution 3, beside the
// same scene with every effect off (its one pass a plain full-screen copy), in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "d3d9/Backend.h"
#include "jasper/resource/FrameBuffer.h"
#include "jasper/scene/SceneManager.h"
#include "jasper/util/PostEffectHelper.h"
#include "objects/ObjectSystem.h"
#include "zircon/Manager.h"
#include "zircon/cjasper/PostEffectScene.h"

namespace {

constexpr std::uint32_t kWidth = 1280, kHeight = 1024;

// Runs one whole engine session for one variant. The two benchmarks differ only in the glare flag,
// so the gap between their times is the cost of the glare chain.
void runChain(benchmark::State& state, bool glare)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    zircon::Manager::InitParam param;
    param.setSize(kWidth, kHeight);
    param.setTitle("PostEffectBench");
    param.setCreateWindow(true);
    param.setPresentInterval(0);
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    // A failed start still has to destroy the manager; the benchmark is then reported as skipped,
    // not as a time.
    if (manager == nullptr || !manager->isStarted()) {
        zircon::Manager::destroy();
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    jasper::resource::TexturesFrameBuffer* source = jasper::util::createTextureFrameBuffer(kWidth, kHeight, 1, 0);
    auto* scene = new zircon::cjasper::PostEffectScene;
    scene->initialize(source, false, false, glare, false, jasper::resource::getPrimaryFrameBuffer(0));
    if (glare)
        scene->setGlareResolution(zircon::cjasper::PostEffectScene::kGlare3);
    jasper::scene::SceneManager::getInstance()->addScene(0, scene);
    // One frame runs untimed, so work done only on the first frame stays out of the result.
    manager->frame();
    for (auto _ : state)
        manager->frame();
    // The scene is taken out and a frame is run before its deletion is asked for, and another
    // frame follows before the source buffer it reads is released. The manager goes last.
    jasper::scene::SceneManager::getInstance()->removeScene(scene);
    manager->frame();
    scene->deleteLater();
    manager->frame();
    source->release();
    zircon::Manager::destroy();
}

void BM_PostEffectGlare3(benchmark::State& state) { runChain(state, true); }
void BM_PlainFullScreenCopy(benchmark::State& state) { runChain(state, false); }

// Ties the object system to the scope of main, so it ends after the benchmark library has shut
// down.
struct Engine {
    Engine() { obsidian::initialize(0); }
    ~Engine() { obsidian::terminate(); }
};

} // namespace

BENCHMARK(BM_PlainFullScreenCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostEffectGlare3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    Engine engine;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
