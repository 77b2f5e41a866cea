/*
 * Builds a glyph database from a font file and then reads it back as a check. The sets chosen by
 * parseSets become a sorted code list in codesOf; writeDatabase renders each code, packs the
 * images into square coverage pages, wraps those pages as DDS textures in a model file, and stores
 * that model beside the glyph records. checkDatabase depends on the Summary filled in by a
 * successful writeDatabase and on the same Options, because it walks the same code list again and
 * compares counts.
 */
#include "GlyphDatabaseWriter.h"

#include "ModelFixture.h"
#include "glyphs/CodeUtils.h"
#include "glyphs/Database.h"
#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "objects/StreamWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

namespace glyphdbgen {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores v low byte first whatever the host byte order, so 124 becomes 7C 00 00 00. The caller
// must already have sized b to at least at + 4 bytes.
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A8R8G8B8 DDS of one page: white texels, coverage in alpha.
Bytes pageDds(const std::vector<std::uint8_t>& alpha, std::uint32_t w, std::uint32_t h)
{
    // The 4-byte magic plus the 124-byte DDS header make 128 bytes. Fields not set below stay
    // zero.
    Bytes b(128, 0);
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    put32(b, 4, 124);
    put32(b, 8, 0x100F);
    put32(b, 12, h);
    put32(b, 16, w);
    // Row pitch in bytes, at four bytes per texel.
    put32(b, 20, w * 4);
    put32(b, 28, 1);
    put32(b, 76, 32);
    put32(b, 80, 0x41);
    put32(b, 88, 32);
    put32(b, 92, 0x00FF0000);
    put32(b, 96, 0x0000FF00);
    put32(b, 100, 0x000000FF);
    put32(b, 104, 0xFF000000);
    put32(b, 108, 0x1000);
    b.reserve(128 + std::size_t(w) * h * 4);
    // Bytes go out in B, G, R, A order, which matches the little-endian masks above: alpha is the
    // top byte of the 32-bit texel, so it comes last.
    for (std::uint8_t a : alpha) {
        b.push_back(0xFF);
        b.push_back(0xFF);
        b.push_back(0xFF);
        b.push_back(a);
    }
    return b;
}

// One record per code that the font could render. Page 0xFFFF marks a glyph without ink, such as a
// space: it keeps its advance but has no box on any page.
struct Drawn {
    std::uint16_t code;
    std::int32_t advance;
    std::int32_t originX, originY; // image left from the pen; image top above the baseline
    std::int32_t page = 0xFFFF;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

} // namespace

// Words must match exactly, with no trimming: "latin, kana" fails on the leading space, and an
// empty word between two commas fails too. On failure sets may still hold the bits of the words
// already read.
bool parseSets(const char* text, std::uint32_t& sets)
{
    sets = 0;
    std::stringstream in(text);
    std::string word;
    while (std::getline(in, word, ',')) {
        if (word == "latin")
            sets |= kLatin;
        else if (word == "kana")
            sets |= kKana;
        else if (word == "kanji1")
            sets |= kKanji1;
        else if (word == "kanji2")
            sets |= kKanji2;
        else
            return false;
    }
    // An empty text yields no words and is rejected here.
    return sets != 0;
}

// The std::set removes duplicates between the sets and gives ascending order, so glyph records are
// written in code order and repeated calls return the same list.
std::vector<std::uint16_t> codesOf(std::uint32_t sets)
{
    std::set<std::uint16_t> codes;
    if (sets & kLatin)
        for (std::uint16_t c = 0x20; c <= 0x7E; ++c)
            codes.insert(c);
    if (sets & kKana) {
        for (std::uint16_t c = 0x3041; c <= 0x3096; ++c)
            codes.insert(c);
        for (std::uint16_t c = 0x30A1; c <= 0x30FA; ++c)
            codes.insert(c);
        for (std::uint16_t c : {0x3000, 0x3001, 0x3002, 0x300C, 0x300D, 0x30FB, 0x30FC})
            codes.insert(c);
    }
    // JIS X 0208 level 1 is rows 16 to 47, level 2 rows 48 to 84; through Shift-JIS.
    auto rows = [&](int first, int last) {
        for (int row = first; row <= last; ++row)
            for (int cell = 1; cell <= 94; ++cell) {
                // Both JIS bytes start at 0x21, so row 16, cell 1 gives 0x3021.
                const std::uint16_t jis = std::uint16_t((row + 0x20) << 8 | (cell + 0x20));
                const std::uint16_t sjis = garnet::CodeUtils::jisToSjis(jis, 1);
                const std::uint16_t u = garnet::CodeUtils::sjisToUnicode(sjis);
                // Cells without a usable Unicode mapping are dropped.
                if (u != 0 && u != 0xFFFF && u != 0x3000 + 0x0000 * 0)
                    codes.insert(u);
            }
    };
    if (sets & kKanji1)
        rows(16, 47);
    if (sets & kKanji2)
        rows(48, 84);
    codes.erase(0);
    return {codes.begin(), codes.end()};
}

bool writeDatabase(const Options& o, Summary& summary, std::string& error)
{
    garnet::fit::Font font;
    if (!font.loadFile(o.fontPath.c_str(), 0, 0)) {
        error = "cannot open the font " + o.fontPath;
        return false;
    }
    garnet::fit::Rasterizer raster;
    if (!raster.setup(&font, std::int32_t(o.point), std::int32_t(o.point), garnet::fit::kRasterHint |
                      garnet::fit::kRasterAntiAlias | garnet::fit::kRasterFourBit, -1)) {
        error = "cannot set the font up at this size";
        return false;
    }
    const std::int32_t ascent = raster.ascentPixels();
    // Clamped at zero because it is later stored in an unsigned 16-bit field.
    const std::int32_t descent = std::max(0, raster.lineHeight() - ascent);
    const std::int32_t n = std::int32_t(o.pageSize);
    std::vector<std::vector<std::uint8_t>> pages(1, std::vector<std::uint8_t>(std::size_t(n) * n, 0));
    std::vector<Drawn> drawn;
    // Glyphs are packed left to right on shelves. Pen and shelf start at 1 so that column 0 and
    // row 0 remain empty as margin.
    std::int32_t penX = 1, shelfTop = 1, shelfBottom = 1, maxW = 0, maxH = 0;
    summary = Summary{};
    font.beginAccess();
    for (std::uint16_t code : codesOf(o.sets)) {
        const std::uint16_t index = font.glyphForUnicode(code);
        // Codes that the font lacks or cannot render are counted and get no record at all, unlike
        // blank glyphs.
        if (index == 0xFFFF || !raster.renderGlyph(index, false, -1)) {
            ++summary.missing;
            continue;
        }
        Drawn d{code, raster.advance(), raster.inkLeftRelative(), ascent - raster.inkRowRelative()};
        const std::int32_t w = raster.inkWidth(), h = raster.inkHeight();
        if (w > 0 && h > 0) {
            // One empty texel on each side: the quads take one texel of margin.
            if (w + 2 > n || h + 2 > n) {
                error = "glyph larger than a page";
                return false;
            }
            // The last term reserves the empty column to the right of the glyph. The shelf wrap
            // must come before the page test, since it moves shelfTop down and may itself push the
            // glyph past the bottom.
            if (penX + w + 1 > n) {
                penX = 1;
                shelfTop = shelfBottom;
            }
            // A new page resets pen and shelf together. Earlier pages are never revisited, so
            // drawing always goes to the last one.
            if (shelfTop + h + 1 > n) {
                pages.emplace_back(std::size_t(n) * n, 0);
                penX = shelfTop = shelfBottom = 1;
            }
            d.page = std::int32_t(pages.size() - 1);
            d.x = penX, d.y = shelfTop, d.w = w, d.h = h;
            auto& page = pages.back();
            const std::uint8_t* bmp = raster.bitmap();
            for (std::int32_t j = 0; j < h; ++j)
                for (std::int32_t i = 0; i < w; ++i) {
                    // Coverage has 16 levels; multiplying by 17 spreads 0 to 15 over 0 to 255, for
                    // example 8 to 136 and 15 to 255.
                    const int c = std::min<int>(15, bmp[(raster.inkRow() + j) * raster.bitmapWidth() + raster.inkLeft() + i]);
                    page[std::size_t(shelfTop + j) * n + penX + i] = std::uint8_t(c * 17);
                }
            // Two texels separate neighbours, one margin for each: a glyph 10 wide at x 1 covers 1
            // to 10, and the next starts at 13.
            penX += w + 2;
            shelfBottom = std::max(shelfBottom, shelfTop + h + 2);
            maxW = std::max(maxW, w);
            maxH = std::max(maxH, h);
        } else {
            // Blank glyphs are still recorded below, so they count in summary.glyphs as well.
            ++summary.blank;
        }
        drawn.push_back(d);
    }
    font.endAccess();
    if (drawn.empty() || drawn.size() > 0xFFFF) {
        error = "no glyph drawn";
        return false;
    }
    const std::int32_t lastHeight = std::max(1, shelfBottom);

    // The pages as the textures of a model file.
    modelfixture::ModelBuilder model(o.name.c_str());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string base = o.name + "/page" + std::to_string(p);
        // Only the last page has its own height, taken from the lowest shelf; the others are full
        // squares.
        const std::uint32_t h = p + 1 == pages.size() ? std::uint32_t(lastHeight) : std::uint32_t(n);
        // Texels are stored row by row from the top, so shortening the array cuts off bottom rows
        // only.
        pages[p].resize(std::size_t(n) * h);
        topaz::Image* image = model.addImage((base + "/image").c_str(), (base + ".dds").c_str(),
                                             pageDds(pages[p], std::uint32_t(n), h), std::uint32_t(n), h);
        model.addTexture((base + "/texture").c_str(), image, "base");
    }
    const Bytes modelFile = model.file();

    obsidian::StreamWriter w;
    auto* db = w.create<garnet::Database>();
    db->id = "GTFONTDB";
    db->platform = "medalslots";
    db->library = "garnet";
    db->name = o.name.c_str();
    db->comment = ("drawn from " + o.fontPath).c_str();
    db->flags = 0;
    db->point = std::uint16_t(o.point);
    db->max_ascent = std::uint16_t(ascent);
    db->max_descent = std::uint16_t(descent);
    db->max_glyph_w = std::uint16_t(maxW);
    db->max_glyph_h = std::uint16_t(maxH);
    db->tex_page = std::uint32_t(pages.size());
    db->tex_w = db->tex_h = std::uint16_t(n);
    db->tex_last_h = std::uint16_t(lastHeight);
    // Matches the empty texel kept around each image during packing.
    db->glyph_margin = 1;
    db->glyph_cnt = std::uint16_t(drawn.size());
    db->glyph.resize(std::int32_t(drawn.size()));
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        auto* g = w.create<garnet::Glyph>();
        g->code = d.code;
        g->cell_inc_x = std::uint16_t(std::max(0, d.advance));
        g->cell_inc_y = std::uint16_t(ascent + descent);
        g->page = std::uint16_t(d.page);
        // Blank glyphs get zero origins here and skip the box assignments below.
        g->origin_x = std::int16_t(d.page == 0xFFFF ? 0 : d.originX);
        g->origin_y = std::int16_t(d.page == 0xFFFF ? 0 : d.originY);
        if (d.page != 0xFFFF) {
            g->box_x1 = std::uint16_t(d.x);
            g->box_y1 = std::uint16_t(d.y);
            // Box corners are inclusive: x 1 with width 10 ends at 10.
            g->box_x2 = std::uint16_t(d.x + d.w - 1);
            g->box_y2 = std::uint16_t(d.y + d.h - 1);
        }
        db->glyph.set(std::int32_t(i), g);
    }
    auto* tex = w.create<garnet::TextureResource>();
    // The model bytes are copied into a block of their own, so the resource does not point into
    // the local vector.
    auto* block = static_cast<std::uint8_t*>(ore::Platform::allocate(modelFile.size()));
    std::memcpy(block, modelFile.data(), modelFile.size());
    tex->file.attach(block, std::uint32_t(modelFile.size()));
    db->texture.resize(1);
    db->texture.set(0, tex);
    if (!w.writeBytes(o.outPath.c_str(), obsidian::ChunkProcessorBinary::kLittleEndian, true)) {
        error = "cannot write " + o.outPath;
        return false;
    }
    // Set only after the write succeeds, whereas missing and blank are counted during drawing.
    summary.glyphs = std::uint32_t(drawn.size());
    summary.pages = std::uint32_t(pages.size());
    return true;
}

bool checkDatabase(const Options& o, const Summary& summary, std::string& error)
{
    garnet::Database* db = garnet::Database::load(o.outPath.c_str());
    if (db == nullptr) {
        error = "the written file does not load";
        return false;
    }
    bool ok = db->glyph_cnt == summary.glyphs && db->tex_page == summary.pages;
    std::uint32_t found = 0;
    for (std::uint16_t code : codesOf(o.sets)) {
        const garnet::Glyph* g = db->findGlyph(code);
        // A code without a record is no error by itself, since the font may lack it; the total
        // compared below catches lost records.
        if (g == nullptr)
            continue;
        ++found;
        // Blank glyphs skip the box tests. For the rest, a box starting at 0 would leave no room
        // for the margin texel.
        if (g->page != 0xFFFF && (g->page >= db->tex_page || g->box_x2 >= db->tex_w || g->box_x1 == 0 ||
                                  g->box_y1 == 0 || g->box_x2 < g->box_x1 || g->box_y2 < g->box_y1))
            ok = false;
    }
    ok = ok && found == summary.glyphs;
    const auto* tex = db->texture.getAs<garnet::TextureResource>(0);
    ok = ok && tex != nullptr && tex->file.size() > 16;
    if (!ok)
        error = "records do not match what was drawn";
    // Reached on success and on mismatch alike, so a loaded database is closed on both paths.
    db->close();
    return ok;
}

} // namespace glyphdbgen
