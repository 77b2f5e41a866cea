// Game text: marked-up strings built into entries, laid out in lines (optionally centred) and meshed by the text renderer.
#pragma once

#include "basalt/Color32.h"
#include "opal/FontText.h"

#include <cstdint>
#include <vector>

namespace opal {
struct FontGlyph;
}

namespace glb {

class FontStringParser;

class FontText : public opal::FontText {
public:
    enum EntryKind : std::int32_t { kGlyph = 0, kBlank = -2, kLineEnd = -1, kTextEnd = -255 };

    // One character, sprite or line end; a sprite's kind is its running number.
    struct Entry {
        std::int32_t kind = kTextEnd;
        const opal::FontGlyph* glyph = nullptr;
        std::uint32_t code = 0; // character code or sprite texture key
        std::uint32_t flags = 0;
        float offsetX = 0.0f, offsetY = 0.0f;
        float width = 0.0f, height = 0.0f;
        float extra = 0.0f; // added to the advance; on a line end, the spacing below its line
        float x = 0.0f, y = 0.0f;
        ore::Color32 colors[4];
        float scaleX = 1.0f, scaleY = 1.0f;
        float uv[4][2] = {};
        float advance = 0.0f;
        float visibleWidth = 0.0f;
    };
    struct Line {
        std::uint32_t entries = 0;
        std::uint32_t first = 0;
        float width = 0.0f;
        float height = 0.0f;
    };

    FontText(std::uint16_t slot, std::uint32_t tag, std::int32_t capacity, bool debug);
    ~FontText() override = default;

    // Converts, builds and lays out; the number of drawable entries.
    std::int32_t setText(const char* text, FontStringParser& parser);
    float getFirstLineWidth() const { return _lines.empty() ? 0.0f : _lines.front().width; }

    std::uint32_t entryCount() const { return _entryCount; }
    std::uint32_t drawableCount() const { return _drawables; }
    const Entry& entry(std::uint32_t i) const { return _entries[i]; }
    const std::vector<Line>& lines() const { return _lines; }
    float verticalOffset() const { return _verticalOffset; }

private:
    void build(FontStringParser& parser);
    void layout();
    void fillRecords();
    bool add(const Entry& e); // false when only the two closing entries still fit

    std::vector<Entry> _entries; // exactly capacity entries, made once
    std::vector<Line> _lines;
    std::uint32_t _entryCount = 0;
    std::uint32_t _drawables = 0;
    bool _centerX = false;
    bool _centerY = false;
    float _verticalOffset = 0.0f;
};

} // namespace glb
