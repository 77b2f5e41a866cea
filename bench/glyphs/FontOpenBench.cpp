// Opening a 16 MB CJK TrueType collection from memory, beside FreeType.
#include "BenchFonts.h"

#include "glyphs/Font.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Times the opening of one in-memory font collection, through the engine's font class and through
// FreeType. Both benchmarks read the file before the timed loop, so disk access stays out of the
// result, and both report file size times iterations as bytes processed.
void BM_OpenCjkCollection(benchmark::State& state)
{
    const auto bytes = benchfonts::readFile(benchfonts::kZenHei);
    if (bytes.empty()) {
        state.SkipWithError("font missing");
        return;
    }
    for (auto _ : state) {
        // A new font each pass, so every open starts from nothing; its destructor is timed too.
        garnet::fit::Font font;
        benchmark::DoNotOptimize(font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0, 0));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

void BM_FreeTypeOpenCjkCollection(benchmark::State& state)
{
    const auto bytes = benchfonts::readFile(benchfonts::kZenHei);
    FT_Library lib;
    // One library serves all passes, so its set-up is not timed.
    FT_Init_FreeType(&lib);
    for (auto _ : state) {
        FT_Face face = nullptr;
        FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face);
        // A first look-up makes FreeType read its character map too.
        benchmark::DoNotOptimize(FT_Get_Char_Index(face, 0x6F22));
        // FreeType reads from the caller's buffer without copying it, so the bytes must outlive
        // the face.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}

} // namespace

BENCHMARK(BM_OpenCjkCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeOpenCjkCollection)->Unit(benchmark::kMillisecond);
