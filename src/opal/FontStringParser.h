// Turns UTF-16 text with '$' control sequences into characters, colour changes, line breaks and sprites.
#pragma once

#include "basalt/Color32.h"
#include "opal/GlyphAttr.h"

#include <cstdint>

namespace opal {

enum VariableType : std::uint32_t {
    kTYPE_SIGNED_INTEGER = 0,
    kTYPE_UNSIGNED_INTEGER = 1,
    kTYPE_FLOAT = 2,
    kTYPE_STRING = 3,
    kTYPE_MAX = 4,
};

struct VariableEntry {
    std::uint32_t type = kTYPE_SIGNED_INTEGER;
    union {
        std::int32_t i;
        std::uint32_t u;
        float f;
        const char* s;
    } value{};
};

struct ParserSetup {
    const std::uint16_t* codes = nullptr;
    std::int32_t count = 0;
    std::uint16_t slot = 0;
    const GlyphAttr* attr = nullptr;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    const ore::Color32* colors = nullptr; // four corners, or null for white
    std::int32_t charSpacing = 0;
    const VariableEntry* variables = nullptr;
    std::int32_t variableCount = 0;
    std::uint32_t encoding = 1;
    std::uint16_t escape = '$';
};

enum TextItemKind : std::uint32_t {
    kItemChar = 0,
    kItemGaiji = 1,
    kItemColor = 2,
    kItemLineBreak = 3,
    kItemSprite = 4,
    kItemNone = 5,
};

struct TextItem {
    std::uint32_t kind = kItemNone;
    std::uint32_t slot = 0;
    GlyphAttr attr{};
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    char name[64] = {};
    const ore::Color32* colors = nullptr;
    std::int32_t charSpacing = 0;
    float spriteScaleX = 1.0f;
    float spriteScaleY = 1.0f;

    // A fresh item: kind none, everything zero, scales 1.
    void reset();
};

class FontStringParser {
public:
    static constexpr std::int32_t kInsertUnits = 1024;
    static constexpr std::int32_t kFormatBytes = 1024;

    FontStringParser();
    explicit FontStringParser(const ParserSetup& setup);
    virtual ~FontStringParser() = default;

    bool setup(const ParserSetup* setup);
    bool setup(const ParserSetup& s) { return setup(&s); }
    virtual bool next(TextItem& item);

    // Formats variable `index` into the inserted text; false when it cannot.
    bool embedTableVariable(std::uint32_t index, const char* format, const char* flags);

protected:
    bool take(std::uint16_t& code);
    void pushBack();
    // Reads up to a delimiter in `delimiters`; returns the delimiter, 0 at the end or when too long.
    std::uint16_t readText(char* out, std::int32_t room, const char* delimiters);
    std::uint16_t readNumber(std::uint32_t& value, const char* delimiters, int base);
    std::uint16_t readFloat(float& value, const char* delimiters);
    void emitChar(TextItem& item, std::uint16_t code);
    bool peekIs(std::uint16_t code);
    // Whether the next unit is code, without taking it.
    bool nextIs(std::uint16_t code) const;
    // For parsers that read the text themselves.
    bool hasMore() const { return insertLeft_ > 0 || mainLeft_ > 0; }
    bool readingInsert() const { return insertLeft_ > 0; }
    const VariableEntry* variable(std::uint32_t index) const
    {
        return variables_ != nullptr && index < std::uint32_t(variableCount_) ? &variables_[index] : nullptr;
    }
    std::uint32_t encoding() const { return encoding_; }

private:
    const std::uint16_t* main_ = nullptr;
    std::int32_t mainLeft_ = 0;
    const std::uint16_t* insert_ = nullptr;
    std::int32_t insertLeft_ = -1;
    bool lastFromInsert_ = false;
    std::uint16_t insertBuffer_[kInsertUnits] = {};

    std::uint16_t slot_ = 0;
    GlyphAttr attr_{};
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    ore::Color32 colors_[4];
    std::int32_t charSpacing_ = 0;

    std::uint16_t defSlot_ = 0;
    GlyphAttr defAttr_{};
    std::int32_t defOffsetX_ = 0;
    std::int32_t defOffsetY_ = 0;
    ore::Color32 defColors_[4];
    std::int32_t defCharSpacing_ = 0;

    const VariableEntry* variables_ = nullptr;
    std::int32_t variableCount_ = 0;
    std::uint32_t encoding_ = 1;
    std::uint16_t escape_ = '$';
    float spriteScaleX_ = 1.0f;
    float spriteScaleY_ = 1.0f;
};

} // namespace opal
