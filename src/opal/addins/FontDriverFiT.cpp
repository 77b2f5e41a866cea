/*
 * Turns a character request into texels on a shared page and a cached record of where they lie. On
 * a cache miss getGlyph picks a face, renders it through the resource's rasterizer, takes a cell
 * from Impl::place, writes the page's memory copy and widens its dirty rows. update later copies
 * those rows into the page's image and starts the upload, so a new glyph reaches the device only
 * after the next update. Room on the pages comes back only through clearCache, which also ends the
 * life of the records handed out.
 */
#include "opal/addins/FontDriverFiT.h"

#include "basalt/Platform.h"
#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/Device.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/Texture.h"
#include "opal/FontGlyph.h"
#include "opal/GlyphAttr.h"
#include "opal/addins/FontResourceFiT.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace opal {

namespace {

// Two requests share a glyph only when all of these fields match. The resource counts by address,
// not by content.
struct GlyphKey {
    std::uint16_t code;
    std::uint8_t width;
    std::uint8_t height;
    std::uint32_t flags;
    std::uint16_t style;
    std::uint16_t edgeColor;
    const FontResource* resource;
    bool operator==(const GlyphKey&) const = default;
};

// Code, width and height fill the low 32 bits without overlap; the other fields are multiplied by
// odd constants first, so small differences spread over the whole word before they are mixed in.
struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const
    {
        std::size_t h = std::size_t(k.code) | std::size_t(k.width) << 16 | std::size_t(k.height) << 24;
        h ^= std::size_t(k.flags) * 0x9E3779B97F4A7C15ull;
        h ^= (std::size_t(k.style) << 16 | k.edgeColor) * 0xC2B2AE3D27D4EB4Full;
        h ^= reinterpret_cast<std::uintptr_t>(k.resource) >> 4;
        return h;
    }
};

// A height of 0 stays 0 in the key although getGlyph draws it as the width, so 24 x 0 and 24 x 24
// are two entries with the same picture.
GlyphKey keyOf(const FontResource* resource, const GlyphAttr& a)
{
    GlyphKey k{};
    k.code = a.nCode;
    k.width = std::uint8_t(a.nWidth);
    k.height = std::uint8_t(a.nHeight);
    k.flags = a.nFlags & 0x3FFFF;
    const std::uint16_t bold = a.nBoldLevel < 0 ? 0 : std::uint16_t(a.nBoldLevel & 0xF);
    // Bold takes bits 0-3, edge width bits 4-7 and italic bits 8-9: bold 2, edge 3, italic 1 gives
    // 0x132.
    k.style = std::uint16_t(bold | (a.nEdgeWidth & 0xF) << 4 | (a.nItalicLevel & 0x3) << 8);
    k.edgeColor = a.nEdgeColor;
    k.resource = resource;
    return k;
}

// floor(c * (15 - s) / 15) for the white glyph laid over its edge.
struct OverTable {
    // First index is the glyph's coverage, second the channel below it. v[5][7] is 7 * 10 / 15 =
    // 4, and adding the white glyph's 5 gives 9.
    std::uint8_t v[16][16];
    OverTable()
    {
        for (int s = 0; s < 16; ++s)
            for (int c = 0; c < 16; ++c)
                v[s][c] = std::uint8_t(c * (15 - s) / 15);
    }
};
const OverTable kOver;

// Alpha 0 but full white: filtering at the rim of a plain glyph then fades only its alpha and does
// not pull its colour towards black.
constexpr std::uint16_t kEmptyTexel = 0x0FFF;

// The glyph cache. Callers keep the glyphs' addresses, so entries live in
// blocks that never move; the first block is made with the driver, so a
// glyph drawn for the first time in play takes its entry without an
// allocation (a later block comes only past it). Entries are found by their
// number through an open-addressed index, twice their count or more.
class GlyphStore {
public:
    static constexpr std::uint32_t kFirst = 2048; // entries made up front
    static constexpr std::uint32_t kBlock = 1024; // entries of each later block

    GlyphStore()
    {
        // Only the block pointers would move if this vector grew; the entries themselves stay
        // where they are.
        blocks_.reserve(64);
        blocks_.push_back(std::make_unique<Entry[]>(kFirst));
        capacity_ = kFirst;
        index_.assign(2 * kFirst, kNone);
    }

    FontGlyph* find(const GlyphKey& key)
    {
        // Linear probing. It ends because at least half of the index is kNone, which grow
        // preserves.
        for (std::size_t i = slotOf(key);; i = (i + 1) & (index_.size() - 1)) {
            const std::uint32_t n = index_[i];
            if (n == kNone)
                return nullptr;
            Entry& e = entry(n);
            if (e.key == key)
                return &e.glyph;
        }
    }
    // The key is not in the store yet.
    FontGlyph* insert(const GlyphKey& key, const FontGlyph& glyph)
    {
        if (used_ == capacity_)
            grow();
        // Numbers are given out in order, so entries 0 to used_ - 1 are the live ones; grow relies
        // on this when it rebuilds the index.
        const std::uint32_t n = used_++;
        Entry& e = entry(n);
        // The key has to be stored before place, which reads it back from the entry to find the
        // slot.
        e.key = key;
        e.glyph = glyph;
        place(n);
        return &e.glyph;
    }
    // Forgets every entry and keeps the blocks for the next ones.
    void clear()
    {
        // capacity_ stays as it is, in step with the blocks that are kept.
        used_ = 0;
        std::fill(index_.begin(), index_.end(), kNone);
    }
    std::uint32_t size() const { return used_; }

private:
    struct Entry {
        GlyphKey key;
        FontGlyph glyph;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Entry 3100 is 1052 past the first block, so it lies in blocks_[2] at 28.
    Entry& entry(std::uint32_t n)
    {
        if (n < kFirst)
            return blocks_[0][n];
        n -= kFirst;
        return blocks_[1 + n / kBlock][n % kBlock];
    }
    // Uses the product's bits from 32 up, where the whole hash has mixed in. The mask works as a
    // modulo only because the index size is a power of two.
    std::size_t slotOf(const GlyphKey& key) const { return GlyphKeyHash()(key) * 0x9E3779B97F4A7C15ull >> 32 & (index_.size() - 1); }
    void place(std::uint32_t n)
    {
        std::size_t i = slotOf(entry(n).key);
        while (index_[i] != kNone)
            i = (i + 1) & (index_.size() - 1);
        index_[i] = n;
    }
    // Adds one block and keeps the index at twice the capacity or more: going from 2048 to 3072
    // entries needs 6144 slots, so 4096 becomes 8192. One doubling is enough, since a block asks
    // for just 2048 slots more.
    void grow()
    {
        if (std::size_t(capacity_ - kFirst) / kBlock + 1 == blocks_.size())
            blocks_.push_back(std::make_unique<Entry[]>(kBlock));
        capacity_ += kBlock;
        if (index_.size() < 2 * std::size_t(capacity_)) {
            // assign wipes the old slots, whose positions depend on the old mask, so the live
            // entries are placed again.
            index_.assign(index_.size() * 2, kNone);
            for (std::uint32_t n = 0; n < used_; ++n)
                place(n);
        }
    }

    std::vector<std::unique_ptr<Entry[]>> blocks_;
    std::vector<std::uint32_t> index_; // entry numbers, a power of two of them
    std::uint32_t used_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace

struct FontDriverFiT::Impl {
    struct Page {
        // The memory copy that glyphs are drawn into; it keeps the whole page, so an image made
        // late can still be filled.
        std::vector<std::uint16_t> texels;
        jasper::resource::Texture* texture = nullptr;
        jasper::resource::Image* image = nullptr;
        // Rows drawn since the last upload; top >= bottom when none.
        std::int32_t dirtyTop = 0;
        std::int32_t dirtyBottom = 0;
        // The lowest row reserved by a cell so far; the next shelf starts here.
        std::int32_t shelfBottom = 2;
        // Left edge of the next cell. It starts at 2 so that an edged glyph's two-texel border
        // fits in front of it.
        std::int32_t penX = 2;
        std::int32_t shelfTop = 2;
        bool written = true;
    };
    std::uint32_t size = 0;
    // 1 / size, the step from texels to texture coordinates.
    float texel = 0.0f;
    std::vector<Page> pages;
    // The page being filled. It only moves forward until clearCache, so a page that was left gets
    // no more glyphs, not even small ones.
    std::uint32_t current = 0;
    GlyphStore cache;
    std::mutex lock;
    bool full = false;

    // Finds room for a W x H cell; false when every page is used up.
    bool place(std::int32_t W, std::int32_t H, std::int32_t& x, std::int32_t& y)
    {
        const std::int32_t n = std::int32_t(size);
        while (current < pages.size()) {
            Page& p = pages[current];
            // On a 256-texel page a cell 20 high fits at row 232 (255 < 256) but not at row 233.
            if (p.shelfTop + H + 3 >= n) {
                ++current;
                continue;
            }
            if (p.penX + W + 3 >= n) {
                // The row is full, so a new shelf opens below the tallest cell of this one, and
                // the height has to be tested again from there.
                p.shelfTop = p.shelfBottom;
                p.penX = 2;
                if (p.shelfTop + H + 3 >= n) {
                    ++current;
                    continue;
                }
            }
            // Only reports the spot. The pen and the shelf stay put until getGlyph has drawn the
            // cell and advances them.
            x = p.penX;
            y = p.shelfTop;
            return true;
        }
        return false;
    }
};

namespace {
// The page's image on the device; none (false) while no device runs.
bool makeImage(FontDriverFiT::Impl::Page& p, std::uint32_t size)
{
    if (beryl::Device::getInstance() == nullptr || p.texture == nullptr)
        return false;
    // The page keeps this pointer for the uploads and its destructor releases it, so this runs
    // only while the page has no image.
    p.image = jasper::resource::Image::create();
    p.image->createDynamic(size, size, 1, beryl::kPF_A4R4G4B4, false);
    p.texture->setImage(p.image);
    return true;
}
} // namespace

FontDriverFiT::FontDriverFiT(std::uint32_t pages, std::uint32_t pageSize) : impl_(std::make_unique<Impl>())
{
    impl_->size = pageSize;
    // A page size of 0 gives texel 0 instead of a division by zero; place then refuses every cell
    // and update skips the pages.
    impl_->texel = pageSize != 0 ? 1.0f / float(pageSize) : 0.0f;
    impl_->pages.resize(pages);
    for (auto& p : impl_->pages) {
        p.texels.assign(std::size_t(pageSize) * pageSize, kEmptyTexel);
        p.texture = jasper::resource::Texture::create();
        p.dirtyTop = 0;
        p.dirtyBottom = std::int32_t(pageSize); // the empty texels still have to reach the device
        // The result can be ignored: a page left without an image is tried again at each update.
        makeImage(p, pageSize);
    }
}

FontDriverFiT::~FontDriverFiT()
{
    for (auto& p : impl_->pages)
    {
        // Pages hold plain pointers, so the vector gives nothing back by itself. The image is null
        // when no device was running at construction or at an update since.
        if (p.texture != nullptr)
            p.texture->release();
        if (p.image != nullptr)
            p.image->release();
    }
}

// Returns the cached record or draws a new one. Null means a missing or foreign resource, a
// character without a glyph, a failed set-up or render, or full pages. Refusals are not cached, so
// the same request goes through the whole search again next time.
const FontGlyph* FontDriverFiT::getGlyph(FontResource* resource, const GlyphAttr& a)
{
    // The type name stands in for a runtime type check and makes the static_cast below valid.
    if (resource == nullptr || std::strcmp(resource->getTypeName(), "FiT") != 0)
        return nullptr;
    const GlyphKey key = keyOf(resource, a);
    if (const FontGlyph* found = impl_->cache.find(key))
        return found;

    auto* r = static_cast<FontResourceFiT*>(resource);
    std::int32_t italic = -1;
    if ((a.nFlags & kGlyphItalic) != 0) {
        // Level 0 means no slant, so levels 1 to 3 become the rasterizer's 0 to 2.
        static const std::int32_t kItalic[4] = {-1, 0, 1, 2};
        if (a.nItalicLevel >= 4 || a.nItalicLevel < 0) {
            ore::Platform::report(ore::kSeverityError, "[\"oreFontRenderer\"] rAttr.nItalicLevel < 4\n");
            italic = 2; // the strongest slant the engine has
        } else {
            italic = kItalic[a.nItalicLevel];
        }
    }
    const std::uint32_t mode = a.nFlags & kGlyphRenderMode;
    const std::uint16_t w = a.nWidth;
    const std::uint16_t h = a.nHeight != 0 ? a.nHeight : a.nWidth;
    std::uint32_t flags = a.nFlags & 0x3FFFF;

    garnet::fit::Rasterizer* used = nullptr;
    // Looks for the character in the pair's own face, then in its fallback two slots on, where
    // 0xFFFF means no glyph. prepare is given the pair in both cases because it sets the fallback
    // up along with it.
    auto tryPair = [&](int pair) -> bool {
        garnet::fit::Font* f = r->font(pair);
        garnet::fit::Font* fb = r->font(pair + 2);
        int which = -1;
        if (f != nullptr && r->rasterizer(pair) != nullptr && f->glyphForUnicode(a.nCode) != 0xFFFF)
            which = pair;
        else if (fb != nullptr && r->rasterizer(pair + 2) != nullptr && fb->glyphForUnicode(a.nCode) != 0xFFFF)
            which = pair + 2;
        if (which < 0)
            return false;
        if (!r->prepare(pair, w, h, mode))
            return false;
        garnet::fit::Rasterizer* ras = r->rasterizer(which);
        // Has to be set before renderGlyph, on the rasterizer that was chosen.
        ras->emboldenAmount = a.nBoldLevel;
        if (!ras->renderGlyph(r->font(which)->glyphForUnicode(a.nCode), (a.nFlags & kGlyphBold) != 0, italic))
            return false;
        used = ras;
        return true;
    };
    // A vertical request tries the second face first and falls back to the primary one. The bit is
    // cleared only when the second face delivered, so the record's nFlags can differ from the
    // flags in the key.
    if ((a.nFlags & kGlyphVertical) != 0 && tryPair(FontResourceFiT::kSecondary))
        flags &= ~0x10000u;
    else if (!tryPair(FontResourceFiT::kPrimary))
        return nullptr;

    FontGlyph g{};
    g.pResource = resource;
    g.nCode = a.nCode;
    g.nFlags = flags;
    g.nSizeX = w;
    g.nSizeY = h;
    g.fTexelU = g.fTexelV = impl_->texel;
    g.nMargin = 2;
    g.nBoldWidth = a.nBoldLevel;
    g.nEdgeWidth = a.nEdgeWidth;
    g.nItalicLevel = a.nItalicLevel;
    g.nEdgeColor = a.nEdgeColor;
    g.nOffsetX = used->inkLeftRelative();
    g.nOffsetY = used->inkRowRelative();
    // Ink size for now; once the cell is drawn, width and height are replaced by the cell's size
    // with its edge.
    g.nWidth = used->inkWidth();
    g.nHeight = used->inkHeight();
    g.nAdvanceX = used->advance();
    g.nAdvanceY = g.nPixelSizeY = used->ppemY();
    g.nPixelSizeX = used->ppemX();
    const bool edged = (a.nFlags & kGlyphEdge) != 0;
    const std::int32_t e = edged ? (a.nEdgeWidth & 0xF) : 0;
    g.nCellHeight = used->ascentPixels() - 2 + e;

    // A glyph without ink, such as a space, takes no room on a page.
    if (g.nWidth > 0) {
        // The edge adds e texels on each side: ink 10 wide with e = 2 needs a cell 14 wide.
        const std::int32_t W = g.nWidth + 2 * e;
        const std::int32_t H = g.nHeight + 2 * e;
        std::int32_t x = 0, y = 0;
        if (!impl_->place(W, H, x, y)) {
            // Pages are never evicted: once full, new glyphs are refused.
            // Said once, not for every refused character.
            if (!impl_->full)
                ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] glyph pages are full.\n");
            impl_->full = true;
            return nullptr;
        }
        Impl::Page& page = impl_->pages[impl_->current];
        const std::int32_t n = std::int32_t(impl_->size);
        std::uint16_t* t = page.texels.data();
        const std::uint8_t* bmp = used->bitmap();
        const std::int32_t stride = used->bitmapWidth();
        auto cov = [&](std::int32_t i, std::int32_t j) -> std::uint16_t {
            // Coordinates count from the ink box's top left corner inside the rasterizer's bitmap.
            // The clamp keeps the value within the four alpha bits.
            return std::uint16_t(std::min<int>(15, bmp[(used->inkRow() + j) * stride + used->inkLeft() + i]));
        };
        const std::int32_t gw = g.nWidth, gh = g.nHeight;
        if (!edged) {
            // White with the coverage as alpha: coverage 9 becomes 0x9FFF.
            for (std::int32_t j = 0; j < gh; ++j)
                for (std::int32_t i = 0; i < gw; ++i)
                    t[(y + j) * n + x + i] = std::uint16_t(cov(i, j) * 0x1000 + 0x0FFF);
        } else {
            // The edge colour with alpha 0. Laying it over the cell and its border first matters
            // twice: the stamps change only alpha and keep this colour, and filtering at the outer
            // rim meets the edge colour instead of white.
            const std::uint16_t edge = a.nEdgeColor & 0x0FFF;
            // x, y >= 2 and the cell ends 3 texels before the edge, so the
            // two-texel border stays inside the page.
            for (std::int32_t j = -2; j < H + 2; ++j)
                for (std::int32_t i = -2; i < W + 2; ++i)
                    if (y + j >= 0 && y + j < n && x + i >= 0 && x + i < n)
                        t[(y + j) * n + x + i] = edge;
            // The stamp's offsets: four points and four runs of e - 1 (e is at most 15).
            std::pair<int, int> diamond[4 + 4 * 14] = {{0, e}, {2 * e, e}, {e, 0}, {e, 2 * e}};
            int stamps = 4;
            for (int i = 0; i <= e - 2; ++i)
                diamond[stamps++] = {e - 1 - i, i + 1};
            for (int i = 0; i <= e - 2; ++i)
                diamond[stamps++] = {e + 1 + i, i + 1};
            for (int i = 0; i <= e - 2; ++i)
                diamond[stamps++] = {e - 1 - i, 2 * e - 1 - i};
            for (int i = 0; i <= e - 2; ++i)
                diamond[stamps++] = {e + 1 + i, 2 * e - 1 - i};
            for (auto [dx, dy] : std::span(diamond, std::size_t(stamps)))
                for (std::int32_t j = 0; j < gh; ++j)
                    for (std::int32_t i = 0; i < gw; ++i) {
                        std::uint16_t& texel = t[(y + dy + j) * n + x + dx + i];
                        // Overlapping stamps add up and stop at 15, so 10 and 9 give 15 and do not
                        // spill out of the four bits.
                        const int alpha = std::min(15, (texel >> 12) + cov(i, j));
                        texel = std::uint16_t((texel & 0x0FFF) | alpha << 12);
                    }
            for (std::int32_t j = 0; j < gh; ++j)
                for (std::int32_t i = 0; i < gw; ++i) {
                    const int s = cov(i, j);
                    // Offset e in both directions is the centre of the diamond.
                    std::uint16_t& texel = t[(y + e + j) * n + x + e + i];
                    std::uint16_t out = 0;
                    for (int shift = 0; shift < 16; shift += 4) {
                        const int c = (texel >> shift) & 0xF;
                        // White over the edge, for alpha and colours alike: coverage 6 on 0xF000
                        // gives 0xF666, coverage 0 leaves the texel alone and 15 gives 0xFFFF.
                        out |= std::uint16_t(std::min(15, kOver.v[s][c] + s) << shift);
                    }
                    texel = out;
                }
        }
        const double tx = impl_->texel;
        // The quad spans W + 4 texels, from one before the cell to three past its end: x = 2 and W
        // = 10 cover 1 to 15. It therefore shows texels around the ink, which must hold alpha 0.
        g.uv[0] = {float((x - 1) * tx), float((y - 1) * tx)};
        g.uv[1] = {float((x + W + 3) * tx), float((y - 1) * tx)};
        g.uv[2] = {float((x - 1) * tx), float((y + H + 3) * tx)};
        g.uv[3] = {float((x + W + 3) * tx), float((y + H + 3) * tx)};
        if ((a.nFlags & kGlyphVertical) != 0) {
            g.nOffsetX += W - 2;
            g.nAdvanceY = g.nAdvanceX;
        }
        g.nWidth = W;
        g.nHeight = H;
        g.nTexX = x;
        g.nTexY = y;
        // Takes the room that place found. With x = 2 and W = 10 the border ends before 14, and
        // the next cell at 17 starts its own border at 15.
        page.penX += W + 5;
        // An edged cell reserves two more rows for its border, so that the next shelf's borders do
        // not overwrite it.
        page.shelfBottom = std::max(page.shelfBottom, y + H + (edged ? 5 : 3));
        page.written = true;
        // Covers the two border rows above and some spare rows below. The range may run past the
        // page, and update clamps it.
        page.dirtyTop = std::min(page.dirtyTop, y - 2);
        page.dirtyBottom = std::max(page.dirtyBottom, y + H + 5);
        g.pTexture = page.texture;
    } else {
        // No texture tells the layout that there is nothing to draw; the advance set above still
        // counts.
        g.pTexture = nullptr;
        g.nOffsetX = g.nOffsetY = 0;
    }
    return impl_->cache.insert(key, g);
}

// Uploads the rows that changed on each page. A page that cannot be uploaded yet keeps its dirty
// range and is tried again at the next call.
void FontDriverFiT::update()
{
    std::lock_guard<std::mutex> hold(impl_->lock);
    const std::int32_t n = std::int32_t(impl_->size);
    for (auto& p : impl_->pages) {
        p.written = false;
        if (n == 0)
            continue;
        if (p.image == nullptr) {
            // Made before the renderer ran: the image comes now, and the page goes up whole.
            if (!makeImage(p, impl_->size))
                continue;
            p.dirtyTop = 0;
            p.dirtyBottom = n;
        }
        const std::int32_t top = std::max(p.dirtyTop, 0), bottom = std::min(p.dirtyBottom, n);
        if (top >= bottom)
            continue;
        std::uint8_t* copy = p.image->getBuffer();
        if (copy == nullptr)
            continue;
        // Rows are n texels of two bytes, packed. The target counts bytes and the source counts
        // texels, hence the factor 2 on one side only: row 10 of a 512 page is byte 10240 and
        // texel 5120.
        std::memcpy(copy + std::size_t(top) * std::size_t(n) * 2, p.texels.data() + std::size_t(top) * std::size_t(n),
                    std::size_t(bottom - top) * std::size_t(n) * 2);
        jasper::resource::Image::LockInfo& info = p.image->getLockInfo();
        // A range already noted in the lock info is widened, not replaced, so its rows are not
        // lost: 10-40 and 60-90 become 10-90.
        if (info.levelMask != 0 && info.rect != 0) {
            info.top = std::min(info.top, std::uint32_t(top));
            info.bottom = std::max(info.bottom, std::uint32_t(bottom));
        } else {
            info.top = std::uint32_t(top);
            info.bottom = std::uint32_t(bottom);
        }
        info.rect = 1;
        info.left = 0;
        info.right = std::uint32_t(n);
        info.levelMask = 1;
        p.image->beginUpload();
        // An empty range turned inside out, so the next glyph's min and max yield exactly its own
        // rows.
        p.dirtyTop = n;
        p.dirtyBottom = 0;
    }
}

// Starts over with empty pages. Every FontGlyph pointer obtained before is stale afterwards and
// must be requested again.
void FontDriverFiT::clearCache()
{
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->cache.clear();
    impl_->current = 0;
    impl_->full = false;
    for (auto& p : impl_->pages) {
        p.shelfBottom = p.penX = p.shelfTop = 2;
        // Old texels have to go, because a plain glyph writes only its ink while its quad also
        // shows the texels around it.
        std::fill(p.texels.begin(), p.texels.end(), kEmptyTexel);
        p.dirtyTop = 0;
        p.dirtyBottom = std::int32_t(impl_->size);
    }
}

// Pages are shared by all resources, so the count and the index below do not depend on the
// resource.
std::uint32_t FontDriverFiT::getTextureCount(const FontResource*) const { return std::uint32_t(impl_->pages.size()); }

jasper::resource::Texture* FontDriverFiT::getTexture(const FontResource*, std::uint32_t index) const
{
    if (index >= impl_->pages.size()) {
        ore::Platform::report(ore::kSeverityError, "[\"oreFontRenderer\"] nIndex < (u32)_vecTextures.size()\n");
        return nullptr;
    }
    return impl_->pages[index].texture;
}

// Points at the live texels, which getGlyph and clearCache change; null past the last page.
const std::uint16_t* FontDriverFiT::pageTexels(std::uint32_t index) const
{
    return index < impl_->pages.size() ? impl_->pages[index].texels.data() : nullptr;
}
std::uint32_t FontDriverFiT::pageSize() const { return impl_->size; }
std::uint32_t FontDriverFiT::cachedGlyphs() const { return impl_->cache.size(); }
// Stays true until clearCache, even if a smaller glyph was placed before.
bool FontDriverFiT::pagesFull() const { return impl_->full; }

} // namespace opal
