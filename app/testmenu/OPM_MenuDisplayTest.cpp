// DISPLAY TEST: the patterns are drawn with the renderer's pixel primitives every frame, over a page with no visible items.
#include "testmenu/OPM_MenuDisplayTest.h"

#include <cstdio>
#include <string>

#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Draw.h"

namespace app {

namespace {
// New presses only: the press that opened the pattern is usually still held when the page starts.
constexpr std::uint32_t kTestOrStartPressed = opm_bit::pressed(5), kServiceOrSelect5Pressed = opm_bit::pressed(4);
constexpr std::uint32_t kDecideEdge = opm_bit::pressed(5);

// One screen's primitives: the main screen's or the upper screen's.
struct Screen {
    OPM_Draw& draw;
    bool upper;
    void rect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t c) const
    {
        upper ? draw.drawUpperRect(x1, y1, x2, y2, c) : draw.drawRect(x1, y1, x2, y2, c);
    }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t c) const
    {
        upper ? draw.drawUpperLine(x1, y1, x2, y2, c) : draw.drawLine(x1, y1, x2, y2, c);
    }
    void text(std::int32_t x, std::int32_t y, std::uint32_t c, const std::wstring& s) const
    {
        upper ? draw.drawUpperTextAt(x, y, c, s) : draw.drawTextAt(x, y, c, s);
    }
    void text(std::int32_t x, std::int32_t y, std::uint32_t c, const std::string& s) const
    {
        upper ? draw.drawUpperTextAt(x, y, c, s) : draw.drawTextAt(x, y, c, s);
    }
};

constexpr std::uint32_t argb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void crossHatch(const Screen& s, std::int32_t w, std::int32_t h)
{
    s.rect(0, 0, w, h, opm_color::kBlack);
    for (std::int32_t k = 0; k < h / 64; ++k)
        s.line(0, 1 + 64 * k, w, 1 + 64 * k, opm_color::kWhite);
    s.line(0, h, w, h, opm_color::kWhite);
    for (std::int32_t k = 0; k < w / 64; ++k)
        s.line(1 + 64 * k, 0, 1 + 64 * k, h, opm_color::kWhite);
    s.line(w, 0, w, h, opm_color::kWhite);
}

void grayBar(const Screen& s, std::int32_t w, std::int32_t h)
{
    const std::int32_t band = h / 8;
    for (std::int32_t k = 0; k < 8; ++k) {
        const std::uint32_t v = std::uint32_t((7 - k) * 255 / 7);
        s.rect(0, 1 + k * band, w, 1 + (k + 1) * band, argb(v, v, v));
    }
}

void colorBar(const Screen& s, std::int32_t w, std::int32_t h)
{
    s.rect(0, 0, w, h, opm_color::kBlack);
    s.line(0, 1, w, 1, opm_color::kWhite);
    s.line(0, h, w, h, opm_color::kWhite);
    s.line(1, 0, 1, h, opm_color::kWhite);
    s.line(w, 0, w, h, opm_color::kWhite);

    const std::int32_t r = h / 6, x0 = w / 4;
    const std::uint32_t labels[] = {1805, 1806, 1807, 1803};
    for (std::int32_t i = 0; i < 4; ++i)
        s.text(x0 - 100, (i + 1) * r, opm_color::kWhite, OPM_Menu::getText(labels[i]));

    const std::int32_t c = (w / 2) / 32;
    char digits[16];
    for (std::int32_t i = 0; i < 32; ++i) {
        const std::int32_t x = x0 + i * c;
        if (i % 10 == 0) {
            std::snprintf(digits, sizeof digits, "%d", int(i / 10));
            s.text(x, r - 50, opm_color::kWhite, std::string(digits));
        }
        std::snprintf(digits, sizeof digits, "%d", int(i % 10));
        s.text(x, r - 30, opm_color::kWhite, std::string(digits));
        const auto level = std::uint32_t(double(i) * 255 * 0.03125);
        s.rect(x, r, x + c, 2 * r, argb(level, 0, 0));
        s.rect(x, 2 * r, x + c, 3 * r, argb(0, level, 0));
        s.rect(x, 3 * r, x + c, 4 * r, argb(0, 0, level));
        s.rect(x, 4 * r, x + c, 5 * r, argb(level, level, level));
    }
    const std::wstring exit = OPM_Menu::getText(1810);
    s.text((w - 10 * std::int32_t(exit.size())) / 2, 5 * r + 40, opm_color::kWhite, exit);
}
} // namespace

OPM_MenuDisplayTestSub::OPM_MenuDisplayTestSub(OPM_Cabinet& cabinet, std::uint32_t pattern)
    : OPM_Menu(cabinet), pattern_(pattern)
{
    title().setLabel(std::wstring());
    exitItem().setLabel(std::wstring());
}

void OPM_MenuDisplayTestSub::setHeader(std::uint8_t on)
{
    if (OpmTest* root = getOwner())
        if (auto* data = static_cast<OPM_CommonData*>(root->getData(OPM_CommonData::kName)))
            data->header = on;
}

void OPM_MenuDisplayTestSub::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().setGuidePattern(5);
    setCursorIndex(-1);
    exitItem().setVisible(0); // the cursor stays on it, unselectable
    if (OpmTest* root = getOwner(); root && root->getDraw()) {
        width_ = root->getDraw()->getWidth();
        height_ = root->getDraw()->getHeight();
    }
    setHeader(0);
}

void OPM_MenuDisplayTestSub::onExit()
{
    OPM_Menu::onExit();
    setHeader(1);
}

void OPM_MenuDisplayTestSub::onTick(std::uint32_t word)
{
    if (word & (kTestOrStartPressed | kServiceOrSelect5Pressed)) {
        exitItem().setVisible(1);
        word |= kDecideEdge;
    }
    OPM_Menu::onTick(word);
    if (exitItem().isVisible())
        exitItem().setVisible(0);
}

OpmPosition OPM_MenuDisplayTestSub::onRender(OpmPosition position)
{
    position = OPM_Menu::onRender(position);
    OpmTest* root = getOwner();
    if (auto* draw = root ? dynamic_cast<OPM_Draw*>(root->getDraw()) : nullptr) {
        drawPattern(*draw, pattern_, std::int32_t(width_), std::int32_t(height_), false);
        drawPattern(*draw, pattern_, std::int32_t(width_), std::int32_t(height_), true);
    }
    return position;
}

void OPM_MenuDisplayTestSub::drawPattern(OPM_Draw& draw, std::uint32_t pattern, std::int32_t w, std::int32_t h,
                                         bool upper)
{
    const Screen s{draw, upper};
    constexpr std::uint32_t kSolid[] = {0, 0, opm_color::kWhite, opm_color::kBlack,
                                        opm_color::kRed, 0xFF00FF00, 0xFF0000FF};
    switch (pattern) {
    case ColorBar:
        colorBar(s, w, h);
        break;
    case CrossHatch:
        crossHatch(s, w, h);
        break;
    case GrayBar:
        grayBar(s, w, h);
        break;
    default:
        if (pattern < kPatterns)
            s.rect(0, 0, w, h, kSolid[pattern]);
        break;
    }
}

OPM_MenuDisplayTest::OPM_MenuDisplayTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(1800));
    exitItem().setLabel(std::uint32_t(103));
    const char* const names[] = {"COLOR BAR", "CROSS HATCH", "WHITE", "BLACK",
                                 "RED",       "GREEN",       "BLUE",  "GRAY BAR"};
    for (std::uint32_t p = 0; p < OPM_MenuDisplayTestSub::kPatterns; ++p) {
        pages_.push_back(new OPM_MenuDisplayTestSub(cabinet, p));
        addLinkItem(names[p], 1801 + p, pages_.back());
    }
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuDisplayTest::~OPM_MenuDisplayTest()
{
    for (auto* p : pages_)
        delete p;
}

} // namespace app
