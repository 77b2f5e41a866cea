// 50 2D animation players of 100 casts updated per frame, beside a plain transform-tree evaluation of the same casts.
#include "BenchScene.h"

#include "anim2d/RecordPlayer.h"
#include "objects/ObjectSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace anim2d_bench;

// Players updated once per benchmark iteration (one frame each).
void BM_MicaPlayers(benchmark::State& state)
{
    obsidian::initialize(0);
    {
        // The inner scope destroys the byte buffers and the player vector before
        // obsidian::terminate() runs. The buffers also outlive the scene and crops created from
        // them.
        const SceneData d = buildData();
        mica::Scene* scene = mica::Scene::createFromMemory(d.scene.data(), obsidian::u32(d.scene.size()));
        mica::TexCrops* crops = mica::TexCrops::createFromMemory(d.crops.data(), obsidian::u32(d.crops.size()));
        std::vector<std::unique_ptr<zirconMica::RecordPlayer>> players;
        int model = 0;
        for (int p = 0; p < kPlayers; ++p) {
            players.push_back(std::make_unique<zirconMica::RecordPlayer>());
            // The players share one scene and one crop table and differ in their start frame, 0 to
            // 49, so a single iteration samples many points of the tracks.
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
        // An item is one cast of one player, 5000 per iteration. The plain benchmark counts the
        // same way, so the two rates compare directly.
        state.SetItemsProcessed(state.iterations() * kPlayers * kCasts);
        // The players go first, since they were set up with the scene and crops released next.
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
// The rows of keys follow the track order of buildData(): x, y, rotation, x scale, y scale. The
// two colours belong to frames 0 and kEnd.
struct PlainCast {
    PlainKey keys[5][3];
    unsigned colour[2];
    int parent;
};

// Finds the first key later than t and interpolates from the key before it; outside the keys the
// nearest end value holds. Keys must ascend by frame and n must be at least 1. The divisor is
// positive because p.frame <= t < q.frame. With values 1, 30 and 9 at frames 0, 60 and 120, t = 90
// gives 19.5.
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
        // Two rows of three, with the translation in m[2] and m[5]. The corners are four x, y
        // pairs.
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
            // Each player owns a run of kCasts entries, so a cast's parent index can be used
            // directly within w.
            World* w = &world[std::size_t(p) * kCasts];
            for (int i = 0; i < kCasts; ++i) {
                const PlainCast& c = casts[std::size_t(i)];
                float v[5];
                for (int t = 0; t < 5; ++t)
                    v[t] = plainTrack(c.keys[t], 3, f);
                unsigned colour = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Each 8-bit channel is interpolated on its own and truncated: the lowest goes
                    // from 255 to 64, so frame 60 gives 159.5, stored as 159.
                    const double a = double((c.colour[0] >> shift) & 0xFF), b = double((c.colour[1] >> shift) & 0xFF);
                    colour |= (unsigned(float(a + (b - a) * double(f) / double(kEnd))) & 0xFF) << shift;
                }
                // The rotation track is in degrees, while cos and sin take radians.
                const float angle = float(double(v[2]) * 0.017453279346227646);
                const float co = float(std::cos(double(angle))), si = float(std::sin(double(angle)));
                const float l[6] = {co * v[3], si * v[4], v[0], -si * v[3], co * v[4], v[1]};
                World& o = w[i];
                if (c.parent < 0) {
                    for (int k = 0; k < 6; ++k)
                        o.m[k] = l[k];
                    o.colour = colour;
                } else {
                    // The parent's entry already holds this frame's result because its index is
                    // lower; in another order it would still hold the previous frame's. Only the
                    // third column adds the parent's translation.
                    const float* q = w[c.parent].m;
                    for (int r = 0; r < 2; ++r) {
                        o.m[3 * r + 0] = float(double(q[3 * r]) * l[0] + double(q[3 * r + 1]) * l[3]);
                        o.m[3 * r + 1] = float(double(q[3 * r]) * l[1] + double(q[3 * r + 1]) * l[4]);
                        o.m[3 * r + 2] = float(double(q[3 * r]) * l[2] + double(q[3 * r + 1]) * l[5] + q[3 * r + 2]);
                    }
                    unsigned mixed = 0;
                    // Channels multiply as fractions of 255, rounding down: 159 under a parent of
                    // 159 gives 99. The fade therefore deepens with each level of the tree.
                    for (int shift = 0; shift < 32; shift += 8)
                        mixed |= (((w[c.parent].colour >> shift) & 0xFF) * ((colour >> shift) & 0xFF) / 255) << shift;
                    o.colour = mixed;
                }
                // Corners of the 32 by 32 quad, the size buildData() gives its faces, from the
                // local origin to the opposite corner.
                const float local[8] = {0, 0, 32, 0, 0, 32, 32, 32};
                for (int k = 0; k < 4; ++k) {
                    o.corners[2 * k] = float(double(o.m[0]) * local[2 * k] + double(o.m[1]) * local[2 * k + 1] + o.m[2]);
                    o.corners[2 * k + 1] =
                        float(double(o.m[3]) * local[2 * k] + double(o.m[4]) * local[2 * k + 1] + o.m[5]);
                }
                // The quad's corners take the accumulated colour, as a draw record's do.
                for (int k = 0; k < 4; ++k) {
                    // A factor of 0xFF leaves each channel as it was, since 255 * c / 255 is c.
                    unsigned mixed = 0;
                    for (int shift = 0; shift < 32; shift += 8)
                        mixed |= ((0xFFu * ((o.colour >> shift) & 0xFF)) / 255) << shift;
                    o.cornerColours[k] = mixed;
                }
                o.origin[0] = o.m[2];
                o.origin[1] = o.m[5];
            }
            // Wraps on reaching kEnd, so frame 119 is followed by 0 and the colour's end key is
            // approached but not reached.
            frames[std::size_t(p)] = f + 1.0f >= float(kEnd) ? 0.0f : f + 1.0f;
        }
        benchmark::DoNotOptimize(world[std::size_t(kCasts) - 1].corners[7]);
    }
    state.SetItemsProcessed(state.iterations() * kPlayers * kCasts);
}
BENCHMARK(BM_PlainTransformTree)->Unit(benchmark::kMicrosecond);

} // namespace
