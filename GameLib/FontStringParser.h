// The game's marked-up strings: the text renderer's parser with centring, line spacing and table variables in the game's form.
#pragma once

#include "basalt/Color32.h"
#include "opal/FontStringParser.h"
#include "opal/GlyphAttr.h"

#include <cstdint>

namespace glb {

// What one parse step yields.
struct FontCommand {
    enum Kind : std::uint32_t {
        kChar = 0,
        kNamedChar = 1,
        kColors = 2,
        kLineBreak = 3,
        kSprite = 4,
        kColorsReset = 5,
        kCenterX = 6,
        kCenterY = 7,
        kLineSpacing = 8,
    };
    std::uint32_t kind = kChar;
    std::uint16_t slot = 0;
    opal::GlyphAttr attr{};
    std::int32_t t[2] = {0, 0};
    char name[64] = {};
    const ore::Color32* colors = nullptr; // four corners
    std::int32_t m = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::int32_t l = 0;
};

class FontStringParser : public opal::FontStringParser {
public:
    struct Start {
        const std::uint16_t* codes = nullptr;
        std::int32_t count = 0;
        std::uint16_t slot = 0;
        opal::GlyphAttr attr{};
        std::int32_t t[2] = {0, 0};
        const ore::Color32* colors = nullptr; // null: white
        std::int32_t m = 0;
        std::uint16_t escape = '$';
        const opal::VariableEntry* variables = nullptr;
        std::int32_t variableCount = 0;
        std::uint32_t encoding = 1;
    };

    FontStringParser() = default;
    ~FontStringParser() override = default;

    void start(const Start& start);
    // False at the end of the text.
    bool nextCommand(FontCommand& command);
    // The next code unit; at the end the last one again, without advancing.
    std::uint16_t readChar();
    void unreadChar();
    static std::uint16_t toColor4444(ore::Color32 colour);

private:
    void emit(FontCommand& command, std::uint32_t kind, std::uint16_t code);
    bool readColour(ore::Color32& colour, std::uint16_t& delimiter);
    void embed();

    std::uint16_t _escape = '$';
    std::uint16_t _slot = 0, _defSlot = 0;
    opal::GlyphAttr _attr{}, _defAttr{};
    std::int32_t _t[2] = {0, 0}, _defT[2] = {0, 0};
    std::int32_t _m = 0, _defM = 0;
    std::int32_t _l = 0;
    ore::Color32 _colors[4], _defColors[4];
    std::uint16_t _last = 0;
    bool _tookLast = false;
};

// The program's one parser, made at start-up; null before.
void setFontStringParser(FontStringParser* parser);
FontStringParser* fontStringParser();

} // namespace glb
