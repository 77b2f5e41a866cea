// TEST MODE MENU: the top page, from which every other page of the test mode is reached.
#pragma once

#include <vector>

#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_MenuTop : public OPM_Menu {
public:
    explicit OPM_MenuTop(OPM_Cabinet& cabinet);
    ~OPM_MenuTop() override;
    void onEnter() override;
    void onExit() override;

private:
    std::vector<OpmMenu*> pages_;
};

} // namespace app
