// The game's test-menu renderer: cells into pixels, drawn through the main-screen and upper-screen menu objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmDraw.h"

namespace app {

// What the system-menu objects of a screen draw: texts at pixels, lines and filled rectangles
// (colours 0xAARRGGBB).
class OPM_DrawTarget {
public:
    virtual ~OPM_DrawTarget() = default;
    virtual void drawText(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text) = 0;
    virtual void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) = 0;
    virtual void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) = 0;
};

// A target that keeps what was drawn, for tests and for reading a page's text back.
class OPM_DrawTargetRecording : public OPM_DrawTarget {
public:
    struct Text {
        std::int32_t x, y;
        std::uint32_t color;
        std::wstring text;
    };
    void drawText(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text) override
    {
        texts.push_back({x, y, color, text});
    }
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override
    {
        lines.push_back({x1, y1, x2, y2, color});
    }
    void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override
    {
        rects.push_back({x1, y1, x2, y2, color});
    }
    void clear()
    {
        texts.clear();
        lines.clear();
        rects.clear();
    }
    // The texts of one pixel row in order of x.
    std::vector<Text> row(std::int32_t y) const;

    std::vector<Text> texts;
    std::vector<std::vector<std::int64_t>> lines, rects;
};

// Test-menu texts were printf formats on the cabinet: a doubled percent sign shows as one.
std::wstring opmUnescapePercent(const std::wstring& text);

class OPM_Draw : public OpmDraw {
public:
    // Either target may be null (that screen has no menu object).
    OPM_Draw(OPM_DrawTarget* main, OPM_DrawTarget* upper) : main_(main), upper_(upper) {}

    void drawText(OpmPosition position, const std::wstring& text, std::uint32_t color, std::uint32_t align,
                  std::uint32_t drawParam) override;
    void drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text) override;
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override;
    void drawTextBox(OpmPosition position, const std::wstring& text, std::uint32_t color) override;
    void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override;

    virtual void drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::string& text);
    virtual void drawUpperText(OpmPosition position, const std::wstring& text, std::uint32_t color,
                               std::uint32_t align, std::uint32_t drawParam);
    virtual void drawUpperTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::string& text);
    virtual void drawUpperTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text);
    virtual void drawUpperLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::uint32_t color);
    virtual void drawUpperTextBox(OpmPosition position, const std::wstring& text, std::uint32_t color);
    virtual void drawUpperRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::uint32_t color);

    // The host's grid: (0, 1280, 1024) gives 128 columns and 56 rows of 10 by 18 pixels.
    void setup(std::uint32_t rotated, std::uint32_t width, std::uint32_t height);

    // The pixel x of a text of `length` cells at the position with the given align.
    std::int32_t textX(OpmPosition position, std::size_t length, std::uint32_t align) const;

private:
    void text(OPM_DrawTarget* target, OpmPosition position, const std::wstring& text, std::uint32_t color,
              std::uint32_t align);
    void box(OPM_DrawTarget* target, OpmPosition position, const std::wstring& text, std::uint32_t color);

    OPM_DrawTarget* main_;
    OPM_DrawTarget* upper_;
};

} // namespace app
