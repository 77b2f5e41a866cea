// TEST MODE MENU: its sub-pages are built with it, once per stay in the test mode.
#include "testmenu/OPM_MenuTop.h"

#include "framework/ErrorManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_MenuClearBackupData.h"
#include "testmenu/OPM_MenuGrossMeter.h"
#include "testmenu/OPM_MenuMaintenanceData.h"
#include "testmenu/OPM_MenuSetup.h"
#include "testmenu/OPM_MenuTest.h"
#include "testmenu/OPM_VersionInfo.h"
#include "testmenu/OPM_MenuSoftMeter.h"

namespace app {

OPM_MenuTop::OPM_MenuTop(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(200));
    exitItem().setLabel(std::uint32_t(103));
    pages_ = {new OPM_MenuSoftMeter(cabinet),       new OPM_MenuGrossMeter(cabinet),
              new OPM_MenuMaintenanceData(cabinet), new OPM_MenuSetup(cabinet),
              new OPM_MenuTest(cabinet),             new OPM_MenuClearBackupData(cabinet),
              new OPM_VersionInfo(cabinet)};
    const struct {
        const char* name;
        std::uint32_t label;
    } links[] = {{"SOFT_METER", 201}, {"GROSS_METER", 3300}, {"MAINTENANCE_DATA", 202}, {"SETUP", 203},
                 {"TEST", 204},       {"CLEAR_BACKUP_DATA", 205}, {"VERSION_INFO", 206}};
    for (std::size_t i = 0; i < pages_.size(); ++i)
        addLinkItem(links[i].name, links[i].label, pages_[i]);
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

OPM_MenuTop::~OPM_MenuTop()
{
    for (OpmMenu* p : pages_)
        delete p;
}

void OPM_MenuTop::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().resetSelectorInhibit();
    if (ErrorManager* e = cabinet().errors()) {
        e->setTestMode(true); // hardware tests raise into the separate test set from here on
        e->clearAllTest();
    }
}

void OPM_MenuTop::onExit()
{
    cabinet().clearPulseErrorCounts();
    if (ErrorManager* e = cabinet().errors()) {
        e->setTestMode(false);
        e->clearAllTest();
    }
}

} // namespace app
