/*
 * Turns UTF-16 text with escape mark-up into a stream of items: characters, line breaks, colour
 * changes, sprites and named gaiji. After setup the caller repeats next until it returns false.
 * Style mark-ups alter the parser's current state, which is copied into each character item; the
 * defaults kept from setup are what many bare mark-ups return to. Units come through take, which
 * drains an inserted variable's text before going on with the main text, so mark-ups inside a
 * variable's value are parsed as well.
 */
#include "opal/FontStringParser.h"

#include "basalt/Platform.h"
#include "glyphs/CodeUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace opal {

namespace {

const ore::Color32 kWhite(255, 255, 255, 255);

// Red sits in the top byte and alpha in the lowest, so colours need eight hex digits: FF0000FF is
// opaque red, but FF0000 reads as 00FF0000, green with alpha 0.
ore::Color32 colorFromRgba(std::uint32_t v)
{
    return ore::Color32(std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
}

bool isDelimiter(std::uint16_t c, const char* delimiters)
{
    // Going through an unsigned byte stops a char above 127 from being sign-extended and missing
    // its match.
    for (const char* d = delimiters; *d != 0; ++d)
        if (c == std::uint16_t(std::uint8_t(*d)))
            return true;
    return false;
}

// A format taken from the text may hold only flags, a width and one precision.
bool safeFormat(const char* format)
{
    int dots = 0;
    // A width or precision past what the text buffer holds would have printf build a string of
    // that size before the result is refused as too long.
    long number = 0;
    for (const char* p = format; *p != 0; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
            if (number >= FontStringParser::kFormatBytes)
                return false;
            continue;
        }
        // Starting again after each non-digit bounds the width and the precision separately.
        number = 0;
        if (c == '.') {
            if (++dots > 1)
                return false;
        } else if (!(c == '-' || c == '+' || c == ' ' || c == '#')) {
            // Refusing letters, '%' and '*' keeps the text from adding a conversion of its own or
            // making printf read another argument.
            return false;
        }
    }
    // With the leading '%', the conversion letter and the terminator, 62 characters make 65, which
    // fits the 72-byte conversion buffer.
    return std::strlen(format) <= 62;
}

bool isDigitUnit(std::uint16_t c) { return c >= '0' && c <= '9'; }

// Mark-ups that read a bracketed argument; the others leave a following '[' in the text.
bool takesArgument(std::uint16_t letter) { return letter < 0x80 && std::strchr("BCEFGIMOPTUXY", char(letter)) != nullptr; }

} // namespace

void TextItem::reset() { *this = TextItem{}; }

FontStringParser::FontStringParser()
{
    for (auto& c : colors_)
        c = kWhite;
    for (auto& c : defColors_)
        c = kWhite;
}

FontStringParser::FontStringParser(const ParserSetup& s) : FontStringParser() { setup(&s); }

// Fills each current value together with its default. The attributes and colours are copied, while
// the codes and the variable table are read in place and must outlive the parse. An empty or null
// text returns false, yet the state is set and next simply ends at once.
bool FontStringParser::setup(const ParserSetup* s)
{
    if (s == nullptr)
        return false;
    main_ = s->codes;
    mainLeft_ = s->codes != nullptr ? s->count : 0;
    insert_ = nullptr;
    insertLeft_ = -1;
    lastFromInsert_ = false;
    std::memset(insertBuffer_, 0, sizeof insertBuffer_);
    slot_ = defSlot_ = s->slot;
    attr_ = defAttr_ = s->attr != nullptr ? *s->attr : GlyphAttr{};
    offsetX_ = defOffsetX_ = s->offsetX;
    offsetY_ = defOffsetY_ = s->offsetY;
    for (int i = 0; i < 4; ++i)
        colors_[i] = defColors_[i] = s->colors != nullptr ? s->colors[i] : kWhite;
    charSpacing_ = defCharSpacing_ = s->charSpacing;
    variables_ = s->variables;
    variableCount_ = s->variableCount;
    encoding_ = s->encoding;
    escape_ = s->escape;
    spriteScaleX_ = spriteScaleY_ = 1.0f;
    return s->codes != nullptr && s->count != 0;
}

bool FontStringParser::take(std::uint16_t& code)
{
    // Inserted text goes first; once it runs out, reading resumes in the main text right behind
    // the mark-up that inserted it. The source is remembered for pushBack.
    if (insertLeft_ > 0) {
        code = *insert_++;
        --insertLeft_;
        lastFromInsert_ = true;
        return true;
    }
    if (mainLeft_ > 0) {
        code = *main_++;
        --mainLeft_;
        lastFromInsert_ = false;
        return true;
    }
    return false;
}

// Undoes the latest successful take and no more: the parser remembers the source of one unit, so a
// second call in a row could step back in the wrong text.
void FontStringParser::pushBack()
{
    if (lastFromInsert_) {
        --insert_;
        ++insertLeft_;
    } else {
        --main_;
        ++mainLeft_;
    }
}

// Looks without taking, so lastFromInsert_ still describes the previous unit. next depends on
// this: if an insertion ends in an unknown letter and the main text goes on with '[', pushBack
// must return the letter to the insertion.
bool FontStringParser::nextIs(std::uint16_t code) const
{
    if (insertLeft_ > 0)
        return *insert_ == code;
    return mainLeft_ > 0 && *main_ == code;
}

// Despite reporting like a peek, a match is consumed; a mismatch is put back.
bool FontStringParser::peekIs(std::uint16_t code)
{
    std::uint16_t c;
    if (!take(c))
        return false;
    if (c == code)
        return true;
    pushBack();
    return false;
}

// Copies units up to a delimiter, which is consumed and returned. Zero means that the text ended
// or the buffer filled up. A room of 64 holds 63 characters plus the terminator, and each unit is
// cut to its low byte.
std::uint16_t FontStringParser::readText(char* out, std::int32_t room, const char* delimiters)
{
    std::int32_t n = 0;
    std::uint16_t c;
    while (take(c)) {
        if (c == 0)
            break;
        if (isDelimiter(c, delimiters)) {
            out[n] = 0;
            return c;
        }
        if (n + 1 >= room) { // full: what follows stays in the text
            pushBack();
            out[n] = 0;
            return 0;
        }
        out[n++] = char(c & 0xFF);
    }
    out[n] = 0;
    return 0;
}

// Returns the delimiter, or zero with value left untouched, which lets callers keep their current
// setting. An empty argument counts as 0. A minus sign works through wrap-around: "-5" becomes
// 0xFFFFFFFB, which callers that cast to a signed type get back as -5.
std::uint16_t FontStringParser::readNumber(std::uint32_t& value, const char* delimiters, int base)
{
    char text[64];
    const std::uint16_t d = readText(text, 64, delimiters);
    if (d == 0 || std::strlen(text) >= 63)
        return 0;
    value = std::uint32_t(std::strtoul(text, nullptr, base));
    return d;
}

std::uint16_t FontStringParser::readFloat(float& value, const char* delimiters)
{
    char text[64];
    const std::uint16_t d = readText(text, 64, delimiters);
    if (d == 0 || std::strlen(text) >= 63)
        return 0;
    value = float(std::strtod(text, nullptr));
    return d;
}

void FontStringParser::emitChar(TextItem& item, std::uint16_t code)
{
    item.kind = kItemChar;
    item.slot = slot_;
    // The current style is copied by value, so later mark-ups do not alter an item already handed
    // out.
    item.attr = attr_;
    item.attr.nCode = code;
    item.offsetX = offsetX_;
    item.offsetY = offsetY_;
    item.charSpacing = charSpacing_;
}

// Formats one table entry, converts it to UTF-16, applies the flags and queues the result as
// inserted text. It returns false before queuing anything when the index, format, flag letter,
// type or length is not acceptable.
bool FontStringParser::embedTableVariable(std::uint32_t index, const char* format, const char* flags)
{
    if (variables_ == nullptr || index >= std::uint32_t(variableCount_))
        return false;
    bool fFlag = false, cFlag = false, gFlag = false, lFlag = false, uFlag = false, zFlag = false;
    for (const char* p = flags; *p != 0; ++p) {
        // Setting bit 0x20 folds the case, so C and c are the same flag.
        switch (*p | 0x20) {
        case 'c': cFlag = true; break;
        case 'f': fFlag = true; break;
        case 'g': gFlag = true; break;
        case 'l': lFlag = true; break;
        case 'u': uFlag = true; break;
        case 'z': zFlag = true; break;
        default: return false;
        }
    }
    if (!safeFormat(format))
        return false;
    const VariableEntry& v = variables_[index];
    char conversion[72];
    char text[kFormatBytes];
    int written = -1;
    switch (v.type) {
    case kTYPE_SIGNED_INTEGER:
        // Builds the conversion around the checked format: "05" gives "%05d" here, and ".2" gives
        // "%.2f" in the float case.
        std::snprintf(conversion, sizeof conversion, "%%%sd", format);
        written = std::snprintf(text, sizeof text, conversion, v.value.i);
        break;
    case kTYPE_UNSIGNED_INTEGER:
        std::snprintf(conversion, sizeof conversion, "%%%su", format);
        written = std::snprintf(text, sizeof text, conversion, v.value.u);
        break;
    case kTYPE_STRING:
        if (v.value.s == nullptr)
            return false;
        std::snprintf(conversion, sizeof conversion, "%%%ss", format);
        written = std::snprintf(text, sizeof text, conversion, v.value.s);
        break;
    case kTYPE_FLOAT: {
        const double d = v.value.f;
        // With the g flag, a whole value of magnitude 1 or more is printed without decimals and
        // without the format: 3.0 gives "3", while 3.5 and 0.0 use the format. The upper limit
        // keeps the cast to int in range.
        if (gFlag && std::fabs(d) >= 1.0 && d == std::floor(d) && std::fabs(d) < 2147483648.0) {
            written = std::snprintf(text, sizeof text, "%d", int(d));
        } else {
            std::snprintf(conversion, sizeof conversion, "%%%sf", format);
            written = std::snprintf(text, sizeof text, conversion, d);
        }
        break;
    }
    default:
        return false;
    }
    if (written < 0 || written >= int(sizeof text)) // truncated: refuse rather than show a cut number
        return false;

    std::int32_t units = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    if (encoding_ == 0) {
        // The converter works in bytes and is given the terminator as well, so the result is
        // halved and then reduced by one.
        units = std::int32_t(garnet::CodeUtils::utf8ToUtf16(insertBuffer_, bytes, std::uint32_t(written) + 1,
                                                            sizeof insertBuffer_) /
                             2);
        if (units > 0)
            --units;
    } else if (encoding_ == 1) {
        units = garnet::CodeUtils::sjisToUtf16(insertBuffer_, bytes, kInsertUnits);
    } else if (encoding_ == 2) {
        // EUC takes two steps, through Shift-JIS into UTF-16.
        std::uint8_t sjis[kFormatBytes];
        if (garnet::CodeUtils::eucToSjis(sjis, bytes, kFormatBytes) < 0)
            return false;
        units = garnet::CodeUtils::sjisToUtf16(insertBuffer_, sjis, kInsertUnits);
    } else {
        return false;
    }
    if (units < 0)
        return false;

    std::uint16_t* u = insertBuffer_;
    // Drops the leading zero of a fraction: "0.75" becomes ".75". Moving as many units as there
    // were carries the terminator along. "-0.75" keeps its zero, because the sign comes first.
    if (fFlag && v.type == kTYPE_FLOAT && units >= 3 && u[0] == '0' && u[1] == '.') {
        std::memmove(u, u + 1, sizeof(std::uint16_t) * std::size_t(units));
        --units;
    }
    if (cFlag && units >= 4) {
        // Leading spaces from a width and one sign are stepped over, and the rest has to be digits
        // throughout: "1234.5" or a number padded on the right stays ungrouped.
        std::int32_t start = 0;
        while (start < units && u[start] == ' ')
            ++start;
        if (start < units && (u[start] == '+' || u[start] == '-'))
            ++start;
        bool digits = start < units;
        for (std::int32_t i = start; i < units; ++i)
            digits = digits && isDigitUnit(u[i]);
        const std::int32_t n = units - start;
        const std::int32_t commas = digits ? (n - 1) / 3 : 0;
        // The strict comparison leaves room for the terminator; a result that would not fit stays
        // ungrouped.
        if (commas > 0 && units + commas < kInsertUnits) {
            std::uint16_t grouped[kInsertUnits];
            std::int32_t o = 0;
            for (std::int32_t i = 0; i < start; ++i)
                grouped[o++] = u[i];
            for (std::int32_t i = 0; i < n; ++i) {
                // A comma goes in wherever a multiple of three digits is left. For "-1234567", n
                // is 7, so commas come before digits 1 and 4, giving "-1,234,567". The width was
                // applied earlier, so each comma makes the text wider than the format asked.
                if (i > 0 && (n - i) % 3 == 0)
                    grouped[o++] = ',';
                grouped[o++] = u[start + i];
            }
            std::memcpy(u, grouped, sizeof(std::uint16_t) * std::size_t(o));
            units = o;
            u[units] = 0;
        }
    }
    for (std::int32_t i = 0; i < units; ++i) {
        std::uint16_t& c = u[i];
        // The order matters. Upper-casing runs before lower-casing, so with both flags the text
        // ends up lower-case, and widening comes last because the case ranges match plain ASCII.
        if (uFlag && c >= 'a' && c <= 'z')
            c = std::uint16_t(c - 0x20);
        if (lFlag && c >= 'A' && c <= 'Z')
            c = std::uint16_t(c + 0x20);
        if (zFlag && (isDigitUnit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == ',' ||
                      c == '-' || c == '.'))
            c = std::uint16_t(c + 0xFEE0);
    }
    // The buffer is reused for each variable, so the previous insertion must be used up by now;
    // next refuses a variable inside a variable for that reason.
    insert_ = insertBuffer_;
    insertLeft_ = units;
    return true;
}

// Loops through mark-ups that merely change state and returns at the first one that yields an
// item. Fields that do not belong to the item's kind are left as they were, so callers should go
// by kind.
bool FontStringParser::next(TextItem& item)
{
    for (;;) {
        std::uint16_t c;
        if (!take(c))
            return false;
        if (c != escape_) {
            if (c == 13) {
                // Swallows the line feed of a CR LF pair, so the pair makes one break.
                peekIs(10);
                item.kind = kItemLineBreak;
                return true;
            }
            if (c == 10) {
                item.kind = kItemLineBreak;
                return true;
            }
            // A zero or code 26 ends the whole text, even inside inserted text. Emptying both
            // sources makes later calls return false too.
            if (c == 0 || c == 26) {
                mainLeft_ = 0;
                insertLeft_ = -1;
                return false;
            }
            emitChar(item, c);
            return true;
        }
        std::uint16_t d;
        // A lone escape at the very end of the text is dropped.
        if (!take(d))
            return false;
        // A doubled escape draws one escape character.
        if (d == escape_) {
            emitChar(item, escape_);
            return true;
        }
        const std::uint16_t letter = (d >= 'a' && d <= 'z') ? std::uint16_t(d - 0x20) : d;
        // The '[' is taken only by a mark-up that reads it, so an unknown letter and
        // its bracket both stay in the text after the escape.
        const bool bracket = letter != '[' && nextIs('[');
        // The bracket is consumed here, so the cases below start reading directly at the argument.
        if (bracket && takesArgument(letter))
            peekIs('[');
        std::uint32_t n = 0;
        switch (letter) {
        case 'A':
            attr_.nFlags ^= kGlyphRenderMode;
            continue;
        case 'B':
            // A level switches bold on and stores the number; the bare form toggles the flag and
            // keeps the level.
            if (bracket) {
                if (readNumber(n, "]", 10) != 0) {
                    attr_.nFlags |= kGlyphBold;
                    attr_.nBoldLevel = std::int32_t(n);
                }
            } else {
                attr_.nFlags ^= kGlyphBold;
            }
            continue;
        case 'C': {
            item.kind = kItemColor;
            if (!bracket) {
                for (int i = 0; i < 4; ++i)
                    colors_[i] = defColors_[i];
                item.colors = colors_;
                return true;
            }
            std::uint32_t v[4] = {};
            int count = 0;
            std::uint16_t delim = ':';
            // Reads up to four hex values, going on while a colon follows; the fourth accepts just
            // the closing bracket. "$C[FF0000FF]" stops with count 1 and paints the four corners
            // opaque red.
            while (count < 4 && delim == ':') {
                delim = readNumber(v[count], count < 3 ? ":]" : "]", 16);
                if (delim == 0 && count == 3) { // the fourth value ended the text
                    v[3] = v[0];
                    ++count;
                    break;
                }
                if (delim == 0)
                    break;
                ++count;
            }
            // No readable value gives colour 0, which has alpha 0.
            if (count == 0) {
                colors_[0] = colors_[1] = colors_[2] = colors_[3] = colorFromRgba(0);
            } else if (count == 1 || count == 2) {
                colors_[0] = colors_[1] = colors_[2] = colors_[3] = colorFromRgba(v[0]);
            } else if (count == 3) {
                colors_[0] = colorFromRgba(v[0]);
                colors_[1] = colorFromRgba(v[1]);
                colors_[2] = colors_[3] = colorFromRgba(v[0]);
            } else {
                for (int i = 0; i < 4; ++i)
                    colors_[i] = colorFromRgba(v[i]);
            }
            item.colors = colors_;
            return true;
        }
        case 'E':
            if (!bracket)
                continue;
            {
                char name[64];
                // Missing scales stay at 1: "$E[star:2]" gives 2 by 1, and "$E[star:2:0.5]" gives
                // 2 by 0.5.
                std::uint16_t delim = readText(name, 64, ":]");
                float sx = 1.0f, sy = 1.0f;
                if (delim == ':')
                    delim = readFloat(sx, ":]");
                if (delim == ':')
                    readFloat(sy, "]");
                item.kind = kItemSprite;
                std::memcpy(item.name, name, sizeof name);
                spriteScaleX_ = sx;
                spriteScaleY_ = sy;
                item.spriteScaleX = sx;
                item.spriteScaleY = sy;
                item.offsetX = offsetX_;
                item.offsetY = offsetY_;
                item.charSpacing = charSpacing_;
                item.slot = slot_;
                return true;
            }
        case 'F':
            if (bracket) {
                if (readNumber(n, "]", 10) != 0)
                    slot_ = std::uint16_t(n);
            } else {
                slot_ = defSlot_;
            }
            continue;
        case 'G':
            if (!bracket)
                continue;
            // The name travels in the item, and the caller looks up its code, as
            // FontObject::cacheByCodes does.
            readText(item.name, 64, "]");
            item.kind = kItemGaiji;
            item.slot = slot_;
            item.attr = attr_;
            item.offsetX = offsetX_;
            item.offsetY = offsetY_;
            item.charSpacing = charSpacing_;
            return true;
        case 'I':
            if (bracket) {
                if (readNumber(n, "]", 10) != 0) {
                    attr_.nFlags |= kGlyphItalic;
                    attr_.nItalicLevel = std::int32_t(n);
                }
            } else {
                // Unlike bold, the bare form does not toggle: it clears italic, even if the
                // defaults had it on, and restores the default level.
                attr_.nFlags &= ~std::uint32_t(kGlyphItalic);
                attr_.nItalicLevel = defAttr_.nItalicLevel;
            }
            continue;
        case 'M':
            if (bracket) {
                // Negative spacing works through readNumber's wrap-around: "$M[-2]" ends as -2.
                if (readNumber(n, "]", 10) != 0)
                    charSpacing_ = std::int32_t(n);
            } else {
                charSpacing_ = defCharSpacing_;
            }
            continue;
        case 'N':
            item.kind = kItemLineBreak;
            return true;
        case 'O':
            if (bracket) {
                std::uint32_t colour = 0;
                // Width in decimal, then an optional colour in hex: "$O[2:F00F]" sets width 2 and
                // colour 0xF00F. Without a readable width nothing changes.
                const std::uint16_t delim = readNumber(n, ":]", 10);
                if (delim != 0) {
                    attr_.nFlags |= kGlyphEdge;
                    attr_.nEdgeWidth = std::int32_t(n);
                }
                if (delim == ':' && readNumber(colour, "]", 16) != 0)
                    attr_.nEdgeColor = std::uint16_t(colour);
            } else {
                attr_.nFlags ^= kGlyphEdge;
            }
            continue;
        case 'P':
            if (bracket) {
                // Sets width and height together; X and Y change one of them.
                if (readNumber(n, "]", 10) != 0)
                    attr_.nWidth = attr_.nHeight = std::uint16_t(n);
            } else {
                attr_.nWidth = defAttr_.nWidth;
                attr_.nHeight = defAttr_.nHeight;
            }
            continue;
        case 'S':
            attr_.nFlags ^= kGlyphShadow;
            continue;
        case 'T':
            if (bracket) {
                const std::uint16_t delim = readNumber(n, ":]", 10);
                if (delim != 0)
                    offsetX_ = std::int32_t(n);
                // A y offset left out returns to its default instead of keeping the current value:
                // "$T[4]" gives x 4 and the default y, "$T[4:-3]" gives x 4 and y -3.
                offsetY_ = defOffsetY_;
                if (delim == ':' && readNumber(n, "]", 10) != 0)
                    offsetY_ = std::int32_t(n);
            } else {
                offsetX_ = defOffsetX_;
                offsetY_ = defOffsetY_;
            }
            continue;
        case 'U':
            if (!bracket)
                continue;
            if (readNumber(n, "]", 16) == 0)
                continue;
            // The code is emitted directly, without the tests for escape, line break or end:
            // "$U[24]" draws a dollar sign even where that is the escape.
            emitChar(item, std::uint16_t(n));
            return true;
        case 'X':
            if (bracket) {
                if (readNumber(n, "]", 10) != 0)
                    attr_.nWidth = std::uint16_t(n);
            } else {
                attr_.nWidth = defAttr_.nWidth;
            }
            continue;
        case 'Y':
            if (bracket) {
                if (readNumber(n, "]", 10) != 0)
                    attr_.nHeight = std::uint16_t(n);
            } else {
                attr_.nHeight = defAttr_.nHeight;
            }
            continue;
        case '[': {
            // Noted before the arguments are read, since reading them can use up the insertion.
            // They are read even when the variable is refused, so that they do not show up as
            // text.
            const bool nested = insertLeft_ > 0;
            char format[64] = {}, flags[64] = {};
            std::uint16_t delim = readNumber(n, ":]", 10);
            if (delim == ':')
                delim = readText(format, 64, ":]");
            if (delim == ':')
                readText(flags, 64, "]");
            if (nested) {
                ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] the variable is used for the variable.\n");
                continue;
            }
            // In "$[2:.1:f]", index 2 holding 0.5 is formatted with "%.1f" to "0.5" and then
            // shortened to ".5". On failure the mark-up adds nothing to the text.
            if (!embedTableVariable(n, format, flags))
                ore::Platform::report(ore::kSeverityError, "[oreFontRenderer] embedTableVariable() is faild.\n");
            continue;
        }
        default:
            // An unknown letter is put back and the escape is drawn as a character, so "$Q[1]"
            // appears in full.
            pushBack();
            emitChar(item, escape_);
            return true;
        }
    }
}

} // namespace opal
