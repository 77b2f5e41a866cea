// Text layout and mesh building per 1,000 characters, and a cold page fill with 24 px kanji beside FreeType.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "opal/FontManager.h"
#include "opal/FontStringParser.h"
#include "opal/FontText.h"
#include "opal/TextMesh.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"

#include "opal/GlyphRecord.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Every heap allocation of the process is counted (malloc is replaced, so new and the engine's own
// allocator are seen too), so a benchmark can show that its frame loop makes none.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}
namespace {
std::atomic<std::uint64_t> gAllocations{0};
}
extern "C" {
void* malloc(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* block, std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}

namespace {

// 24 px at the 96 dpi the outline back-end assumes: 18 points.
constexpr std::uint16_t kKanjiPoints = 18;
constexpr int kKanjiPixels = 24;

const char* kFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

std::vector<std::uint16_t> kanji(std::size_t n)
{
    std::vector<std::uint16_t> codes;
    for (std::uint16_t c = 0x4E00; codes.size() < n; ++c)
        codes.push_back(c);
    return codes;
}

// setTextByCodes + buildMesh of 1,000 mixed characters in place: no allocation after the first frame.
void BM_LayoutAndMesh1000(benchmark::State& state)
{
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("font missing");
        return;
    }
    opal::FontManager::create(1, 5);
    auto* driver = new opal::FontDriverFiT(1, 2048);
    opal::FontManager::getInstance()->registerDriver(driver);
    opal::FontResourceFiT font;
    font.loadPrimary(kFont);
    opal::FontManager::getInstance()->openSlot(1, &font);
    {
        opal::FontText text(1, 0, 1024, false);
        opal::FontStringParser parser;
        opal::GlyphAttr attr = text.getAttr();
        attr.nWidth = attr.nHeight = 18;
        text.setAttr(attr);
        std::vector<std::uint16_t> codes;
        const std::u16string sample = u"あいうえおカキクケコ日本語ABCDEFabcdef0123";
        while (codes.size() < 1000)
            codes.insert(codes.end(), sample.begin(), sample.end());
        codes.resize(1000);
        codes.push_back(0);
        opal::TextMesh* mesh = text.createTextMesh(0);
        text.setTextByCodes(codes.data(), parser); // draws the glyphs once
        for (auto _ : state) {
            text.setTextByCodes(codes.data(), parser);
            benchmark::DoNotOptimize(text.buildMesh(mesh, 0));
            opal::TextMesh::commit(mesh);
            opal::TextMesh::resetCounts(&text);
        }
        state.SetItemsProcessed(state.iterations() * 1000);
        state.counters["pool_bytes_per_texture"] = double(text._mapVertices.begin()->second.sizeBytes);
    }
    opal::FontManager::destroy();
}
BENCHMARK(BM_LayoutAndMesh1000)->Unit(benchmark::kMicrosecond);

// setTextByString on 1,000 characters of marked-up Shift-JIS (colour, size, slot, offset and spacing
// sequences, line breaks), layout, mesh build and commit, as a frame runs them; the allocations
// per frame are counted (they must be 0) and the memory of the text object is noted.
void BM_MarkedUpShiftJisFrame1000(benchmark::State& state)
{
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("font missing");
        return;
    }
    opal::FontManager::create(1, 5);
    auto* driver = new opal::FontDriverFiT(1, 2048);
    opal::FontManager::getInstance()->registerDriver(driver);
    opal::FontResourceFiT font;
    font.loadPrimary(kFont);
    opal::FontManager::getInstance()->openSlot(1, &font);
    opal::FontManager::getInstance()->openSlot(2, &font);
    {
        // 20 characters a piece, 50 pieces: kana and kanji in Shift-JIS, Latin, and sequences.
        const std::string piece = "\x82\xa0\x82\xa2\x82\xa4$C[FF0000FF]\x93\xfa\x96\x7b\x8c\xea$F[2]$P[14]ABCDE"
                                  "$M[2]fghij$T[0:-2]klmn$C$F$P$M$T$N";
        std::string text;
        for (int i = 0; i < 50; ++i)
            text += piece;
        const std::uint64_t beforeSetUp = gAllocations.load();
        opal::FontText object(1, 0, 8192, false);
        opal::FontStringParser parser;
        opal::GlyphAttr attr = object.getAttr();
        attr.nWidth = attr.nHeight = 18;
        object.setAttr(attr);
        opal::TextMesh* mesh = object.createTextMesh(0);
        const std::int32_t drawn = object.setTextByString(text.c_str(), parser); // draws the glyphs once
        object.buildMesh(mesh, 0);
        opal::TextMesh::resetCounts(&object);
        const std::uint64_t before = gAllocations.load();
        state.counters["set_up_allocations"] = double(before - beforeSetUp); // the counter does see them
        for (auto _ : state) {
            benchmark::DoNotOptimize(object.setTextByString(text.c_str(), parser));
            benchmark::DoNotOptimize(object.buildMesh(mesh, 0));
            opal::TextMesh::commit(mesh);
            opal::TextMesh::resetCounts(&object);
        }
        const double frames = double(state.iterations());
        state.counters["allocations_per_frame"] = frames > 0 ? double(gAllocations.load() - before) / frames : 0.0;
        state.counters["drawn_glyphs"] = double(drawn);
        std::size_t pools = 0;
        for (const auto& [key, pool] : object._mapVertices)
            pools += pool.sizeBytes;
        state.counters["pool_bytes"] = double(pools);
        state.counters["work_bytes"] = double(std::size_t(object._nCapacity) *
                                              (1 + sizeof(std::uint16_t) + sizeof(opal::GlyphRecord)));
        state.SetItemsProcessed(state.iterations() * 1000);
        state.SetLabel("per 1,000 characters");
    }
    opal::FontManager::destroy();
}
BENCHMARK(BM_MarkedUpShiftJisFrame1000)->Unit(benchmark::kMicrosecond);

// A fresh 2048 page filled with 500 kanji at 24 px.
void BM_ColdPageFill24px(benchmark::State& state)
{
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("font missing");
        return;
    }
    opal::FontResourceFiT font;
    font.loadPrimary(kFont);
    const auto codes = kanji(500);
    for (auto _ : state) {
        state.PauseTiming();
        auto driver = std::make_unique<opal::FontDriverFiT>(1, 2048);
        state.ResumeTiming();
        for (std::uint16_t c : codes) {
            opal::GlyphAttr a;
            a.nCode = c;
            a.nWidth = a.nHeight = kKanjiPoints;
            benchmark::DoNotOptimize(driver->getGlyph(&font, a));
        }
        state.PauseTiming();
        driver.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(codes.size()));
}
BENCHMARK(BM_ColdPageFill24px)->Unit(benchmark::kMillisecond);

// FreeType rendering the same glyphs at the same pixel size, anti-aliased.
void BM_FreeTypeSameGlyphs(benchmark::State& state)
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFont, 0, &face) != 0) {
        state.SkipWithError("FreeType cannot open the font");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kKanjiPixels);
    const auto codes = kanji(500);
    for (auto _ : state)
        for (std::uint16_t c : codes) {
            FT_Load_Char(face, c, FT_LOAD_RENDER);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    state.SetItemsProcessed(state.iterations() * std::int64_t(codes.size()));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeSameGlyphs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
