// The handle layer: loader latency with five reads in flight beside sequential reads; sprite batching beside a plain vertex stream.
#include "GameLib/FileSource.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/ResourceHandle.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/TextureHandle.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A read that takes a fixed number of frames, as a device read of a small file does.
class TimedRead : public glb::FileRead {
public:
    explicit TimedRead(int frames) : _left(frames) {}
    bool start(const char*) override { return _started = true; }
    State state() const override
    {
        // Polls before start() do not use up the count, so time spent queued is not taken as
        // reading time.
        if (!_started)
            return State::kWaiting;
        // Each poll after the start counts as one frame. With 4, the first three polls answer
        // kWaiting and the fourth kDone; later polls stay at kDone because the count only falls.
        return --_left <= 0 ? State::kDone : State::kWaiting;
    }
    const void* data() const override { return _bytes; }
    std::uint32_t size() const override { return sizeof _bytes; }

private:
    // Mutable because state() is const yet counts down.
    mutable int _left;
    bool _started = false;
    std::uint8_t _bytes[64] = {};
};

class TimedSource : public glb::FileSource {
public:
    // Each request gets its own read with its own countdown; the source keeps no pointer to it.
    glb::FileRead* makeRead() override { return new TimedRead(4); }
};

// Ties a request to the life of an object: making the handle requests the name, destroying it
// releases the name.
class NamedHandle : public glb::ResourceHandle {
public:
    explicit NamedHandle(const std::string& name) { requestName(name.c_str()); }
    ~NamedHandle() override { releaseName(); }
};

// 300 small files; the counter is the number of frames until all are loaded.
void loaderLatency(benchmark::State& state)
{
    const std::int32_t inFlight = std::int32_t(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("file" + std::to_string(i) + ".brm");
    double frames = 0;
    for (auto _ : state) {
        TimedSource source;
        glb::ResourceLoader loader(&source);
        loader.init({inFlight, 1024});
        // The handles are given no loader of their own, so the global one has to be set before the
        // first is made.
        glb::setResourceLoader(&loader);
        std::vector<std::unique_ptr<NamedHandle>> handles;
        for (const std::string& n : names)
            handles.push_back(std::make_unique<NamedHandle>(n));
        int f = 0;
        // One update is one frame; the loop ends when no request is left open.
        while (loader.getRequestCount() > 0) {
            loader.update();
            ++f;
        }
        frames = f;
        // The handles release their names while the loader is still installed, and one more update
        // follows. The global pointer is then cleared, since the loader dies at the end of this
        // pass.
        handles.clear();
        loader.update();
        glb::setResourceLoader(nullptr);
    }
    state.counters["frames"] = frames;
}
BENCHMARK(loaderLatency)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond);

// A renderer on the memory backend for the sprite benchmarks.
jasper::System* renderer()
{
    // Built on the first call and kept for the life of the process. A failed start is kept as
    // null, so later calls do not try again.
    static jasper::System* system = [] {
        // The final 0 leaves a driver already chosen in the environment in place.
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

// 1000 rectangles a frame; every `split` rectangles the texture changes (0: never).
void spriteBatching(benchmark::State& state)
{
    if (renderer() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    const int split = int(state.range(0));
    glb::TextureHandle a, b;
    a.createDynamic(4, 4, 1, 0);
    b.createDynamic(4, 4, 1, 0);
    glb::SpriteHandle sprite(true, 1000);
    std::uint32_t batches = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // With split 100 the texture is set at rectangles 0, 100, 200 and so on, ten times a
            // frame, a and b in turn; with split 1 it changes at every rectangle.
            if (split > 0 && i % split == 0)
                sprite.setTexture((i / split) % 2 == 0 ? &a : &b);
            // A grid of 40 columns and 25 rows at a 32-pixel pitch: rectangle 41 lands at x 32, y
            // 32.
            sprite.putRect(float(i % 40) * 32, float(i / 40) * 32, 30, 30, ore::Color32(255, 255, 255, 255));
        }
        // The closed batches plus the one still open, read before flush ends the frame.
        batches = sprite.getClosed() + 1;
        sprite.flush(nullptr);
    }
    // The rate counter divides by elapsed seconds. The 1000 above is rectangles per frame, and the
    // one below turns seconds into milliseconds.
    state.counters["quads/ms"] = benchmark::Counter(1000.0 * double(state.iterations()) / 1000.0,
                                                    benchmark::Counter::kIsRate);
    state.counters["batches"] = batches;
}
BENCHMARK(spriteBatching)->Arg(0)->Arg(100)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same 1000 rectangles written into a plain array in the same vertex layout.
void plainStream(benchmark::State& state)
{
    // Six vertices of 24 bytes per rectangle, 144,000 bytes in all.
    std::vector<std::uint8_t> buffer(1000 * 6 * 24);
    for (auto _ : state) {
        std::uint8_t* out = buffer.data();
        for (int i = 0; i < 1000; ++i) {
            const float x = float(i % 40) * 32, y = float(i / 40) * 32;
            const float corners[6][5] = {{x, y, 0, 0, 0},           {x + 30, y, 0, 1, 0},      {x, y + 30, 0, 0, 1},
                                         {x + 30, y, 0, 1, 0},      {x + 30, y + 30, 0, 1, 1}, {x, y + 30, 0, 0, 1}};
            for (const auto& c : corners) {
                // Five floats, position and texture coordinates, fill 20 bytes; the colour takes
                // the last 4, all 255 as in the sprite test.
                std::memcpy(out, c, 20);
                std::memset(out + 20, 0xFF, 4);
                out += 24;
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["quads/ms"] = benchmark::Counter(1000.0 * double(state.iterations()) / 1000.0,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(plainStream)->Unit(benchmark::kMicrosecond);

} // namespace
