// Load plus preparation of generated models of n shapes, every one a shadow caster with material parameters.
#include <benchmark/benchmark.h>

#include <string>

#include "ModelFixture.h"
#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "modeldata/Enums.h"
#include "modeldata/State.h"
#include "modeldata/Tree.h"
#include "shading/ModelLoader.h"

namespace {

// Builds a model file in memory with a chosen number of shapes, then times loading it, finishing
// the loader and running one frame. Shapes share one image, texture, vertex layout and root node,
// but have their own state, buffers, batch, mesh and node, so the work grows with the shape count.
// The file is generated once, before timing.
void parameters(modelfixture::ModelBuilder& b, topaz::State* s)
{
    const char* names[] = {"tsShadowCaster", "diffuse", "opacity", "tsShaderType"};
    // Creates the four slots that the loop fetches by index, so the count must match names.
    s->createUserParameters(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        topaz::Parameter* p = s->getUserParameter(i);
        auto* v = static_cast<topaz::Variant*>(topaz::Variant::ensureClass()->create());
        p->_name = names[i];
        // Gives diffuse type 2, opacity type 0 and the two ts names type 1. The value fields below
        // are filled whatever the type.
        v->_variantType = i == 1 ? 2 : i == 2 ? 0 : 1;
        v->_valueS32 = 1;
        v->_valueF32 = 0.5f;
        v->_valueColor = {0.5f, 0.5f, 0.5f, 1};
        p->_value = v;
        b.keep(p);
        b.keep(v);
    }
}

modelfixture::Bytes generatedModel(int shapes)
{
    modelfixture::ModelBuilder b("bench");
    topaz::Image* image = b.addImage("bench/image", "bench.dds", modelfixture::fourColourDds(), 2, 2);
    topaz::Texture* texture = b.addTexture("bench/texture", image, "base");
    topaz::VertexDeclaration* d = b.addDeclaration("bench/layout", {{topaz::kVIS_POSITION, topaz::kVET_FLOAT3, 0},
                                                                    {topaz::kVIS_TEXCOORD, topaz::kVET_FLOAT2, 0}});
    topaz::Tree* tree = b.addTree("bench/tree");
    topaz::Node* root = b.addNode(tree, "bench/root", nullptr);
    // 20 zeroed floats are 80 bytes, or four vertices at the 20-byte stride (12 for the position,
    // 8 for the texture coordinate).
    const float vertices[20] = {};
    for (int i = 0; i < shapes; ++i) {
        // The index keeps object names distinct between shapes, as in bench/7/state.
        const std::string n = "bench/" + std::to_string(i);
        topaz::State* state = b.addState((n + "/state").c_str(), "bench", {texture});
        parameters(b, state);
        topaz::VertexBuffer* vb = b.addVertexBuffer((n + "/vb").c_str(), d, vertices, sizeof vertices, 20);
        // Two triangles over vertices 0 to 3, matching the six indices and the vertex range passed
        // to the batch.
        topaz::IndexBuffer* ib = b.addIndexBuffer((n + "/ib").c_str(), {0, 1, 2, 2, 1, 3});
        topaz::Batch* batch = b.addBatch((n + "/batch").c_str(), vb, ib, 0, 6, 0, 3);
        topaz::Mesh* mesh = b.addMesh((n + "/mesh").c_str());
        b.addShape(mesh, (n + "/shape").c_str(), state, batch);
        b.addNode(tree, (n + "/node").c_str(), root, mesh);
    }
    return b.file();
}

struct Engine {
    // Declared first, so it is constructed before the device and lists and destroyed after them.
    jasper_test::ObjectSystemRun objects;
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
};

void BM_LoadAndPrepare(benchmark::State& state)
{
    Engine engine;
    const int shapes = int(state.range(0));
    const modelfixture::Bytes file = generatedModel(shapes);
    for (auto _ : state) {
        // A new loader per iteration makes its construction and destruction part of the measured
        // time.
        onyx::cjasper::ModelLoader loader;
        // Set before the load, so shadow support is already on when the model is read.
        loader.setShadowSupport(true);
        const bool loaded = loader.createFromMemory(file.data(), std::uint32_t(file.size()), false);
        benchmark::DoNotOptimize(loaded);
        loader.finish();
        engine.lists.frame();
    }
    // Records n for the linear fit requested at registration.
    state.SetComplexityN(shapes);
}

} // namespace

// Range adds the powers of 2 between its ends, so the sizes run are 50, 64, 128, 256 and 400.
BENCHMARK(BM_LoadAndPrepare)->RangeMultiplier(2)->Range(50, 400)->Complexity(benchmark::oN);
