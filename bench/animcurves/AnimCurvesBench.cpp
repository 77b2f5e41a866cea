// Node matrices per second for 64 nodes with 100 keys a curve, and the same work as plain Hermite plus slerp.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "AnimFixture.h"
#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/AnimationBridge.h"
#include "jade_jasper/JadeSystem.h"
#include "objects/ObjectSystem.h"

// Every allocation of the program is counted: the sampling loop reports how
// many it made per frame (none expected). The replacements pair malloc and
// free, which the compiler cannot see through.
std::atomic<std::size_t> g_allocations{0};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The standard new[] forwards to this operator, so arrays are counted too. Only allocations are
// counted, never frees, so the counter just grows and a difference of two readings is the number
// made in between.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call this sized form instead of the plain one; both must free what malloc gave.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kNodes = 64, kKeys = 100;

// Builds the animation in memory: seven float curves per node, the first three for translation and
// the other four for rotation, with one key on each frame from 0 to 99.
animfixture::AnimBuilder sixtyFourNodes()
{
    animfixture::AnimBuilder b;
    b.frameNumber = kKeys;
    for (int n = 0; n < kNodes; ++n) {
        b.names.push_back("node" + std::to_string(n));
        animfixture::NodeRecord r;
        r.flags = 0x1 | 0x2;
        for (int c = 0; c < 7; ++c) {
            std::vector<animfixture::FloatKey> keys;
            for (int k = 0; k < kKeys; ++k) {
                // The phase c makes the three translation curves differ. The rotation starts at
                // (0, 0, 0, 1) for k = 0 and turns slowly, staying near unit length.
                const float v = c >= 3 ? (c == 6 ? std::cos(k * 0.01f) : std::sin(k * 0.01f) * 0.5f) : std::sin(k * 0.1f + c);
                keys.push_back({v, 0.1f, std::uint16_t(k), 0});
            }
            animfixture::Triple t = animfixture::addFloatKeys(b, keys);
            if (c < 3)
                r.translation[c] = t;
            else
                r.rotation[c - 3] = t;
        }
        b.nodes.push_back(r);
    }
    return b;
}

void BM_NodeMatrices(benchmark::State& state)
{
    obsidian::initialize(0);
    jade::jadeSystem::create(4, 10);
    const animfixture::Bytes file = sixtyFourNodes().file();
    jade::AnimDatabase* db = jade::createAnimDatabase(file.data(), file.size(), 0);
    if (db == nullptr) {
        state.SkipWithError("the animation does not load");
        return;
    }
    // The bridge is reached through the database, so it is used only before db->release().
    const jade::AnimationBridge* bridge = db->_nodeBridge;
    float t = 0.0f;
    agate::Matrix34 sink{};
    std::size_t allocations = 0;
    for (auto _ : state) {
        // The readings enclose only the node loop, which keeps the setup and the benchmark's own
        // allocations out of the count.
        const std::size_t before = g_allocations.load(std::memory_order_relaxed);
        for (std::uint32_t n = 0; n < kNodes; ++n) {
            sink = bridge->getNodeMatrix(n, t);
            benchmark::DoNotOptimize(sink);
        }
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        // The uneven step makes most samples fall between keys. The time restarts on reaching 99,
        // the last key's frame, after about 268 frames.
        t += 0.37f;
        if (t >= kKeys - 1)
            t = 0.0f;
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    db->release();
    jade::jadeSystem::destroy();
    obsidian::terminate();
}

// The same curves as plain arrays: a linear key search, the cubic Hermite
// and a slerp with the library's sine; what the bridge is measured against.
struct Key {
    // The order matters: the curves below are filled by position as value, tangent, frame.
    float value, tangent, frame;
};

// Needs at least two keys with rising frames, since the segment's length is a divisor.
float hermite(const std::vector<Key>& keys, float t)
{
    std::size_t i = 0;
    // Stopping at the last but one key keeps i + 1 in range; a time past the end uses the last
    // segment. For t = 37.37 with a key per frame, i is 37 and s about 0.37.
    while (i + 2 < keys.size() && t >= keys[i + 1].frame)
        ++i;
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    const float s = (t - a.frame) / (b.frame - a.frame);
    // At s = 0 this gives a.value and at s = 1 b.value. Tangents are slopes per frame, hence the
    // factor t - a.frame. Values 0 and 1 with flat tangents give 0.5 at s = 0.5.
    return a.value + s * s * (2 * s - 3) * (a.value - b.value) + (s - 1) * (s * b.tangent + (s - 1) * a.tangent) * (t - a.frame);
}

void BM_PlainHermiteSlerp(benchmark::State& state)
{
    std::vector<std::vector<Key>> curves(kNodes * 7);
    for (int c = 0; c < kNodes * 7; ++c)
        for (int k = 0; k < kKeys; ++k)
            curves[std::size_t(c)].push_back({std::sin(k * 0.1f + float(c)), 0.1f, float(k)});
    float t = 0.0f;
    for (auto _ : state) {
        for (int n = 0; n < kNodes; ++n) {
            // Node n owns the seven curves from n * 7: three for translation, then four for
            // rotation.
            const std::vector<Key>* c = &curves[std::size_t(n) * 7];
            const agate::Vector3 tr{hermite(c[0], t), hermite(c[1], t), hermite(c[2], t)};
            // Rotation is read at the whole frames on either side and blended: t = 12.58 reads
            // frames 12 and 13 and slerps by 0.58. Translation is read at t itself.
            const float fi = std::trunc(t);
            const agate::Quaternion qa{hermite(c[3], fi), hermite(c[4], fi), hermite(c[5], fi), hermite(c[6], fi)};
            const agate::Quaternion qb{hermite(c[3], fi + 1), hermite(c[4], fi + 1), hermite(c[5], fi + 1),
                                       hermite(c[6], fi + 1)};
            agate::Matrix34 m = jade::composeNodeMatrix(tr, jade::slerp(qa, qb, t - fi), {1, 1, 1});
            benchmark::DoNotOptimize(m);
        }
        t += 0.37f;
        // Restarting at 98 keeps fi + 1 at 98 or below, inside the keys.
        if (t >= kKeys - 2)
            t = 0.0f;
    }
    // One item is one node matrix, as in BM_NodeMatrices, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kNodes);
}

} // namespace

BENCHMARK(BM_NodeMatrices);
BENCHMARK(BM_PlainHermiteSlerp);
