// A drawing backend that records every drawing call, for tests to compare what a page drew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmDraw.h"

class OpmDrawRecording : public OpmDraw {
public:
    struct Call {
        enum Op : std::uint8_t { Text, TextAt, Line, TextBox, Rect } op = Text;
        OpmPosition position;     // Text, TextBox
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // TextAt (x1, y1), Line, Rect
        std::wstring text;
        std::uint32_t color = 0;
        std::uint32_t align = 0;
        std::uint32_t drawParam = 0;
    };

    void drawText(OpmPosition position, const std::wstring& text, std::uint32_t color, std::uint32_t align,
                  std::uint32_t drawParam) override;
    void drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text) override;
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override;
    void drawTextBox(OpmPosition position, const std::wstring& text, std::uint32_t color) override;
    void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // The texts drawn on one row by drawText, in call order; empty when none.
    std::vector<std::wstring> textsOnRow(std::uint32_t row) const;

private:
    std::vector<Call> calls_;
};
