// VERSION INFO: the program's version record and the boards' identities, as they stood when the test mode began.
#pragma once

#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_VersionInfo : public OPM_Menu {
public:
    explicit OPM_VersionInfo(OPM_Cabinet& cabinet);
    void onEnter() override;
};

} // namespace app
