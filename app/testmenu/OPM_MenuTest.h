// TEST: the hardware-test menu and its input test page.
#pragma once

#include <cstdint>
#include <vector>

#include "testmenu/OPM_ErrorRows.h"
#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_MenuTest : public OPM_Menu {
public:
    explicit OPM_MenuTest(OPM_Cabinet& cabinet);
    ~OPM_MenuTest() override;

private:
    std::vector<OPM_Menu*> pages_;
};

// INPUT TEST: every switch and button as the boards report it; left by two buttons held together.
class OPM_InputTest : public OPM_Menu {
public:
    explicit OPM_InputTest(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;

private:
    OPM_ErrorRotation rotation_;
};

} // namespace app
