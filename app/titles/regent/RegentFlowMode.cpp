// Regent's share of the family's mode base: the request of a mode the family's leaf ids do not name.
#include "regent/RegentModes.h"

#include "framework/GameModeManager.h"
#include "framework/Screen.h"

namespace app {

void RegentFlowMode::requestRegent(const char* mode)
{
    if (requestedRegent_)
        return;
    requestedRegent_ = true;
    if (GameModeManager* m = modeManager())
        m->requestMode(mode);
}

} // namespace app
