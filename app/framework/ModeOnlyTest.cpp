// Test-only start: the system menu on the next frame; the run ends when the menu is left.
#include "framework/ModeOnlyTest.h"

#include "framework/GameModeManager.h"
#include "framework/ModeCabinet.h"
#include "framework/Screen.h"

namespace app {

void ModeOnlyTest::update()
{
    if (_steps.current() == 1) {
        if (GameModeManager* modes = modeManager())
            modes->setSystemMenuRequested(false);
        _steps.setNext(3);
    }
    _steps.advance();
}

bool ModeOnlyTest::unload()
{
    // The program's frame loop ends on the quit request the system menu set.
    if (ModeCabinet* c = modeCabinet())
        c->setExitAfterTestMenu();
    return true;
}

} // namespace app
