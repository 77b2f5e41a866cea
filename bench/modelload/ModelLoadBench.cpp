// Load and build of a generated model of n shapes (one mesh node each, own batch and buffers), whole and in pieces.
#include <benchmark/benchmark.h>

#include <string>

#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/scene/element/SceneTree.h"
#include "modeldata/Enums.h"
#include "modeldata/Tree.h"

namespace {

// Measures how load and build time grow with the number of shapes in a model. A model file is
// generated in memory once per run, then each timed pass loads it, builds a scene tree, and tears
// both down again. The two benchmarks share loadAndBuild and differ only in whether the loader
// gets the whole buffer or reads through a callback.
modelfixture::Bytes generatedModel(int shapes)
{
    modelfixture::ModelBuilder b("bench");
    topaz::Image* image = b.addImage("bench/image", "bench.dds", modelfixture::fourColourDds(), 2, 2);
    topaz::State* state = b.addState("bench/state", "bench", {b.addTexture("bench/texture", image, "base")});
    topaz::VertexDeclaration* d = b.addDeclaration("bench/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                                                    {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0}});
    topaz::Tree* tree = b.addTree("bench/tree");
    topaz::Node* root = b.addNode(tree, "bench/root", nullptr);
    // Four vertices of five floats, 20 bytes each, matching the layout above: three for position,
    // two for texture coordinates. All are zero, so the triangles have no area.
    const float vertices[20] = {};
    for (int i = 0; i < shapes; ++i) {
        // The index gives every shape's objects names of their own.
        const std::string n = "bench/" + std::to_string(i);
        topaz::VertexBuffer* vb = b.addVertexBuffer((n + "/vb").c_str(), d, vertices, sizeof vertices, 20);
        topaz::IndexBuffer* ib = b.addIndexBuffer((n + "/ib").c_str(), {0, 1, 2, 2, 1, 3});
        topaz::Batch* batch = b.addBatch((n + "/batch").c_str(), vb, ib, 0, 6, 0, 3);
        topaz::Mesh* mesh = b.addMesh((n + "/mesh").c_str());
        b.addShape(mesh, (n + "/shape").c_str(), state, batch);
        b.addNode(tree, (n + "/node").c_str(), root, mesh);
    }
    return b.file();
}

// Members are destroyed in reverse order, so the object system, declared first, outlives the
// device and the lists.
struct Engine {
    jasper_test::ObjectSystemRun objects;
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
};

void loadAndBuild(benchmark::State& state, bool inPieces)
{
    Engine engine;
    const int shapes = int(state.range(0));
    jasper_test::MemoryFile file;
    file.bytes = generatedModel(shapes);
    file.padTail = true;
    for (auto _ : state) {
        jasper::resource::ModelLoader loader;
        const bool loaded = inPieces ? loader.load(&jasper_test::MemoryFile::read, &file, true)
                                     : loader.createFromMemory(file.bytes.data(), std::uint32_t(file.bytes.size()), false);
        jasper::scene::element::SceneTree* tree = loaded ? loader.createSceneTree(0u) : nullptr;
        benchmark::DoNotOptimize(tree);
        // Deletion is only requested here; the loader is finished and a frame is run before the
        // next pass. All of this is inside the timing.
        if (tree != nullptr)
            tree->deleteLater();
        loader.finish();
        engine.lists.frame();
    }
    // The shape count is the N against which Complexity fits a straight line.
    state.SetComplexityN(shapes);
}

void BM_LoadWhole(benchmark::State& state) { loadAndBuild(state, false); }
void BM_LoadInPieces(benchmark::State& state) { loadAndBuild(state, true); }

} // namespace

// Range adds both ends and the powers of two between them, so the runs use 50, 64, 128, 256 and
// 400 shapes.
BENCHMARK(BM_LoadWhole)->RangeMultiplier(2)->Range(50, 400)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadInPieces)->RangeMultiplier(2)->Range(50, 400)->Complexity(benchmark::oN);
