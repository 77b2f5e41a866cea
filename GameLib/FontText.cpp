// Game text: marked-up strings built into entries, laid out in lines (optionally centred) and meshed by the text renderer.
#include "GameLib/FontText.h"

#include "GameLib/FontStringParser.h"
#include "basalt/CheckReport.h"
#include "glyphs/CodeUtils.h"
#include "opal/FontGlyph.h"
#include "opal/FontManager.h"
#include "opal/FontTextMeshCreator.h"
#include "opal/GaijiSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace glb {

namespace {
constexpr const char* kSourcePath = "..\\..\\GameLib\\src\\Graphic\\internal\\FontText";

// Only reports, so each caller must still leave or skip by itself. The line is passed in so that
// the log names the place of the failed check and not this helper.
void check(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreFontRenderer", message, expression, kSourcePath, line);
}
} // namespace

// At least two entries, for the closing line end and text end. The table keeps this size; add
// refuses entries instead of growing it.
FontText::FontText(std::uint16_t slot, std::uint32_t tag, std::int32_t capacity, bool debug)
    : opal::FontText(slot, tag, capacity, debug), _entries(std::size_t(std::max(capacity, 2)))
{
    _lines.reserve(std::size_t(std::max(capacity, 1)));
}

// Converts the text to UTF-16, parses it into entries, lays them out and fills the renderer's
// records. Returns the number of characters and sprites placed, blanks included. When it refuses
// at the start or finds an unknown encoding it returns 0, and the entries and records of the
// previous text stay.
std::int32_t FontText::setText(const char* text, FontStringParser& parser)
{
    opal::FontManager* manager = opal::FontManager::getInstance();
    if (text == nullptr || _pWork == nullptr || manager == nullptr || _nCapacity < 2)
        return 0;
    // Counted in bytes, not characters: a capacity of 64 takes 63 bytes, which is 21 characters of
    // three UTF-8 bytes each.
    std::int32_t n = std::int32_t(std::strlen(text));
    if (n >= _nCapacity) {
        check("", "nLen < (s32)_nMaxChar", __LINE__);
        n = _nCapacity - 1; // the conversion keeps the first characters only
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    std::int32_t units = 0;
    // The buffer holds capacity units; at most capacity - 1 bytes come in, so the text and its end fit.
    const std::int32_t room = 2 * _nCapacity;
    switch (manager->getTextEncoding()) {
    case 0:
        // This conversion returns bytes, hence the halving; the Shift-JIS one returns units.
        units = std::int32_t(garnet::CodeUtils::utf8ToUtf16(_pCodes, bytes, std::uint32_t(n), std::uint32_t(room)) / 2);
        break;
    case 1:
        units = garnet::CodeUtils::sjisToUtf16N(_pCodes, room, bytes, n) - 1; // the count includes the end
        break;
    case 2: {
        // EUC goes through Shift-JIS in the work buffer. The count includes the end, so below 2
        // there is no text, and sj - 1 passes on the bytes without it.
        const std::int32_t sj = garnet::CodeUtils::eucToSjisN(_pWork, _nCapacity, bytes, n);
        units = sj < 2 ? 0 : garnet::CodeUtils::sjisToUtf16N(_pCodes, room, _pWork, sj - 1) - 1;
        break;
    }
    default:
        check("", "0", __LINE__);
        return 0;
    }
    // A conversion that returns 0 would give -1 after the end is taken off. The upper limit keeps
    // a place for the closing zero.
    units = std::clamp(units, 0, _nCapacity - 1);
    _pCodes[units] = 0;

    // The text object's own settings become the parser's defaults, so a bare $C or $P in the
    // string returns to them.
    FontStringParser::Start s;
    s.codes = _pCodes;
    s.count = units;
    s.slot = _nSlot;
    s.attr = _attr;
    s.t[0] = _nOffsetX;
    s.t[1] = _nOffsetY;
    s.colors = _colors;
    s.m = _nCharSpacing;
    s.escape = manager->getEscapeChar();
    s.variables = _pVariables;
    s.variableCount = _nVariables;
    s.encoding = manager->getTextEncoding();
    parser.start(s);
    // The order is fixed: layout needs the entries of build, and fillRecords needs the positions
    // and vertical offset from layout.
    build(parser);
    layout();
    fillRecords();
    return std::int32_t(_drawables);
}

// With 8 entries in the table, add accepts 6. False means full, with nothing changed.
bool FontText::add(const Entry& e)
{
    // The last two entries are the closing line end and text end.
    if (_entryCount + 2 >= _entries.size())
        return false;
    _entries[_entryCount++] = e;
    return true;
}

void FontText::build(FontStringParser& parser)
{
    opal::FontManager* manager = opal::FontManager::getInstance();
    _entryCount = 0;
    _drawables = 0;
    _centerX = _centerY = false;
    // A copy of its own, since the command's colour pointer leads to the parser's array, which
    // changes as parsing goes on.
    ore::Color32 colors[4];
    for (int i = 0; i < 4; ++i)
        colors[i] = _colors[i];
    float spacing = float(_nLineSpacing);
    FontCommand c;
    while (parser.nextCommand(c)) {
        switch (c.kind) {
        case FontCommand::kNamedChar:
            // A name the manager does not know is reported and skipped. Otherwise it goes on as an
            // ordinary character with the code found.
            c.attr.nCode = manager->findGaijiCode(c.name);
            if (c.attr.nCode == 0) {
                check("", "cmd.attr.code", __LINE__);
                break;
            }
            [[fallthrough]];
        case FontCommand::kChar: {
            const opal::FontGlyph* g = manager->getGlyph(c.slot, c.attr);
            if (g == nullptr) {
                char message[80];
                std::snprintf(message, sizeof message, "Not found glyph. SlotID: %u, Code: %x", unsigned(c.slot),
                              unsigned(c.attr.nCode));
                check(message, "g", __LINE__);
            }
            Entry e;
            // A glyph without a texture, such as a space may be, still gets an entry because it
            // moves the pen.
            const bool image = g != nullptr && g->pTexture != nullptr;
            // A missing glyph leaves no gap: it has no entry and no advance. Testing for room here
            // means that add below succeeds and _drawables stays in step with the entries.
            if (g == nullptr || _entryCount + 2 >= _entries.size()) {
                check("", "g && n < _nMaxChar", __LINE__);
                break;
            }
            e.kind = image ? kGlyph : kBlank;
            e.glyph = g;
            e.code = c.attr.nCode;
            e.flags = c.attr.nFlags;
            e.extra = float(c.m);
            e.advance = float(g->nAdvanceX);
            if (image) {
                // The quad includes the margin on both sides: width 20 with margin 2 makes 24. The
                // advance does not, so neighbouring quads may overlap.
                e.width = float(g->nWidth + 2 * g->nMargin);
                e.height = float(g->nHeight + 2 * g->nMargin);
                for (int i = 0; i < 4; ++i) {
                    e.colors[i] = colors[i];
                    e.uv[i][0] = g->uv[i].u;
                    e.uv[i][1] = g->uv[i].v;
                }
                e.visibleWidth = float(g->nWidth + g->nOffsetX);
            } else {
                e.width = float(g->nAdvanceX + c.m);
                e.height = float(g->nCellHeight + c.m);
                e.visibleWidth = float(g->nAdvanceX);
            }
            e.offsetX = float(c.t[0]);
            e.offsetY = float(c.t[1]);
            add(e);
            ++_drawables;
            break;
        }
        case FontCommand::kColors:
        case FontCommand::kColorsReset:
            // Serves both kinds, as the parser has already put the defaults back before a reset.
            if (c.colors != nullptr)
                for (int i = 0; i < 4; ++i)
                    colors[i] = c.colors[i];
            break;
        case FontCommand::kLineBreak: {
            Entry e;
            e.kind = kLineEnd;
            // The line end carries the gap below its line, so a line spacing command takes effect
            // at the next break, even when it stands in the middle of a line.
            e.extra = spacing;
            if (!add(e))
                check("", "n < _nMaxChar", __LINE__);
            break;
        }
        case FontCommand::kSprite: {
            const opal::GaijiSprite* sp = manager->findGaijiSprite(c.name);
            if (sp == nullptr) {
                check("EmbeddedSprite is null.\n", "pSprite", __LINE__);
                break;
            }
            Entry e;
            // The number of drawables so far, which is never negative, so fillRecords does not
            // skip the entry. What marks it as a sprite there is the null glyph, and code holds a
            // texture key instead of a character.
            e.kind = std::int32_t(_drawables);
            e.code = sp->textureKey;
            e.flags = c.attr.nFlags;
            e.extra = float(c.m);
            e.offsetX = float(c.t[0]);
            e.offsetY = float(c.t[1]);
            e.width = float(sp->width) * c.scaleX;
            e.height = float(sp->height) * c.scaleY;
            e.advance = e.visibleWidth = e.width;
            e.uv[0][0] = sp->left, e.uv[0][1] = sp->top;
            e.uv[1][0] = sp->right, e.uv[1][1] = sp->top;
            e.uv[2][0] = sp->left, e.uv[2][1] = sp->bottom;
            e.uv[3][0] = sp->right, e.uv[3][1] = sp->bottom;
            for (int i = 0; i < 4; ++i)
                e.colors[i] = colors[i];
            e.scaleX = c.scaleX;
            e.scaleY = c.scaleY;
            if (!add(e)) {
                check("", "g && n < _nMaxChar", __LINE__);
                break;
            }
            ++_drawables;
            break;
        }
        case FontCommand::kCenterX:
            _centerX = true;
            break;
        case FontCommand::kCenterY:
            _centerY = true;
            break;
        case FontCommand::kLineSpacing:
            // Measured from the text's own spacing, not from the last command: with 4 set, $L[6]
            // gives 10 and a later $L[2] gives 6.
            spacing = float(_nLineSpacing + c.l);
            break;
        default:
            break;
        }
    }
    // Room for these two was kept by add.
    Entry end;
    // Closes the last line, so even an empty text has one line for layout.
    end.kind = kLineEnd;
    end.extra = spacing;
    _entries[_entryCount++] = end;
    end.kind = kTextEnd;
    _entries[_entryCount++] = end;
}

void FontText::layout()
{
    const float sx = _scaleX, sy = _scaleY;
    // Height of the first visible or blank entry, lent to lines that have no entries, so that
    // empty lines still take up space.
    float firstHeight = 0.0f;
    for (std::uint32_t i = 0; i < _entryCount; ++i)
        if (_entries[i].kind >= 0 || _entries[i].kind == kBlank) {
            firstHeight = _entries[i].height * sy;
            break;
        }
    _lines.clear();
    float y = 0.0f, previousSpacing = 0.0f, tallest = 0.0f;
    std::uint32_t first = 0;
    for (std::uint32_t i = 0; i < _entryCount; ++i) {
        if (_entries[i].kind != kLineEnd)
            continue;
        // One line: entries [first, i), closed by the line end at i.
        float height = 0.0f, pen = 0.0f, extent = 0.0f;
        for (std::uint32_t k = first; k < i; ++k) {
            const Entry& e = _entries[k];
            height = std::max(height, e.height * sy);
            // Overwritten each time, so it ends as the right edge of the last entry without its
            // trailing advance and spacing. Two entries with visible width 8, advance 10 and extra
            // 2 give extent 20 but pen 24, and centring starts at -10.
            extent = pen + e.visibleWidth * sx;
            pen += (e.advance + e.extra) * sx;
        }
        if (i == first)
            height = firstHeight;
        // The first line stands at 0. Each later one moves down by the gap stored in the previous
        // line end plus its own height: spacing 4 and a height of 30 put the second line at 34.
        y = _lines.empty() ? 0.0f : y + previousSpacing + height;
        const float startX = _centerX ? std::trunc(-extent * 0.5f) : 0.0f;
        pen = startX;
        for (std::uint32_t k = first; k < i; ++k) {
            Entry& e = _entries[k];
            // The offset shifts this entry alone; the pen does not include it, so what follows
            // stays in place.
            e.x = e.offsetX + pen;
            e.y = e.offsetY + y;
            pen += (e.advance + e.extra) * sx;
        }
        _lines.push_back(Line{i - first, first, pen - startX, height});
        tallest = std::max(tallest, height);
        previousSpacing = _entries[i].extra;
        first = i + 1;
    }
    // With the last line at 34 and a tallest line of 30 this is -17 + 22.5, cut to 5. It is kept
    // apart from the entries and added in fillRecords.
    _verticalOffset = _centerY ? std::trunc(-y * 0.5f + tallest * 0.75f) : 0.0f;
}

void FontText::fillRecords()
{
    opal::FontManager* manager = opal::FontManager::getInstance();
    const opal::FontTextMeshCreator* creator = manager != nullptr ? manager->getMeshCreator() : nullptr;
    _pRecordIndex.clear();
    _pTextureCounts.clear();
    _vecLineOrigins.clear();
    // One origin per line, empty ones included, so that the indices match those of _lines.
    for (const Line& line : _lines)
        _vecLineOrigins.emplace_back(line.first < _entryCount ? _entries[line.first].x : 0.0f,
                                     line.first < _entryCount ? _entries[line.first].y : 0.0f);
    std::int32_t records = 0;
    for (std::uint32_t i = 0; i < _entryCount && records < _nCapacity; ++i) {
        const Entry& e = _entries[i];
        if (e.kind < 0)
            continue;
        opal::GlyphRecord& r = _pRecords[records];
        r = opal::GlyphRecord{};
        r.index = std::uint32_t(records);
        r.glyph = e.glyph;
        // A glyph's key comes from the mesh creator, or is 0 without one; a sprite already has its
        // key in code.
        r.textureKey = e.glyph != nullptr ? (creator != nullptr ? creator->keyOf(e.glyph->pTexture) : 0) : e.code;
        r.flags = e.flags;
        r.x = e.x;
        r.y = e.y + _verticalOffset;
        if (e.glyph == nullptr)
            r.y -= e.height * e.scaleY; // sprites stand on the line
        // build multiplied the sprite's scale into its size for layout, while the record holds
        // size and scale separately. A sprite 32 wide at scale 2 is laid out as 64 and recorded as
        // 32 with scale 2.
        r.width = e.glyph != nullptr ? e.width : e.width / e.scaleX;
        r.height = e.glyph != nullptr ? e.height : e.height / e.scaleY;
        r.scaleX = e.glyph != nullptr ? 1.0f : e.scaleX;
        r.scaleY = e.glyph != nullptr ? 1.0f : e.scaleY;
        for (int k = 0; k < 4; ++k) {
            r.colors[k] = e.colors[k];
            r.uv[k][0] = e.uv[k][0];
            r.uv[k][1] = e.uv[k][1];
        }
        // The renderer's glyph usage: per texture, with the shadowed ones apart.
        const bool shadow = (r.flags & opal::kGlyphShadow) != 0;
        std::uint32_t at = _pTextureCounts.find(r.textureKey);
        if (at == _pTextureCounts.end()) {
            // No room to count another texture: the text ends before this record, which is not
            // counted.
            if (_pTextureCounts.used() >= _pTextureCounts.capacity())
                break;
            _pTextureCounts.insertUnique(r.textureKey, Counts{1, shadow ? 1u : 0u});
        } else {
            Counts& c = _pTextureCounts.value(at);
            ++c.records;
            c.shadowed += shadow ? 1 : 0;
        }
        // Many records may share one key, so all of a texture's records can be found through it.
        _pRecordIndex.insertMulti(r.textureKey, r.index);
        ++records;
    }
    _nRecords = _nItems = records;
}

} // namespace glb
