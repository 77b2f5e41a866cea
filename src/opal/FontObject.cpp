/*
 * Holds the part of a text object that does not depend on layout: work area, style, glyph caching,
 * and the conversion of glyph records to vertices. Strings are converted to UTF-16 and passed to
 * cacheByCodes, which walks the parser's items and requests each glyph from the manager; single
 * codes skip the parser. Text setting and mesh building are left to derived classes. The manager
 * should exist before the objects do, since construction registers with it and the caching calls
 * return false without it.
 */
#include "opal/FontObject.h"

#include "basalt/Platform.h"
#include "glyphs/CodeUtils.h"
#include "opal/DebugLiner.h"
#include "opal/FontManager.h"
#include "opal/FontStringParser.h"
#include "opal/TextMesh.h"
#include "opal/TextVertex.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace opal {

// A negative capacity becomes zero, and zero leaves the object without a work area, reported like
// a failed allocation. _nCapacity is not lowered when allocation fails, so test hasWorkArea before
// writing records.
FontObject::FontObject(std::uint16_t slot, std::uint32_t tag, std::int32_t capacity, bool debug)
    : _nSlot(slot), _nTag(tag), _nCapacity(capacity < 0 ? 0 : capacity), _bDebug(debug)
{
    for (auto& c : _colors)
        c = ore::Color32(255, 255, 255, 255);
    for (auto& c : _shadowColors)
        c = ore::Color32(0, 0, 0, 255);
    _pRecordIndex.init(_nCapacity, 0);
    _pTextureCounts.init(256, 0);
    // One block holds a byte per character, then the 16-bit codes, then the records. The extra
    // alignof covers both the byte that rounds an odd capacity up to even and the padding before
    // the records: with capacity 5 the codes run from offset 6 to 16, and the records start at the
    // next address that suits their alignment.
    const std::size_t bytes =
        std::size_t(_nCapacity) * (1 + sizeof(std::uint16_t)) + alignof(GlyphRecord) + sizeof(GlyphRecord) * _nCapacity;
    _pWork = _nCapacity > 0 ? new (std::nothrow) std::uint8_t[bytes] : nullptr;
    if (_pWork == nullptr) {
        ore::Platform::report(ore::kSeverityError, "[\"oreFontRenderer\"] Cannot allocate working memory.\n"
                                                   "  EXP : _pWork\n  FILE : src/opal/FontObject : 140\n");
    } else {
        _pCodes = reinterpret_cast<std::uint16_t*>(_pWork + ((_nCapacity + 1) & ~1));
        std::uint8_t* rec = reinterpret_cast<std::uint8_t*>(_pCodes + _nCapacity);
        const std::uintptr_t mis = reinterpret_cast<std::uintptr_t>(rec) % alignof(GlyphRecord);
        rec += mis != 0 ? alignof(GlyphRecord) - mis : 0;
        // The records are constructed inside the byte block, and the destructor frees that block
        // without running record destructors, so a GlyphRecord must not own anything.
        _pRecords = new (rec) GlyphRecord[_nCapacity];
    }
    // Registration waits until the fields are set, because the manager has the creator build
    // buffers for this object at once. The derived constructor has not run yet, so virtual calls
    // made meanwhile resolve to this class.
    FontManager* manager = FontManager::getInstance();
    if (manager == nullptr || !manager->registerFontObject(this))
        ore::Platform::report(ore::kSeverityError,
                              "[\"oreFontRenderer\"]\n  EXP : bRet\n  FILE : src/opal/FontObject : 158\n");
}

FontObject::~FontObject()
{
    _pRecordIndex.destroy();
    _pTextureCounts.destroy();
    delete[] _pWork;
    // Meshes still in the map are deleted here. The map is then emptied before unregistering
    // passes this object to the creator, so no dangling pointers are left in it.
    for (auto& [key, mesh] : _mapTextMeshes)
        delete mesh;
    _mapTextMeshes.clear();
    if (FontManager* manager = FontManager::getInstance())
        manager->unregisterFontObject(this);
}

bool FontObject::cacheChar(std::uint32_t sjisCode)
{
    return cacheCode(garnet::CodeUtils::sjisToUnicode(std::uint16_t(sjisCode)));
}

bool FontObject::cacheCode(std::uint16_t code)
{
    FontManager* manager = FontManager::getInstance();
    // The code goes into the object's own attributes, so _attr.nCode keeps the last cached code
    // afterwards.
    _attr.nCode = code;
    return manager != nullptr && manager->getGlyph(_nSlot, _attr) != nullptr;
}

bool FontObject::cacheByString(const char* text, std::uint32_t length, FontStringParser& parser)
{
    FontManager* manager = FontManager::getInstance();
    if (text == nullptr || manager == nullptr)
        return false;
    // The terminator is converted along with the text, hence one unit more than the length;
    // text[length] must be readable.
    std::vector<std::uint16_t> units(std::size_t(length) + 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    std::int32_t count = 0;
    switch (manager->getTextEncoding()) {
    case 0:
        // Sizes here are in bytes: a length of 3 gives room for 8 bytes, that is 4 units, and the
        // result is halved to get units.
        count = std::int32_t(garnet::CodeUtils::utf8ToUtf16(units.data(), bytes, length + 1, 2 * length + 2) / 2);
        break;
    case 1:
        count = garnet::CodeUtils::sjisToUtf16(units.data(), bytes, std::int32_t(length) + 1);
        break;
    case 2: {
        std::vector<std::uint8_t> sjis(std::size_t(length) + 1);
        garnet::CodeUtils::eucToSjis(sjis.data(), bytes, std::int32_t(length) + 1);
        count = garnet::CodeUtils::sjisToUtf16(units.data(), sjis.data(), std::int32_t(length) + 1);
        break;
    }
    default:
        return false;
    }
    // A negative result falls back to counting units up to the zero terminator.
    if (count < 0)
        count = std::int32_t(garnet::CodeUtils::wstrLength(units.data()));
    return cacheByCodes(units.data(), std::uint32_t(count), parser);
}

// The setup borrows pointers. The parser copies the attributes and colours but goes on reading the
// codes and the variable table in place, so those two must outlive the parse.
void FontObject::fillSetup(ParserSetup& s, const std::uint16_t* codes, std::int32_t count) const
{
    FontManager* manager = FontManager::getInstance();
    s.codes = codes;
    s.count = count;
    s.slot = _nSlot;
    s.attr = &_attr;
    s.offsetX = _nOffsetX;
    s.offsetY = _nOffsetY;
    s.colors = _colors;
    s.charSpacing = _nCharSpacing;
    s.variables = _pVariables;
    s.variableCount = _nVariables;
    s.encoding = manager != nullptr ? manager->getTextEncoding() : 1;
    s.escape = manager != nullptr ? manager->getEscapeChar() : '$';
}

bool FontObject::cacheByCodes(const std::uint16_t* codes, std::uint32_t count, FontStringParser& parser)
{
    FontManager* manager = FontManager::getInstance();
    if (codes == nullptr || manager == nullptr)
        return false;
    ParserSetup s;
    fillSetup(s, codes, std::int32_t(count));
    parser.setup(s);
    // One item is reused for the whole text, and the parser fills just the fields a kind needs (a
    // line break sets the kind alone), so the other fields may be left from an earlier item.
    TextItem item;
    while (parser.next(item)) {
        if (item.kind == kItemGaiji) {
            // An unregistered name is reported and skipped, whereas a glyph that cannot be
            // supplied ends the caching with false.
            const std::uint16_t code = manager->findGaijiCode(item.name);
            if (code == 0) {
                ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] not registered GAIJI.\n");
            } else {
                item.attr.nCode = code;
                if (manager->getGlyph(std::uint16_t(item.slot), item.attr) == nullptr)
                    return false;
            }
        } else if (item.kind == kItemChar) {
            if (manager->getGlyph(std::uint16_t(item.slot), item.attr) == nullptr)
                return false;
        }
        item.kind = kItemNone;
    }
    return true;
}

void FontObject::writeGlyph(const GlyphRecord& r, TextVertex* out, float x, float y, float, const float scale[2],
                            float* bounds)
{
    // Clips come off after scaling: x 10, width 20, scale 1.5 and clips 2 and 3 give a quad from
    // 12 to 37, while the bounds below take the full 10 to 40.
    const float w = r.width * scale[0], h = r.height * scale[1];
    const float left = x + r.clipLeft, right = x + w - r.clipRight;
    const float top = y + r.clipTop, bottom = y + h - r.clipBottom;
    // top-right, top-left, bottom-left, bottom-right, top-right, bottom-left
    const float px[4] = {left, right, left, right}; // corners tl, tr, bl, br
    const float py[4] = {top, top, bottom, bottom};
    // Two triangles of the same winding share the diagonal from top-right to bottom-left. Colours
    // and UVs use the same corner numbering as the positions.
    static const int kOrder[6] = {1, 0, 2, 3, 1, 2};
    for (int i = 0; i < 6; ++i) {
        const int c = kOrder[i];
        out[i] = {px[c], py[c], r.colors[c].toPacked(), r.uv[c][0], r.uv[c][1]};
    }
    if (bounds != nullptr) {
        // The order is min x, max x, min y, max y. The values grow across calls, so the caller
        // seeds them before the first glyph.
        bounds[0] = std::min(bounds[0], x);
        bounds[1] = std::max(bounds[1], x + w);
        bounds[2] = std::min(bounds[2], y);
        bounds[3] = std::max(bounds[3], y + h);
    }
}

// Each corner goes through the matrix separately, so rotation and shear work. The z argument is
// unused and the matrix's third column is left out, as if the text lay at z 0.
void FontObject::writeGlyphTransformed(const GlyphRecord& r, TextVertex* out, float x, float y, float,
                                       const float scale[2], const Matrix34& m)
{
    const float w = r.width * scale[0], h = r.height * scale[1];
    const float px[4] = {x + r.clipLeft, x + w - r.clipRight, x + r.clipLeft, x + w - r.clipRight};
    const float py[4] = {y + r.clipTop, y + r.clipTop, y + h - r.clipBottom, y + h - r.clipBottom};
    static const int kOrder[6] = {1, 0, 2, 3, 1, 2};
    for (int i = 0; i < 6; ++i) {
        const int c = kOrder[i];
        const float tx = m.m[0][0] * px[c] + m.m[0][1] * py[c] + m.m[0][3];
        const float ty = m.m[1][0] * px[c] + m.m[1][1] * py[c] + m.m[1][3];
        out[i] = {tx, ty, r.colors[c].toPacked(), r.uv[c][0], r.uv[c][1]};
    }
}

void FontObject::drawDebugLines(TextMesh* mesh, float length, const Matrix34& m)
{
    if (mesh == nullptr || !mesh->_debugLiner)
        return;
    // Each origin gets a vertical tick from -10 to 10 and a horizontal line from -10 to length,
    // both shifted by the origin before the matrix applies.
    for (const auto& origin : _vecLineOrigins) {
        const float ox = origin.first, oy = origin.second;
        auto at = [&](float x, float y, float& X, float& Y) {
            X = m.m[0][0] * (x + ox) + m.m[0][1] * (y + oy) + m.m[0][3];
            Y = m.m[1][0] * (x + ox) + m.m[1][1] * (y + oy) + m.m[1][3];
        };
        float x1, y1, x2, y2;
        at(0, -10, x1, y1);
        at(0, 10, x2, y2);
        mesh->_debugLiner->addLine(x1, y1, x2, y2, _debugColor[0], _debugColor[1], _debugColor[2], _debugColor[3]);
        at(-10, 0, x1, y1);
        at(length, 0, x2, y2);
        mesh->_debugLiner->addLine(x1, y1, x2, y2, _debugColor[0], _debugColor[1], _debugColor[2], _debugColor[3]);
    }
}

TextMesh* FontObject::createTextMesh(std::uint32_t debugLines)
{
    FontManager* manager = FontManager::getInstance();
    if (manager == nullptr)
        return nullptr;
    TextMesh* mesh = manager->createTextMesh(this);
    // A mesh without a liner makes drawDebugLines return at once.
    if (mesh != nullptr && debugLines > 0)
        mesh->_debugLiner = std::make_unique<DebugLiner>(debugLines);
    _debugColor[0] = 1.0f;
    _debugColor[1] = 0.3f;
    _debugColor[2] = 0.3f;
    _debugColor[3] = 1.0f;
    return mesh;
}

// Values wrap to their bit width instead of clamping, and the caller's structure changes too: a
// width of 300 becomes 44 in both. A negative bold level passes unmasked.
void FontObject::setAttr(GlyphAttr& a)
{
    a.nWidth &= 0xFF;
    a.nHeight &= 0xFF;
    a.nEdgeWidth &= 0xF;
    a.nItalicLevel &= 0x3;
    if (a.nBoldLevel > 0)
        a.nBoldLevel &= 0xF;
    _attr = a;
}

// Components must lie in 0 to 1 to fit the byte conversion. Fractions are cut, so 0.5 gives 127.
void FontObject::setColor(float r, float g, float b, float a)
{
    const ore::Color32 c(std::uint8_t(r * 255), std::uint8_t(g * 255), std::uint8_t(b * 255), std::uint8_t(a * 255));
    for (auto& corner : _colors)
        corner = c;
}

void FontObject::setPosition(float x, float y, float z)
{
    _position[0] = x;
    _position[1] = y;
    _position[2] = z;
}

void FontObject::setMatrix(const float v[12])
{
    // Values arrive row by row: v[7] lands in row 1, column 3, the y translation.
    for (int i = 0; i < 12; ++i)
        _matrix.m[i / 4][i % 4] = v[i];
}

void FontObject::releaseTextMesh(TextMesh* mesh)
{
    if (FontManager* manager = FontManager::getInstance())
        manager->releaseTextMesh(this, mesh);
}

} // namespace opal
