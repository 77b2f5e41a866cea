// The game's test-menu renderer: pixel placement of cell texts on the two screens' menu objects.
#include "testmenu/OPM_Draw.h"

#include <algorithm>

#include "testmenu/OPM_TextConverter.h"

namespace app {

std::vector<OPM_DrawTargetRecording::Text> OPM_DrawTargetRecording::row(std::int32_t y) const
{
    std::vector<Text> out;
    for (const Text& t : texts)
        if (t.y == y)
            out.push_back(t);
    std::stable_sort(out.begin(), out.end(), [](const Text& a, const Text& b) { return a.x < b.x; });
    return out;
}

std::wstring opmUnescapePercent(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%')
            ++i;
    }
    return out;
}

void OPM_Draw::setup(std::uint32_t rotated, std::uint32_t width, std::uint32_t height)
{
    resetOrientation();
    rotated_ = rotated;
    blink_ = 0;
    width_ = rotated ? height : width;
    height_ = rotated ? width : height;
    cellWidth_ = rotated ? 18 : 10;
    cellHeight_ = rotated ? 10 : 18;
    columns_ = width_ / cellWidth_;
    rows_ = height_ / cellHeight_;
}

std::int32_t OPM_Draw::textX(OpmPosition position, std::size_t length, std::uint32_t align) const
{
    const std::int32_t x0 = std::int32_t(columnToX(position.column));
    const std::int32_t w = std::int32_t(getCellWidth() * length);
    const std::int32_t width = std::int32_t(getWidth());
    if (align == 1 || align == 3)
        return (width - w) / 2;
    if (align == 2)
        return width - w - x0;
    return x0;
}

void OPM_Draw::text(OPM_DrawTarget* target, OpmPosition position, const std::wstring& s, std::uint32_t color,
                    std::uint32_t align)
{
    if (target == nullptr)
        return;
    const std::wstring shown = opmUnescapePercent(s);
    target->drawText(textX(position, shown.size(), align), std::int32_t(rowToY(position.row)), color, shown);
}

void OPM_Draw::box(OPM_DrawTarget* target, OpmPosition position, const std::wstring& s, std::uint32_t color)
{
    if (target == nullptr)
        return;
    const std::int32_t x = std::int32_t(columnToX(position.column));
    const std::int32_t y = std::int32_t(rowToY(position.row));
    target->drawRect(x, y, x + std::int32_t(getCellWidth() * s.size()), y + std::int32_t(getCellHeight()), color);
}

void OPM_Draw::drawText(OpmPosition position, const std::wstring& s, std::uint32_t color, std::uint32_t align,
                        std::uint32_t)
{
    text(main_, position, s, color, align);
}

void OPM_Draw::drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& s)
{
    if (main_)
        main_->drawText(x, y, color, opmUnescapePercent(s));
}

void OPM_Draw::drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::string& s)
{
    std::wstring wide;
    if (main_ && cp932ToWide(s, wide))
        main_->drawText(x, y, color, opmUnescapePercent(wide));
}

void OPM_Draw::drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color)
{
    if (main_)
        main_->drawLine(x1, y1, x2, y2, color);
}

void OPM_Draw::drawTextBox(OpmPosition position, const std::wstring& s, std::uint32_t color)
{
    box(main_, position, s, color);
}

void OPM_Draw::drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color)
{
    if (main_)
        main_->drawRect(x1, y1, x2, y2, color);
}

void OPM_Draw::drawUpperText(OpmPosition position, const std::wstring& s, std::uint32_t color, std::uint32_t align,
                             std::uint32_t)
{
    text(upper_, position, s, color, align);
}

void OPM_Draw::drawUpperTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::string& s)
{
    std::wstring wide;
    if (upper_ && cp932ToWide(s, wide))
        upper_->drawText(x, y, color, opmUnescapePercent(wide));
}

void OPM_Draw::drawUpperTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& s)
{
    if (upper_)
        upper_->drawText(x, y, color, opmUnescapePercent(s));
}

void OPM_Draw::drawUpperLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             std::uint32_t color)
{
    if (upper_)
        upper_->drawLine(x1, y1, x2, y2, color);
}

void OPM_Draw::drawUpperTextBox(OpmPosition position, const std::wstring& s, std::uint32_t color)
{
    box(upper_, position, s, color);
}

void OPM_Draw::drawUpperRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             std::uint32_t color)
{
    if (upper_)
        upper_->drawRect(x1, y1, x2, y2, color);
}

} // namespace app
