// 50 game 2D animation handles' players of 100 casts updated and drawn per frame, through the sprite.
#include "GameLib/MicaPlayer.h"
#include "GameLib/MicaSprite.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/resource/ModelLoader.h"
#include "objects/ObjectSystem.h"
#include "objects/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Measures a frame of 2D animation for many players that share one generated scene. The scene and
// its crop table are first written as object streams in memory, then read back through
// createFromMemory, and every player is bound to the same two objects. In each timed pass a player
// is advanced by one frame, its quads are built and its sprite is flushed. The object system has
// to be running from before the streams are written until the scene and crops are released.
constexpr int kPlayers = 50;
constexpr int kCasts = 100;
constexpr int kEnd = 120;

// Three children per cast: 1 to 3 hang under 0, 4 to 6 under 1, and 99 under 32. A parent's index
// is always lower than its child's, so buildData finds the parent already created.
int parentOf(int i) { return i == 0 ? -1 : (i - 1) / 3; }

// Three keys per track: 0, 60 and 120 frames.
float keyValue(int cast, int track, int key) { return float((cast * 7 + track * 13 + key * 29) % 50) + 1.0f; }

struct SceneData {
    std::vector<obsidian::u8> scene, crops;
};

SceneData buildData()
{
    SceneData d;
    obsidian::StreamWriter w;
    auto* scene = w.create<mica::Scene>();
    auto* family = w.create<mica::Family>();
    auto* bank = w.create<mica::AnimBank>();
    scene->_family.resize(1);
    scene->_family.set(0, family);
    scene->_animbank.resize(1);
    scene->_animbank.set(0, bank);
    bank->_endframe = kEnd;
    family->_face.resize(kCasts);
    family->_cast.resize(kCasts);
    bank->_motion.resize(kCasts);
    // Remembers the newest child of each cast, or -1 for none, so that a sibling can be appended
    // without walking the chain.
    std::vector<int> lastChild(kCasts, -1);
    for (int i = 0; i < kCasts; ++i) {
        auto* face = w.create<mica::Face>();
        face->_casttype = mica::CastType::CAST_IMAGE;
        face->_active = true;
        face->_size = {32, 32};
        // Face, cast and motion number i all carry the same index, which ties the three together.
        face->_matrixindex = i;
        face->_texindex = -1; // plain quads: the texture model holds no sheets
        face->_material = mica::Color(0xFFFFFFFFu);
        family->_face.set(i, face);
        auto* cast = w.create<mica::Cast>();
        cast->_castid = i;
        cast->_matrixindex = i;
        cast->_scale = {1, 1};
        cast->_attr = 31;
        cast->_parent = parentOf(i);
        cast->_child = -1;
        cast->_next = -1;
        family->_cast.set(i, cast);
        // The first child goes into the parent's _child, and each later one into the _next of the
        // sibling before it. For the root this gives _child 1, then 1 to 2 and 2 to 3; the last
        // sibling keeps -1.
        if (cast->_parent >= 0) {
            auto* p = family->getCast(cast->_parent);
            if (lastChild[std::size_t(cast->_parent)] < 0)
                p->_child = i;
            else
                family->getCast(lastChild[std::size_t(cast->_parent)])->_next = i;
            lastChild[std::size_t(cast->_parent)] = i;
        }
        auto* m = w.create<mica::Motion>();
        m->_motionid = i;
        // The order matters: the loop below treats index 3 and up as scale tracks.
        mica::KeyFrameFloat* tracks[] = {&m->_trans_x, &m->_trans_y, &m->_rotate, &m->_scale_x, &m->_scale_y};
        for (int t = 0; t < 5; ++t) {
            tracks[t]->setKeyCount(3);
            for (int k = 0; k < 3; ++k) {
                float v = keyValue(i, t, k);
                // Raw values run from 1 to 50, so scales fall between 0.52 and 1.5 and never reach
                // zero. Cast 0, track 3, key 0 gives 39 + 1 = 40, hence a scale of 1.3.
                if (t >= 3)
                    v = 0.5f + v / 50.0f;
                tracks[t]->key(k) = {v, mica::CompType::COMP_LINEAR, k * 60, 0.0f, 0.0f};
            }
        }
        m->_material.setKeyCount(2);
        m->_material.key(0) = {mica::Color(0xFFFFFFFFu), mica::CompType::COMP_LINEAR, 0, 0, 0};
        // The second key sits on the bank's last frame, so the colour keeps changing over the
        // whole animation.
        m->_material.key(1) = {mica::Color(0x80FF8040u), mica::CompType::COMP_LINEAR, kEnd, 0, 0};
        bank->_motion.set(i, m);
    }
    d.scene = w.bytes();
    // A separate stream with a single crop list, id 0, holding one entry with default values.
    obsidian::StreamWriter c;
    auto* table = c.create<mica::TexCrops>();
    auto* list = c.create<mica::CropList>();
    list->_id = 0;
    list->_data.resize(1);
    table->_crops.resize(1);
    table->_crops.set(0, list);
    d.crops = c.bytes();
    return d;
}

// Started once, on the first call, and then reused; if the start fails, null is remembered and the
// benchmark is skipped.
jasper::System* renderer()
{
    static jasper::System* system = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::Null);
        auto* s = new jasper::System;
        jasper::SystemParameters p(1);
        p.setCreateWindow(true);
        p.setSize(0, 64, 48);
        p.setPresentInterval(0);
        if (!s->start(p)) {
            delete s;
            return static_cast<jasper::System*>(nullptr);
        }
        return s;
    }();
    return system;
}

// One iteration is one frame: every player updated, its quads built and flushed.
void BM_MicaHandlesUpdateAndDraw(benchmark::State& state)
{
    if (renderer() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    // The inner block makes the stream data, the model loader and the players go away before
    // terminate() runs.
    obsidian::initialize(0);
    {
        const SceneData d = buildData();
        mica::Scene* scene = mica::Scene::createFromMemory(d.scene.data(), obsidian::u32(d.scene.size()));
        mica::TexCrops* crops = mica::TexCrops::createFromMemory(d.crops.data(), obsidian::u32(d.crops.size()));
        jasper::resource::ModelLoader model;
        std::vector<std::unique_ptr<glb::MicaPlayer>> players;
        for (int p = 0; p < kPlayers; ++p) {
            players.push_back(std::make_unique<glb::MicaPlayer>());
            players.back()->bind(scene, crops, &model, false);
            // Looping keeps the players moving however many iterations run, well past frame 120.
            players.back()->setLoop(true);
            // Player p starts at frame p, so the players do not all evaluate the same moment.
            players.back()->setFrame(float(p));
            players.back()->play();
            players.back()->translate(float(p), 0.0f);
        }
        std::uint32_t batches = 0;
        for (auto _ : state) {
            for (auto& p : players) {
                p->update(1.0f, false);
                p->buildDrawing();
                // Overwritten by each player, so the counter shows the batches of the last one
                // flushed.
                batches = p->getSprite()->flush(nullptr);
            }
        }
        // An item is one cast: 50 x 100 = 5,000 per iteration.
        state.SetItemsProcessed(state.iterations() * kPlayers * kCasts);
        state.counters["batches per player"] = batches;
        // The players are bound to the scene and crops, so they are destroyed before either is
        // released.
        players.clear();
        scene->release();
        crops->release();
    }
    obsidian::terminate();
}
BENCHMARK(BM_MicaHandlesUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
