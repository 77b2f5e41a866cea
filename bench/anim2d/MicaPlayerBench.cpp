// 50 2D animation players of 100 casts updated per frame, beside a plain transform-tree evaluation of the same casts.
#include "anim2d/RecordPlayer.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "objects/ObjectSystem.h"
#include "objects/StreamWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPlayers = 50;
constexpr int kCasts = 100;
constexpr int kEnd = 120;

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
    std::vector<int> lastChild(kCasts, -1);
    for (int i = 0; i < kCasts; ++i) {
        auto* face = w.create<mica::Face>();
        face->_casttype = mica::CastType::CAST_IMAGE;
        face->_active = true;
        face->_size = {32, 32};
        face->_matrixindex = i;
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
        mica::KeyFrameFloat* tracks[] = {&m->_trans_x, &m->_trans_y, &m->_rotate, &m->_scale_x, &m->_scale_y};
        for (int t = 0; t < 5; ++t) {
            tracks[t]->setKeyCount(3);
            for (int k = 0; k < 3; ++k) {
                float v = keyValue(i, t, k);
                if (t >= 3)
                    v = 0.5f + v / 50.0f;
                tracks[t]->key(k) = {v, mica::CompType::COMP_LINEAR, k * 60, 0.0f, 0.0f};
            }
        }
        m->_material.setKeyCount(2);
        m->_material.key(0) = {mica::Color(0xFFFFFFFFu), mica::CompType::COMP_LINEAR, 0, 0, 0};
        m->_material.key(1) = {mica::Color(0x80FF8040u), mica::CompType::COMP_LINEAR, kEnd, 0, 0};
        bank->_motion.set(i, m);
    }
    d.scene = w.bytes();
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

// Players updated once per benchmark iteration (one frame each).
void BM_MicaPlayers(benchmark::State& state)
{
    obsidian::initialize(0);
    {
        const SceneData d = buildData();
        mica::Scene* scene = mica::Scene::createFromMemory(d.scene.data(), obsidian::u32(d.scene.size()));
        mica::TexCrops* crops = mica::TexCrops::createFromMemory(d.crops.data(), obsidian::u32(d.crops.size()));
        std::vector<std::unique_ptr<zirconMica::RecordPlayer>> players;
        int model = 0;
        for (int p = 0; p < kPlayers; ++p) {
            players.push_back(std::make_unique<zirconMica::RecordPlayer>());
            players.back()->setup(scene, crops, &model);
            players.back()->setLoop(true);
            players.back()->setFrame(float(p));
            players.back()->play();
        }
        for (auto _ : state) {
            for (auto& p : players)
                p->update(1.0f, false);
            benchmark::DoNotOptimize(players[0]->getDrawRecords()[kCasts - 1].corners[3].x);
        }
        state.SetItemsProcessed(state.iterations() * kPlayers * kCasts);
        players.clear();
        scene->release();
        crops->release();
    }
    obsidian::terminate();
}
BENCHMARK(BM_MicaPlayers)->Unit(benchmark::kMicrosecond);

// The same casts evaluated plainly: per cast a scan of each track's keys
// and a linear segment in double, the colour per channel, the local
// translate-rotate-scale matrix composed with the parent's in double, and
// the four quad corners with their colours and the origin. No flags, no channel matrices, no
// records: the floor the player's own bookkeeping is measured against.
struct PlainKey {
    int frame;
    float value;
};
struct PlainCast {
    PlainKey keys[5][3];
    unsigned colour[2];
    int parent;
};

float plainTrack(const PlainKey* keys, int n, float t)
{
    int i = 0;
    while (i < n && !(float(keys[i].frame) > t))
        ++i;
    if (i == 0)
        return keys[0].value;
    if (i == n)
        return keys[n - 1].value;
    const PlainKey& p = keys[i - 1];
    const PlainKey& q = keys[i];
    return float(double(p.value) +
                 (double(q.value) - double(p.value)) * double(t - float(p.frame)) / double(q.frame - p.frame));
}

void BM_PlainTransformTree(benchmark::State& state)
{
    std::vector<PlainCast> casts(kCasts);
    for (int i = 0; i < kCasts; ++i) {
        PlainCast& c = casts[std::size_t(i)];
        c.parent = parentOf(i);
        c.colour[0] = 0xFFFFFFFFu;
        c.colour[1] = 0x80FF8040u;
        for (int t = 0; t < 5; ++t)
            for (int k = 0; k < 3; ++k) {
                const float v = keyValue(i, t, k);
                c.keys[t][k] = {k * 60, t >= 3 ? 0.5f + v / 50.0f : v};
            }
    }
    struct World {
        float m[6];
        unsigned colour;
        float corners[8];
        unsigned cornerColours[4];
        float origin[2];
    };
    std::vector<World> world(std::size_t(kPlayers) * kCasts);
    std::vector<float> frames(kPlayers);
    for (int p = 0; p < kPlayers; ++p)
        frames[std::size_t(p)] = float(p);
    for (auto _ : state) {
        for (int p = 0; p < kPlayers; ++p) {
            const float f = frames[std::size_t(p)];
            World* w = &world[std::size_t(p) * kCasts];
            for (int i = 0; i < kCasts; ++i) {
                const PlainCast& c = casts[std::size_t(i)];
                float v[5];
                for (int t = 0; t < 5; ++t)
                    v[t] = plainTrack(c.keys[t], 3, f);
                unsigned colour = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const double a = double((c.colour[0] >> shift) & 0xFF), b = double((c.colour[1] >> shift) & 0xFF);
                    colour |= (unsigned(float(a + (b - a) * double(f) / double(kEnd))) & 0xFF) << shift;
                }
                const float angle = float(double(v[2]) * 0.017453279346227646);
                const float co = float(std::cos(double(angle))), si = float(std::sin(double(angle)));
                const float l[6] = {co * v[3], si * v[4], v[0], -si * v[3], co * v[4], v[1]};
                World& o = w[i];
                if (c.parent < 0) {
                    for (int k = 0; k < 6; ++k)
                        o.m[k] = l[k];
                    o.colour = colour;
                } else {
                    const float* q = w[c.parent].m;
                    for (int r = 0; r < 2; ++r) {
                        o.m[3 * r + 0] = float(double(q[3 * r]) * l[0] + double(q[3 * r + 1]) * l[3]);
                        o.m[3 * r + 1] = float(double(q[3 * r]) * l[1] + double(q[3 * r + 1]) * l[4]);
                        o.m[3 * r + 2] = float(double(q[3 * r]) * l[2] + double(q[3 * r + 1]) * l[5] + q[3 * r + 2]);
                    }
                    unsigned mixed = 0;
                    for (int shift = 0; shift < 32; shift += 8)
                        mixed |= (((w[c.parent].colour >> shift) & 0xFF) * ((colour >> shift) & 0xFF) / 255) << shift;
                    o.colour = mixed;
                }
                const float local[8] = {0, 0, 32, 0, 0, 32, 32, 32};
                for (int k = 0; k < 4; ++k) {
                    o.corners[2 * k] = float(double(o.m[0]) * local[2 * k] + double(o.m[1]) * local[2 * k + 1] + o.m[2]);
                    o.corners[2 * k + 1] =
                        float(double(o.m[3]) * local[2 * k] + double(o.m[4]) * local[2 * k + 1] + o.m[5]);
                }
                // The quad's corners take the accumulated colour, as a draw record's do.
                for (int k = 0; k < 4; ++k) {
                    unsigned mixed = 0;
                    for (int shift = 0; shift < 32; shift += 8)
                        mixed |= ((0xFFu * ((o.colour >> shift) & 0xFF)) / 255) << shift;
                    o.cornerColours[k] = mixed;
                }
                o.origin[0] = o.m[2];
                o.origin[1] = o.m[5];
            }
            frames[std::size_t(p)] = f + 1.0f >= float(kEnd) ? 0.0f : f + 1.0f;
        }
        benchmark::DoNotOptimize(world[std::size_t(kCasts) - 1].corners[7]);
    }
    state.SetItemsProcessed(state.iterations() * kPlayers * kCasts);
}
BENCHMARK(BM_PlainTransformTree)->Unit(benchmark::kMicrosecond);

} // namespace
