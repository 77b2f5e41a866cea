/*
 * Loads a pre-rendered glyph database into FontGlyph records and serves them by character code.
 * load copies the index and metrics out of the database, converts each glyph to drawing size,
 * offsets and UVs, then closes the database; the page textures live on in the model loader.
 * FontDriverGFO forwards the manager's requests to the resource, whose records are shared between
 * requests.
 */
#include "opal/FontResourceGFO.h"

#include "glyphs/Database.h"
#include "jasper/resource/ModelLoader.h"
#include "opal/FontGlyph.h"
#include "opal/GlyphAttr.h"

#include <cstring>
#include <vector>

namespace opal {

struct FontResourceGFO::Impl {
    std::unique_ptr<jasper::resource::ModelLoader> loader;
    // Entry code - first gives the position in glyphs; find checks the result before using it.
    std::vector<std::uint16_t> index;
    std::vector<FontGlyph> glyphs;
    std::uint16_t first = 0;
    std::uint16_t last = 0;

    void release()
    {
        loader.reset();
        index.clear();
        glyphs.clear();
        first = last = 0;
    }
};

FontResourceGFO::FontResourceGFO() : impl_(std::make_unique<Impl>()) {}
FontResourceGFO::~FontResourceGFO() = default;

bool FontResourceGFO::load(const char* path)
{
    // The old content goes first, so a failed load leaves the resource empty, and FontGlyph
    // pointers handed out earlier become invalid even then.
    impl_->release();
    garnet::Database* db = garnet::Database::load(path);
    if (db == nullptr)
        return false;
    const auto* tex = db->texture.getAs<garnet::TextureResource>(0);
    auto loader = std::make_unique<jasper::resource::ModelLoader>();
    if (tex == nullptr || tex->file.size() == 0 || !loader->createFromMemory(tex->file.data(), tex->file.size(), true)) {
        db->close();
        return false;
    }
    impl_->loader = std::move(loader);
    impl_->index.assign(db->codeIndex(), db->codeIndex() + db->indexEntries());
    impl_->first = db->firstCode();
    impl_->last = db->lastCode();
    impl_->glyphs.resize(db->glyph_cnt);
    const std::uint32_t textures = impl_->loader->getTextureNumber();
    const bool rotated = (db->flags & garnet::Database::kFlagRotated) != 0;
    // Zero without the flag, otherwise twice the flag's bit value.
    const std::int32_t edge = 2 * std::int32_t(db->flags & garnet::Database::kFlagEdge);
    // Points become pixels at 96 per inch, rounded to nearest: 12 points give 16 pixels, 10 points
    // give 13.
    const std::int32_t pixels = std::int32_t(float(double(db->point) * 96.0 / 72.0) + 0.5f);
    for (std::int32_t i = 0; i < db->glyph_cnt; ++i) {
        const garnet::Glyph& g = *db->glyphAt(i);
        FontGlyph& r = impl_->glyphs[std::size_t(i)];
        const double tu = db->tex_w != 0 ? 1.0 / db->tex_w : 0.0;
        // The last page can have its own height, so V is scaled per glyph by the height of the
        // page it sits on. With 3 pages, page 2 uses tex_last_h.
        const std::uint16_t pageH = (g.page + 1u == db->tex_page) ? db->tex_last_h : db->tex_h;
        const double tv = pageH != 0 ? 1.0 / pageH : 0.0;
        r.pResource = this;
        r.nCode = g.code;
        r.nSizeX = r.nSizeY = db->point;
        r.nTexX = g.box_x1;
        r.nTexY = g.box_y1;
        r.nMargin = 1;
        r.nAdvanceX = g.cell_inc_x;
        r.nAdvanceY = g.cell_inc_y;
        r.nCellHeight = db->max_ascent + db->max_descent;
        r.fTexelU = float(tu);
        r.fTexelV = float(tv);
        // A page of 0xFFFF, or one the loader does not have, leaves the texture null. Neither
        // branch below then runs: size and UVs keep their initial values, while the advance is
        // already set.
        r.pTexture = (g.page != 0xFFFF && g.page < textures) ? impl_->loader->getTexture(g.page) : nullptr;
        if (r.pTexture != nullptr && !rotated) {
            // Box edges are inclusive: 10 to 19 is 10 wide. The UVs here reach one texel beyond on
            // both sides, from 9 to 21 in that example.
            r.nWidth = g.box_x2 - g.box_x1 + 1;
            r.nHeight = g.box_y2 - g.box_y1 + 1;
            r.nOffsetX = g.origin_x;
            r.nOffsetY = db->max_ascent - g.origin_y;
            const float uL = float((g.box_x1 - 1) * tu), vT = float((g.box_y1 - 1) * tv);
            const float uR = float((g.box_x1 + r.nWidth + 1) * tu), vB = float((g.box_y1 + r.nHeight + 1) * tv);
            r.uv[0] = {uL, vT}, r.uv[1] = {uR, vT}, r.uv[2] = {uL, vB}, r.uv[3] = {uR, vB};
        } else if (r.pTexture != nullptr) {
            // The bitmap lies on its side in the page, so width comes from the y extent and height
            // from the x extent.
            r.nWidth = g.box_y2 - g.box_y1 + 1;
            r.nHeight = g.box_x2 - g.box_x1 + 1;
            r.nOffsetX = g.origin_y + db->max_descent;
            r.nOffsetY = g.origin_x;
            r.nAdvanceX = g.cell_inc_y;
            r.nAdvanceY = g.cell_inc_x + 1;
            const float a = float((g.box_x1 - 1) * tu), b = float((g.box_y1 - 1) * tv);
            const float c = float((g.box_x2 + 1) * tu), d = float((g.box_y2 + 1) * tv);
            // Corners run top-left, top-right, bottom-left, bottom-right. Moving right on screen
            // lowers V and moving down raises U, which turns the bitmap upright.
            r.uv[0] = {a, d}, r.uv[1] = {a, b}, r.uv[2] = {c, d}, r.uv[3] = {c, b};
            r.nRotated = 1;
        }
        r.nPixelSizeX = r.nPixelSizeY = pixels;
        r.nBoldWidth = -1;
        r.nEdgeWidth = edge;
        // Has to follow the branches above, since they assign nOffsetY.
        r.nOffsetY += 2 * r.nEdgeWidth;
        r.nItalicLevel = 0;
        r.nEdgeColor = 0xF000;
    }
    db->close();
    return true;
}

FontGlyph* FontResourceGFO::find(std::uint16_t code) const
{
    // The range test comes before the subtraction below, which would otherwise wrap or run past
    // the index for codes outside first to last.
    if (impl_->glyphs.empty() || code < impl_->first || code > impl_->last)
        return nullptr;
    const std::uint16_t i = impl_->index[code - impl_->first];
    if (i >= impl_->glyphs.size())
        return nullptr;
    FontGlyph& g = impl_->glyphs[i];
    // The index entry alone is not proof of a match: a record whose own code differs is treated as
    // missing.
    return g.nCode == code ? &g : nullptr;
}

std::uint32_t FontResourceGFO::textureCount() const { return impl_->loader ? impl_->loader->getTextureNumber() : 0; }

jasper::resource::Texture* FontResourceGFO::texture(std::uint32_t index) const
{
    return impl_->loader && index < impl_->loader->getTextureNumber() ? impl_->loader->getTexture(index) : nullptr;
}

const FontGlyph* FontDriverGFO::getGlyph(FontResource* resource, const GlyphAttr& request)
{
    // The type name is compared before the cast, so a resource of another kind yields null.
    if (resource == nullptr || std::strcmp(resource->getTypeName(), "GFO") != 0)
        return nullptr;
    FontGlyph* g = static_cast<FontResourceGFO*>(resource)->find(request.nCode);
    if (g != nullptr)
        g->nFlags = request.nFlags; // one shared record carries the latest request's flags
    return g;
}

std::uint32_t FontDriverGFO::getTextureCount(const FontResource* resource) const
{
    // This cast and the one in getTexture go by the pairing made in openSlot, which matches
    // resource and driver by type name; pass GFO resources here.
    return resource != nullptr ? static_cast<const FontResourceGFO*>(resource)->textureCount() : 0;
}

jasper::resource::Texture* FontDriverGFO::getTexture(const FontResource* resource, std::uint32_t index) const
{
    return resource != nullptr ? static_cast<const FontResourceGFO*>(resource)->texture(index) : nullptr;
}

} // namespace opal
