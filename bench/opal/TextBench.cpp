// Text layout and mesh building per 1,000 characters, and a cold page fill with 24-point kanji beside FreeType.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "opal/FontManager.h"
#include "opal/FontStringParser.h"
#include "opal/FontText.h"
#include "opal/TextMesh.h"
#include "opal/addins/FontDriverFiT.h"
#include "opal/addins/FontResourceFiT.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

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

// A fresh 2048 page filled with 500 kanji at 24 points.
void BM_ColdPageFill24(benchmark::State& state)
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
            a.nWidth = a.nHeight = 24;
            benchmark::DoNotOptimize(driver->getGlyph(&font, a));
        }
        state.PauseTiming();
        driver.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(codes.size()));
}
BENCHMARK(BM_ColdPageFill24)->Unit(benchmark::kMillisecond);

// FreeType rendering the same glyphs at the same pixel size (32 px = 24 pt at 96 dpi), anti-aliased.
void BM_FreeTypeSameGlyphs(benchmark::State& state)
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kFont, 0, &face) != 0) {
        state.SkipWithError("FreeType cannot open the font");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 32);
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
