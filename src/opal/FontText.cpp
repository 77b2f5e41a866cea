/*
 * Lays out text as glyph and sprite records, then writes those records as quads into the vertex
 * pools of a mesh. setTextByString converts bytes to UTF-16 for setTextByCodes, which pulls items
 * from the parser, moves a pen and stores records. Records are indexed and counted by texture key,
 * and buildMesh walks that index, so quads that share a texture go into one pool. buildMesh reads
 * what the last layout left, so the text has to be set first.
 */
#include "opal/FontText.h"

#include "basalt/Platform.h"
#include "glyphs/CodeUtils.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontStringParser.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/GaijiSprite.h"
#include "opal/TextMesh.h"
#include "opal/TextVertex.h"

#include <algorithm>
#include <cstring>

namespace opal {

namespace {

// The shadow keeps its own red, green and blue, but its alpha is multiplied by the glyph's, so a
// fading glyph fades its shadow too. With both alphas at 128 the result is 64.25, cut to 64. It
// overwrites r, so buildMesh calls it on a copy, after the glyph itself is written.
void shadowColours(GlyphRecord& r, const ore::Color32 shadow[4])
{
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t a = std::uint8_t(float(shadow[i].a) / 255.0f * (float(r.colors[i].a) / 255.0f) * 255.0f);
        r.colors[i] = ore::Color32(shadow[i].r, shadow[i].g, shadow[i].b, a);
    }
}

} // namespace

// Returns the number of records laid out. The failures here return 0 before any record, index or
// line origin is cleared, so the previous layout stays in place.
std::int32_t FontText::setTextByString(const char* text, FontStringParser& parser)
{
    FontManager* manager = FontManager::getInstance();
    if (text == nullptr || _pWork == nullptr || manager == nullptr)
        return 0;
    const std::int32_t n = std::int32_t(std::strlen(text));
    // n leaves out the terminator, so it must stay below the capacity: with a capacity of 64, 63
    // bytes pass and 64 are refused.
    if (n >= _nCapacity) {
        ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] setTextByString() : string '%s' is too long.\n",
                              text);
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    std::int32_t units = 0;
    switch (manager->getTextEncoding()) {
    case 0: {
        // The input length includes the terminator. Output room and result are both in bytes,
        // hence the doubled capacity and the halving into units.
        const std::uint32_t written = garnet::CodeUtils::utf8ToUtf16(_pCodes, bytes, std::uint32_t(n) + 1,
                                                                     2 * std::uint32_t(_nCapacity));
        units = std::int32_t(written / 2);
        break;
    }
    case 1:
        units = garnet::CodeUtils::sjisToUtf16N(_pCodes, 2 * _nCapacity, bytes, n);
        break;
    case 2: {
        const std::int32_t sj = garnet::CodeUtils::eucToSjisN(_pWork, _nCapacity, bytes, n + 1);
        if (sj < 1)
            return 0;
        units = garnet::CodeUtils::sjisToUtf16N(_pCodes, 2 * _nCapacity, _pWork, sj);
        break;
    }
    default:
        return 0;
    }
    if (units < 1)
        return 0;
    _pCodes[_nCapacity - 1] = 0; // the layout counts up to a terminator inside the area
    return setTextByCodes(_pCodes, parser);
}

// codes must end in a zero unit, because the length is found by searching for it. The earlier
// layout's index, counts and line origins are cleared before the new records are stored.
std::int32_t FontText::setTextByCodes(const std::uint16_t* codes, FontStringParser& parser)
{
    FontManager* manager = FontManager::getInstance();
    if (codes == nullptr || _pWork == nullptr || manager == nullptr)
        return 0;
    const FontTextMeshCreator* creator = manager->getMeshCreator();
    const std::int32_t count = std::int32_t(garnet::CodeUtils::wstrLength(codes));
    ParserSetup s;
    fillSetup(s, codes, count);
    parser.setup(s);
    TextItem item;
    const ore::Color32* colors = _colors;
    float penX = 0.0f, penY = 0.0f;
    std::int32_t cellHeight = 0;
    std::int32_t records = 0;
    _pRecordIndex.clear();
    _pTextureCounts.clear();
    _vecLineOrigins.clear();

    // Files a record under its texture. buildMesh sizes its pool request from the counts and fills
    // it from the index, so the two must change together. r.textureKey, r.index and r.flags have
    // to be set beforehand.
    auto index = [&](GlyphRecord& r) -> bool {
        const bool shadow = (r.flags & kGlyphShadow) != 0;
        std::uint32_t at = _pTextureCounts.find(r.textureKey);
        if (at == _pTextureCounts.end()) {
            if (_pTextureCounts.used() >= _pTextureCounts.capacity())
                return false; // 256 textures: no room to count another
            _pTextureCounts.insertUnique(r.textureKey, Counts{1, shadow ? 1u : 0u});
        } else {
            Counts& c = _pTextureCounts.value(at);
            ++c.records;
            c.shadowed += shadow ? 1 : 0;
        }
        _pRecordIndex.insertMulti(r.textureKey, r.index);
        return true;
    };
    auto spriteRecord = [&](const GaijiSprite& sp, float f) -> GlyphRecord& {
        GlyphRecord& r = _pRecords[records];
        r = GlyphRecord{};
        r.index = std::uint32_t(records);
        r.textureKey = sp.textureKey;
        r.flags = item.attr.nFlags;
        r.uv[0][0] = sp.left, r.uv[0][1] = sp.top;
        r.uv[1][0] = sp.right, r.uv[1][1] = sp.top;
        r.uv[2][0] = sp.left, r.uv[2][1] = sp.bottom;
        r.uv[3][0] = sp.right, r.uv[3][1] = sp.bottom;
        r.width = float(sp.width) * item.spriteScaleX * f;
        r.height = float(sp.height) * item.spriteScaleY * f;
        r.x = float(item.offsetX) + penX;
        r.y = penY - r.height + float(item.offsetY);
        for (int i = 0; i < 4; ++i)
            r.colors[i] = colors[i];
        return r;
    };

    // The record area holds exactly _nCapacity records: the layout stops there.
    while (records < _nCapacity && parser.next(item)) {
        switch (item.kind) {
        case kItemColor:
            if (item.colors != nullptr)
                colors = item.colors;
            break;
        case kItemLineBreak:
            // A line's origin is stored when the line ends, and the last one after the loop, so
            // two breaks with a spacing of 30 give y origins of 0, 30 and 60.
            _vecLineOrigins.emplace_back(0.0f, penY);
            penX = 0.0f;
            penY += float(_nLineSpacing);
            break;
        case kItemGaiji:
            item.attr.nCode = manager->findGaijiCode(item.name);
            [[fallthrough]];
        case kItemChar: {
            const FontGlyph* g = manager->getGlyph(std::uint16_t(item.slot), item.attr);
            if (g != nullptr && g->pTexture != nullptr) {
                GlyphRecord& r = _pRecords[records];
                r = GlyphRecord{};
                r.index = std::uint32_t(records);
                r.glyph = g;
                r.textureKey = creator != nullptr ? creator->keyOf(g->pTexture) : 0;
                r.flags = item.attr.nFlags;
                r.width = float(g->nWidth + 2 * g->nMargin);
                r.height = float(g->nHeight + 2 * g->nMargin);
                for (int i = 0; i < 4; ++i) {
                    r.uv[i][0] = g->uv[i].u;
                    r.uv[i][1] = g->uv[i].v;
                    r.colors[i] = colors[i];
                }
                // Only the pen and the item offset go in here; buildMesh adds the glyph's own
                // offsets and margin, scaled.
                r.x = float(item.offsetX) + penX;
                r.y = float(item.offsetY) + penY;
                cellHeight = g->nCellHeight;
                penX += float(g->nAdvanceX + item.charSpacing) * _scaleX;
                if (!index(r))
                    goto done;
                ++records;
            } else if (g != nullptr) {
                // A glyph without a texture moves the pen and takes up a record number, but is not
                // indexed, so buildMesh does not visit it.
                penX += float(g->nAdvanceX + item.charSpacing) * _scaleX;
                ++records;
            } else if (const GaijiSprite* sp = manager->findGaijiSprite("opal_npc")) {
                const float h = float(sp->height) * item.spriteScaleY;
                // Scales the sprite to nine tenths of the last cell height: a sprite 64 high at
                // scale 1 after a cell 40 high gives 36 / 64 = 0.5625. With no glyph before it, or
                // a zero height, the factor stays 1, which also avoids dividing by zero.
                const float f = (h > 0 && cellHeight > 0) ? float(cellHeight) * 0.9f / h : 1.0f;
                GlyphRecord& r = spriteRecord(*sp, f);
                penX += (r.width * item.spriteScaleX + float(item.charSpacing)) * _scaleX;
                if (!index(r))
                    goto done;
                ++records;
            } else {
                ore::Platform::report(ore::kSeverityWarning, "Not found glyph. SlotID: %u, Code: %x\n",
                                      unsigned(item.slot), unsigned(item.attr.nCode));
            }
            break;
        }
        case kItemSprite:
            if (const GaijiSprite* sp = manager->findGaijiSprite(item.name)) {
                GlyphRecord& r = spriteRecord(*sp, 1.0f);
                penX += (r.width * item.spriteScaleX + float(item.charSpacing)) * _scaleX;
                if (!index(r))
                    goto done;
                ++records;
            } else {
                ore::Platform::report(ore::kSeverityWarning, "[oreFontRenderer] EmbeddedSprite is null. name=%s\n",
                                      item.name);
            }
            break;
        default:
            break;
        }
        item.kind = kItemNone;
    }
done:
    _vecLineOrigins.emplace_back(0.0f, penY);
    _nRecords = _nItems = records;
    return records;
}

float FontText::buildMesh(TextMesh* mesh, std::uint32_t)
{
    if (mesh == nullptr)
        return 0.0f;
    Matrix34 M;
    M.m[0][3] = _position[0];
    M.m[1][3] = _position[1];
    M.m[2][3] = _position[2];
    // The product applies _position first and _matrix second: a matrix that doubles x turns a
    // position of 10 into 20, plus its own translation, which the c == 3 case adds.
    if (_bUseMatrix) {
        Matrix34 product;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                float v = c == 3 ? _matrix.m[r][3] : 0.0f;
                for (int k = 0; k < 3; ++k)
                    v += _matrix.m[r][k] * M.m[k][c];
                product.m[r][c] = v;
            }
        M = product;
    }
    float* bounds = mesh->bounds();
    bounds[0] = 10000.0f, bounds[1] = 0.0f, bounds[2] = 10000.0f, bounds[3] = 0.0f;
    float extent = 0.0f;
    const float z = _position[2];

    for (std::uint32_t t = _pTextureCounts.first(); t != _pTextureCounts.end(); t = _pTextureCounts.next(t)) {
        const std::uint32_t key = _pTextureCounts.key(t);
        const Counts counts = _pTextureCounts.value(t);
        TextVertex* pool = TextMesh::getVertexPool(mesh, key, counts.records + counts.shadowed);
        if (pool == nullptr)
            break;
        TextVertex* shadowSlot = pool;
        // Shadows take the front of the pool and glyphs the rest, at six vertices a quad, so
        // shadows are drawn first and lie underneath. Ten records with four shadowed ask for 14
        // quads, and the glyphs start at vertex 24.
        TextVertex* mainSlot = pool + 6 * counts.shadowed;
        for (std::uint32_t i = _pRecordIndex.find(key); i != _pRecordIndex.end() && _pRecordIndex.key(i) == key;
             i = _pRecordIndex.next(i)) {
            GlyphRecord r = _pRecords[_pRecordIndex.value(i)];
            const float scale[2] = {r.scaleX * _scaleX, r.scaleY * _scaleY};
            float qx = r.x, qy = r.y;
            if (r.glyph != nullptr) {
                const FontGlyph& g = *r.glyph;
                const float ox = float(g.nOffsetX), oy = float(g.nOffsetY - g.nEdgeWidth - g.nCellHeight + 3);
                // The quad includes the margin on both sides, so its corner is pulled back by it.
                // Offset 2, margin 1 and scale 2 move x by 2.
                qx = r.x + (ox - float(g.nMargin)) * scale[0];
                qy = r.y + (oy - float(g.nMargin)) * scale[1];
            }
            if (_bUseMatrix)
                writeGlyphTransformed(r, mainSlot, qx, qy, z, scale, M);
            else
                writeGlyph(r, mainSlot, qx + _position[0], qy + _position[1], z, scale, bounds);
            mainSlot += 6;
            if ((r.flags & kGlyphShadow) != 0) {
                qx += _shadowOffsetX * scale[0];
                qy += _shadowOffsetY * scale[1];
                shadowColours(r, _shadowColors);
                if (_bUseMatrix)
                    writeGlyphTransformed(r, shadowSlot, qx, qy, z + 0.1f, scale, M);
                else
                    writeGlyph(r, shadowSlot, qx + _position[0], qy + _position[1], z + 0.1f, scale, bounds);
                shadowSlot += 6;
            }
            // For a shadowed record qx already includes the shadow offset here. _position and the
            // matrix are not part of the extent.
            extent = std::max(extent, r.width * scale[0] + qx);
        }
    }
    bounds[0] += 1.0f, bounds[2] += 1.0f, bounds[1] -= 1.0f, bounds[3] -= 1.0f;
    if (_bDebug && mesh->_debugLiner)
        drawDebugLines(mesh, extent, M);
    return extent;
}

} // namespace opal
