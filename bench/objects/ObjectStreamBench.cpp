// Benchmarks: LZW compress and decompress beside zlib's deflate and inflate, and object-stream restore.
#include "TestSchema.h"

#include "objects/ChunkProcessor.h"
#include "objects/ObjectDatabase.h"
#include "objects/ObjectSystem.h"
#include "objects/Stream.h"
#include "objects/StreamWriter.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<obsidian::u8>;

// Keeps the object system up for a scope. The benchmarks declare it first, so it is destroyed
// after their buffers.
struct System {
    System() { obsidian::initialize(0); }
    ~System() { obsidian::terminate(); }
};

// A 10,000-object stream: nodes with names, arrays and references to each other.
const Bytes& sceneStream()
{
    // Built once, on the first call, which must come while the object system is running. Later
    // calls return the same bytes, even after the system has been restarted.
    static const Bytes bytes = [] {
        obsidian::StreamWriter w;
        std::vector<demo::Node*> nodes;
        for (int i = 0; i < 10000; ++i) {
            auto* n = w.create<demo::Node>();
            n->_id = i;
            n->_name = i % 2 ? "mesh" : "joint";
            n->_bytes.resize(8);
            // Node i hangs under node i / 2, for example 9 under 4 and 9999 under 4999. That node
            // always exists already, so these references point backwards; node 0 has no parent.
            n->_parent = nodes.empty() ? nullptr : nodes[std::size_t(i / 2)];
            nodes.push_back(n);
        }
        // Some forward links too.
        for (int i = 0; i + 7 < 10000; i += 7) {
            // Every seventh node points seven ahead: 0 to 7, 7 to 14, up to 9989 to 9996. The loop
            // bound keeps the target inside the list.
            nodes[std::size_t(i)]->_links.resize(1);
            nodes[std::size_t(i)]->_links.set(0, nodes[std::size_t(i + 7)]);
        }
        return w.bytes();
    }();
    return bytes;
}

// Data of the kind the files hold: the object stream, plus random bytes.
Bytes sampleData(bool random)
{
    if (!random)
        return sceneStream();
    // The fixed seed gives the same bytes in every run, so the packers can be compared on equal
    // input.
    std::mt19937 generator(5);
    // Each byte takes one of 16 values and so carries about 4 bits, which puts the best ratio to
    // expect near 0.5.
    Bytes bytes(1 << 20);
    for (auto& b : bytes)
        b = obsidian::u8(generator() % 16);
    return bytes;
}

void lzwCompress(benchmark::State& state)
{
    System system;
    const Bytes data = sampleData(state.range(0) != 0);
    // The packed result is a temporary, so making and freeing it is part of the time.
    for (auto _ : state)
        benchmark::DoNotOptimize(obsidian::lzwCompress(data.data(), data.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

void lzwDecompress(benchmark::State& state)
{
    System system;
    const Bytes data = sampleData(state.range(0) != 0);
    const Bytes packed = obsidian::lzwCompress(data.data(), data.size());
    Bytes out;
    for (auto _ : state) {
        obsidian::lzwDecompress(packed.data(), packed.size(), out);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts unpacked bytes, as the compress tests do, so speeds in both directions compare
    // directly.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    // Packed size over unpacked size: lower is better, and above 1 the data grew.
    state.counters["ratio"] = double(packed.size()) / double(data.size());
}

void zlibDeflate(benchmark::State& state)
{
    System system; // the object stream is made through the object system
    const Bytes data = sampleData(state.range(0) != 0);
    // compressBound gives the worst-case size, so deflate cannot run out of room.
    Bytes out(compressBound(uLong(data.size())));
    for (auto _ : state) {
        // The length is capacity on entry and bytes written on return, so it is set afresh each
        // pass; otherwise the next call would see the last packed size as its limit.
        uLongf n = uLongf(out.size());
        compress2(out.data(), &n, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}

void zlibInflate(benchmark::State& state)
{
    System system;
    const Bytes data = sampleData(state.range(0) != 0);
    Bytes packed(compressBound(uLong(data.size())));
    uLongf packedSize = uLongf(packed.size());
    // Afterwards packedSize holds the real length while the vector keeps its worst-case size, so
    // the code below uses packedSize and not packed.size().
    compress2(packed.data(), &packedSize, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION);
    Bytes out(data.size());
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        uncompress(out.data(), &n, packed.data(), packedSize);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
    state.counters["ratio"] = double(packedSize) / double(data.size());
}

void restore(benchmark::State& state)
{
    // Initialised by hand rather than through System, because the flags depend on the argument. It
    // has to precede sceneStream(), which may build the stream here.
    obsidian::initialize(state.range(0) != 0 ? obsidian::u32(obsidian::kInitCheckCrc) : 0u);
    const Bytes& bytes = sceneStream();
    for (auto _ : state) {
        obsidian::MemoryStream stream;
        stream.open(bytes.data(), obsidian::u32(bytes.size()));
        obsidian::ChunkProcessorBinary processor;
        obsidian::ObjectDatabase* db = processor.restore(&stream);
        // The object count is checked as well, so a partly restored stream is reported as an
        // error.
        if (db == nullptr || db->getObjectCount() != 10000)
            state.SkipWithError("restore failed");
        // Destroying the restored objects is timed along with restoring them; deleting null does
        // nothing.
        delete db;
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * 10000);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    obsidian::terminate();
}

} // namespace

// Argument: 0 the 10,000-object stream, 1 a megabyte of 16-symbol random bytes.
BENCHMARK(lzwCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(lzwDecompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(zlibDeflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(zlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Argument: 1 with the checksum switch, 0 without.
BENCHMARK(restore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
