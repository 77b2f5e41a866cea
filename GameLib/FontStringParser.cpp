// The game's marked-up strings: the text renderer's parser with centring, line spacing and table variables in the game's form.
#include "GameLib/FontStringParser.h"

#include "basalt/CheckReport.h"

#include <cstdlib>
#include <cstring>

namespace glb {

namespace {
FontStringParser* gParser = nullptr;
constexpr const char* kSourcePath = "..\\..\\GameLib\\src\\Graphic\\internal\\FontStringParser";
const ore::Color32 kWhite(255, 255, 255, 255);

// Commands are matched by capital letter, so $b and $B are the same one. Code units outside a to z
// come back unchanged.
std::uint16_t upper(std::uint16_t c) { return c >= 'a' && c <= 'z' ? std::uint16_t(c - 0x20) : c; }

// A format from text data is flags, width and precision, then one conversion
// that suits the variable; anything else could read arguments that are not there.
bool conversionFits(const char* format, std::uint32_t type, char* prefix, std::size_t room)
{
    // The format is written without a percent sign: for a signed integer "05d" passes and leaves
    // "05" in prefix. An empty format is refused, as is one that would not fit in prefix.
    const std::size_t n = std::strlen(format);
    if (n == 0 || n >= room)
        return false;
    const char conversion = format[n - 1];
    bool fits = false;
    switch (type) {
    case opal::kTYPE_SIGNED_INTEGER: fits = conversion == 'd' || conversion == 'i'; break;
    case opal::kTYPE_UNSIGNED_INTEGER: fits = conversion == 'u'; break;
    case opal::kTYPE_FLOAT: fits = conversion == 'f'; break;
    case opal::kTYPE_STRING: fits = conversion == 's'; break;
    default: break;
    }
    if (!fits)
        return false;
    std::memcpy(prefix, format, n - 1);
    prefix[n - 1] = 0;
    // Refuses whatever is not a flag, digit or dot, such as a '*', which would take an argument of
    // its own. The two searches agree when there is no dot (both null) or exactly one, so "5.2.1f"
    // fails.
    return std::strspn(prefix, "-+ #0123456789.") == n - 1 && std::strchr(prefix, '.') == std::strrchr(prefix, '.');
}
} // namespace

void setFontStringParser(FontStringParser* parser) { gParser = parser; }
FontStringParser* fontStringParser() { return gParser; }

std::uint16_t FontStringParser::toColor4444(ore::Color32 c)
{
    // Keeps the upper four bits of each channel, alpha highest, then red, green, blue: a 255, r
    // 128, g 64, b 0 gives 0xF840.
    return std::uint16_t((c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
}

void FontStringParser::start(const Start& s)
{
    opal::ParserSetup text;
    text.codes = s.codes;
    text.count = s.count;
    text.slot = s.slot;
    text.attr = &s.attr;
    text.colors = s.colors;
    text.variables = s.variables;
    text.variableCount = s.variableCount;
    text.encoding = s.encoding;
    text.escape = s.escape;
    setup(text);
    // From here on each value is kept twice: the current one, which commands change, and the
    // default, which a command without a bracket can go back to. The line spacing of L has no
    // default and starts at 0.
    _escape = s.escape;
    _slot = _defSlot = s.slot;
    _attr = _defAttr = s.attr;
    _t[0] = _defT[0] = s.t[0];
    _t[1] = _defT[1] = s.t[1];
    _m = _defM = s.m;
    _l = 0;
    for (int i = 0; i < 4; ++i)
        _colors[i] = _defColors[i] = s.colors != nullptr ? s.colors[i] : kWhite;
    // Nothing has been read yet, so an unreadChar before the first readChar must not step back.
    _last = 0;
    _tookLast = false;
}

std::uint16_t FontStringParser::readChar()
{
    std::uint16_t c = 0;
    _tookLast = take(c);
    if (_tookLast)
        _last = c;
    return _last;
}

void FontStringParser::unreadChar()
{
    // Steps back only if the last readChar really advanced. Clearing the flag limits this to one
    // unit: a second call in a row does nothing.
    if (_tookLast)
        pushBack();
    _tookLast = false;
}

void FontStringParser::emit(FontCommand& c, std::uint32_t kind, std::uint16_t code)
{
    // Copies the current state into the command, but colors is only a pointer to the parser's own
    // array, which a later colour command overwrites. The caller has to copy the values before it
    // asks for the next command. Name and scales are not touched here and may be left from an
    // earlier command.
    c.kind = kind;
    c.slot = _slot;
    c.attr = _attr;
    c.attr.nCode = code;
    c.t[0] = _t[0];
    c.t[1] = _t[1];
    c.m = _m;
    c.l = _l;
    c.colors = _colors;
}

bool FontStringParser::readColour(ore::Color32& colour, std::uint16_t& delimiter)
{
    // Up to eight hex digits, the first pair being the first colour component. The delimiter tells
    // the caller whether another value follows; when it is 0 the colour stays as it was.
    std::uint32_t v = 0;
    delimiter = readNumber(v, ":]", 16);
    if (delimiter == 0)
        return false;
    colour = ore::Color32(std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
    return true;
}

void FontStringParser::embed()
{
    // One inserted text at a time: a variable inside a variable's text is read and dropped.
    const bool nested = readingInsert();
    // With '$' as the escape, $[3:05d:x] gives id 3, format "05d" and options "x". The arguments
    // are read even when nested, so that a refused variable does not leave them behind as visible
    // text.
    std::uint32_t id = 0;
    char format[64], options[64];
    const bool read = readNumber(id, ":", 10) != 0 && readText(format, 64, ":") != 0 && readText(options, 64, "]") != 0;
    if (nested) {
        ore::logFailedCheck("oreFontRenderer", "the variable is used for the variable.\n", "_nEmbedCount <= 0",
                            kSourcePath, __LINE__);
        return;
    }
    const opal::VariableEntry* v = read ? variable(id) : nullptr;
    char prefix[64];
    // The order matters: conversionFits checks the format against the variable's type and fills
    // prefix, and only then may embedTableVariable use it. An unknown id or unsuitable format is
    // reported and inserts nothing.
    const bool br = v != nullptr && conversionFits(format, v->type, prefix, sizeof prefix) &&
                    embedTableVariable(id, prefix, options);
    if (!br)
        ore::logFailedCheck("oreFontRenderer", "", "br", kSourcePath, __LINE__);
}

bool FontStringParser::nextCommand(FontCommand& c)
{
    // Commands that only change state go round the loop again and show up in the next emitted
    // command. The function returns when the caller has something to place or to note.
    for (;;) {
        if (!hasMore())
            return false;
        const std::uint16_t ch = readChar();
        if (ch != _escape) {
            // CR LF, a lone CR and a lone LF each make one line break; a unit after CR that is not
            // LF is put back.
            if (ch == 13) {
                if (hasMore() && readChar() != 10)
                    unreadChar();
                emit(c, FontCommand::kLineBreak, 0);
                return true;
            }
            if (ch == 10) {
                emit(c, FontCommand::kLineBreak, 0);
                return true;
            }
            // Either value ends the text at once, even when units remain.
            if (ch == 0 || ch == 26)
                return false;
            emit(c, FontCommand::kChar, ch);
            return true;
        }
        if (!hasMore()) { // a lone escape at the very end stands for itself
            emit(c, FontCommand::kChar, ch);
            return true;
        }
        const std::uint16_t n = readChar();
        if (n == _escape) {
            emit(c, FontCommand::kChar, _escape);
            return true;
        }
        // The tests below need care: a unit such as 0x0142 would turn into 'B' when cut to a char,
        // and strchr would find a 0 at the end of its list.
        const std::uint16_t letter = upper(n);
        bool bracket = false;
        // Only the commands with arguments look for a bracket.
        if (letter < 0x80 && letter != 0 && std::strchr("BCEFGILMOPTUXY", char(letter)) != nullptr && hasMore()) {
            // Anything but a bracket is text and goes back: $Babc switches bold and then yields a,
            // b, c.
            bracket = readChar() == '[';
            if (!bracket)
                unreadChar();
        }
        std::uint32_t v = 0;
        switch (letter) {
        case 'A':
            _attr.nFlags ^= 0x1;
            continue;
        case 'B':
            // A number sets flag and level together. Without a bracket only the flag flips and the
            // level stays, so after $B[3] a $B turns it off and another brings level 3 back.
            if (bracket && readNumber(v, "]", 10) != 0) {
                _attr.nFlags |= 0x2;
                _attr.nBoldLevel = std::int32_t(v);
            } else if (!bracket) {
                _attr.nFlags ^= 0x2;
            }
            continue;
        case 'C':
            if (!bracket) {
                for (int i = 0; i < 4; ++i)
                    _colors[i] = _defColors[i];
                emit(c, FontCommand::kColorsReset, 0);
                return true;
            } else {
                ore::Color32 read[4];
                int stored = 0, values = 0;
                // Starting with ':' lets the first value in. By the rule below, one value colours
                // all four corners, a:b counts only a, a:b:c gives the corners a, b, a, a, and
                // four values are used as they are.
                std::uint16_t d = ':';
                while (values < 4 && d == ':' && readColour(read[values], d)) {
                    ++values;
                    // A value counts when a ':' follows it, or when it is the fourth (or the only) one.
                    if (d == ':' || values == 4 || values == 1)
                        stored = values;
                }
                if (stored == 0)
                    continue;
                for (int i = 0; i < 4; ++i)
                    _colors[i] = i < stored ? read[i] : read[0];
                emit(c, FontCommand::kColors, 0);
                return true;
            }
        case 'E':
            if (!bracket)
                continue;
            {
                const std::uint16_t d = readText(c.name, 64, ":]");
                // The caller may pass the same command object again, so scales from an earlier
                // sprite must be cleared. $E[name:2] gives a scaleX of 2 and leaves scaleY at 1.
                c.scaleX = c.scaleY = 1.0f;
                if (d == ':' && readFloat(c.scaleX, ":]") == ':')
                    readFloat(c.scaleY, "]");
                const float sx = c.scaleX, sy = c.scaleY;
                emit(c, FontCommand::kSprite, 0);
                c.scaleX = sx;
                c.scaleY = sy;
                return true;
            }
        case 'F':
            if (!bracket)
                _slot = _defSlot;
            else if (readNumber(v, "]", 10) != 0)
                _slot = std::uint16_t(v);
            continue;
        case 'G':
            if (!bracket)
                continue;
            // Only the name is passed on, with code 0; FontText::build looks up the character
            // code.
            readText(c.name, 64, "]");
            emit(c, FontCommand::kNamedChar, 0);
            return true;
        case 'I':
            if (bracket && readNumber(v, "]", 10) != 0) {
                _attr.nFlags |= 0x4;
                _attr.nItalicLevel = std::int32_t(v);
            } else if (!bracket) {
                // Unlike B, the bare form does not toggle: it clears the flag and restores the
                // default level.
                _attr.nFlags &= ~0x4u;
                _attr.nItalicLevel = _defAttr.nItalicLevel;
            }
            continue;
        case 'L':
            // Cleared first, so a bare L or an unreadable number means no addition to the text's
            // own spacing.
            _l = 0;
            if (bracket && readNumber(v, "]", 10) != 0)
                _l = std::int32_t(v);
            emit(c, FontCommand::kLineSpacing, 0);
            return true;
        case 'M':
            if (!bracket)
                _m = _defM;
            else if (readNumber(v, "]", 10) != 0)
                _m = std::int32_t(v);
            continue;
        case 'N':
            emit(c, FontCommand::kLineBreak, 0);
            return true;
        case 'O':
            if (!bracket) {
                _attr.nFlags ^= 0x8;
            } else {
                // The number is the edge width, and a colour may follow it. Without a readable
                // colour the previous edge colour remains.
                const std::uint16_t d = readNumber(v, ":]", 10);
                if (d != 0) {
                    _attr.nFlags |= 0x8;
                    _attr.nEdgeWidth = std::int32_t(v);
                    ore::Color32 edge;
                    std::uint16_t e = 0;
                    if (d == ':' && readColour(edge, e))
                        _attr.nEdgeColor = toColor4444(edge);
                }
            }
            continue;
        case 'P':
            if (!bracket) {
                _attr.nWidth = _defAttr.nWidth;
                _attr.nHeight = _defAttr.nHeight;
            } else if (readNumber(v, "]", 10) != 0) {
                _attr.nWidth = _attr.nHeight = std::uint16_t(v);
            }
            continue;
        case 'S':
            _attr.nFlags ^= 0x40000;
            continue;
        case 'T':
            if (!bracket) {
                _t[0] = _defT[0];
                _t[1] = _defT[1];
            } else {
                // Two offsets. The second goes back to its default unless given, so $T[5] after
                // $T[5:8] drops the 8.
                const std::uint16_t d = readNumber(v, ":]", 10);
                if (d != 0)
                    _t[0] = std::int32_t(v);
                _t[1] = _defT[1];
                if (d == ':' && readNumber(v, "]", 10) != 0)
                    _t[1] = std::int32_t(v);
            }
            continue;
        case 'U':
            // The hex code is emitted directly as a character, so even the escape's own code is
            // shown and starts no command. $U[3042] yields 0x3042.
            if (bracket && readNumber(v, "]", 16) != 0) {
                emit(c, FontCommand::kChar, std::uint16_t(v));
                return true;
            }
            continue;
        case 'W':
            // Affects the whole text, not just what follows: FontText only notes it and centres
            // after all entries are built. The same holds for Z.
            emit(c, FontCommand::kCenterY, 0);
            return true;
        case 'X':
            if (!bracket)
                _attr.nWidth = _defAttr.nWidth;
            else if (readNumber(v, "]", 10) != 0)
                _attr.nWidth = std::uint16_t(v);
            continue;
        case 'Y':
            if (!bracket)
                _attr.nHeight = _defAttr.nHeight;
            else if (readNumber(v, "]", 10) != 0)
                _attr.nHeight = std::uint16_t(v);
            continue;
        case 'Z':
            emit(c, FontCommand::kCenterX, 0);
            return true;
        case '[':
            embed();
            continue;
        // Just one unit has to go back, because every letter that looks for a bracket above has
        // its own case. $5 therefore yields '$' and then '5'.
        default:
            // Not a command: the escape stands for itself and n is text again.
            unreadChar();
            emit(c, FontCommand::kChar, _escape);
            return true;
        }
    }
}

} // namespace glb
