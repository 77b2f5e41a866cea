// The recording drawing backend.
#include "testmenu/OpmDrawRecording.h"

// Appends every drawing call to calls_ as a Call record, so that the vector holds a full log in
// call order. Each method fills just the fields its operation has and leaves the others at their
// defaults, with op telling which fields count. Nothing is removed until clear() runs, so separate
// passes pile up in one log, and textsOnRow reads back from it.
void OpmDrawRecording::drawText(OpmPosition position, const std::wstring& text, std::uint32_t color,
                                std::uint32_t align, std::uint32_t drawParam)
{
    Call c;
    c.op = Call::Text;
    c.position = position;
    c.text = text;
    c.color = color;
    c.align = align;
    c.drawParam = drawParam;
    calls_.push_back(c);
}

void OpmDrawRecording::drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text)
{
    Call c;
    c.op = Call::TextAt;
    c.x1 = x;
    c.y1 = y;
    c.color = color;
    c.text = text;
    calls_.push_back(c);
}

void OpmDrawRecording::drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::uint32_t color)
{
    Call c;
    c.op = Call::Line;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.color = color;
    calls_.push_back(c);
}

void OpmDrawRecording::drawTextBox(OpmPosition position, const std::wstring& text, std::uint32_t color)
{
    Call c;
    c.op = Call::TextBox;
    c.position = position;
    c.text = text;
    c.color = color;
    calls_.push_back(c);
}

void OpmDrawRecording::drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::uint32_t color)
{
    Call c;
    c.op = Call::Rect;
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.color = color;
    calls_.push_back(c);
}

std::vector<std::wstring> OpmDrawRecording::textsOnRow(std::uint32_t row) const
{
    std::vector<std::wstring> out;
    // The op test comes first because a TextBox also carries a position and would otherwise be
    // listed with the row's texts. Two drawText calls and one drawTextBox on row 3 give two
    // entries.
    for (const Call& c : calls_)
        if (c.op == Call::Text && c.position.row == row)
            out.push_back(c.text);
    return out;
}
