// DISPLAY TEST: eight full-screen patterns, each drawn on the main and the upper screen at once.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_Draw;

class OPM_MenuDisplayTestSub : public OPM_Menu {
public:
    enum Pattern : std::uint32_t { ColorBar = 0, CrossHatch, White, Black, Red, Green, Blue, GrayBar, kPatterns };

    OPM_MenuDisplayTestSub(OPM_Cabinet& cabinet, std::uint32_t pattern);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void onExit() override;
    OpmPosition onRender(OpmPosition position) override;

    // The pattern on a screen of width w and height h; upper: the upper screen's primitives.
    static void drawPattern(OPM_Draw& draw, std::uint32_t pattern, std::int32_t w, std::int32_t h, bool upper);

private:
    void setHeader(std::uint8_t on);

    std::uint32_t pattern_;
    std::uint32_t width_ = 0, height_ = 0;
};

class OPM_MenuDisplayTest : public OPM_Menu {
public:
    explicit OPM_MenuDisplayTest(OPM_Cabinet& cabinet);
    ~OPM_MenuDisplayTest() override;

private:
    std::vector<OPM_MenuDisplayTestSub*> pages_;
};

} // namespace app
