// Glyphs rendered per second: the outline engine through the bridge beside FreeType on the same glyphs.
#include "BenchFonts.h"

#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"

#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Arguments: pixels per em, mono (1) or coverage (0), kanji (1) or Latin (0).
void BM_OutlineEngine(benchmark::State& state)
{
    const bool kanji = state.range(2) != 0;
    const auto bytes = benchfonts::readFile(kanji ? benchfonts::kIpaGothic : benchfonts::kDejaVu);
    garnet::fit::Font font;
    if (bytes.empty() || !font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0)) {
        state.SkipWithError("font missing");
        return;
    }
    std::vector<std::uint16_t> glyphs;
    // Codes become glyph indices before the timed loop, so character look-up is not part of the
    // result.
    for (std::uint16_t c : kanji ? benchfonts::kanjiCodes() : benchfonts::latinCodes())
        glyphs.push_back(font.glyphForUnicode(c));
    // The sizes in use convert without remainder: 16 px gives 12 points, 24 gives 18 and 48 gives
    // 36. Integer division would cut other sizes down, for example 20 px to 15 but 22 px to 16
    // instead of 16.5.
    garnet::fit::Rasterizer r;
    // The bridge takes points, 96 / 72 pixels each.
    r.setup(&font, std::int32_t(state.range(0) * 72 / 96), 0,
            state.range(1) ? 0u : std::uint32_t(garnet::fit::kRasterAntiAlias), -1);
    // Access is opened once around the whole loop, so its cost is not counted per glyph.
    font.beginAccess();
    for (auto _ : state)
        for (std::uint16_t g : glyphs) {
            r.renderGlyph(g, false, -1);
            benchmark::DoNotOptimize(r.bitmap()[0]);
        }
    font.endAccess();
    state.SetItemsProcessed(state.iterations() * std::int64_t(glyphs.size()));
}

void BM_FreeType(benchmark::State& state)
{
    const bool kanji = state.range(2) != 0;
    const auto bytes = benchfonts::readFile(kanji ? benchfonts::kIpaGothic : benchfonts::kDejaVu);
    FT_Library lib;
    FT_Init_FreeType(&lib);
    FT_Face face;
    // An empty file stops the test before FreeType is called; otherwise a non-zero result means
    // that no face was made, so only the library is released below.
    if (bytes.empty() || FT_New_Memory_Face(lib, bytes.data(), FT_Long(bytes.size()), 0, &face)) {
        state.SkipWithError("font missing");
        FT_Done_FreeType(lib);
        return;
    }
    // Width 0 means the same as the height. FreeType takes pixels directly, so no conversion to
    // points is needed here.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(state.range(0)));
    std::vector<FT_UInt> glyphs;
    for (std::uint16_t c : kanji ? benchfonts::kanjiCodes() : benchfonts::latinCodes())
        glyphs.push_back(FT_Get_Char_Index(face, c));
    const bool mono = state.range(1) != 0;
    for (auto _ : state)
        for (FT_UInt g : glyphs) {
            // The load target and the render mode below both follow the mono flag and must change
            // together.
            FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | (mono ? FT_LOAD_TARGET_MONO : 0));
            FT_Render_Glyph(face->glyph, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(glyphs.size()));
    // The face goes first, because closing the library also destroys the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

// Adds 2 x 2 x 3 = 12 runs to a benchmark. The order px, mono, kanji must match the range(0),
// range(1) and range(2) that the benchmarks read.
void sizes(benchmark::internal::Benchmark* b)
{
    // On a shared machine the fastest repetition is the one least disturbed.
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ArgNames({"px", "mono", "kanji"});
    for (int kanji : {0, 1})
        for (int mono : {0, 1})
            for (int px : {16, 24, 48})
                b->Args({px, mono, kanji});
}

} // namespace

BENCHMARK(BM_OutlineEngine)->Apply(sizes);
BENCHMARK(BM_FreeType)->Apply(sizes);
