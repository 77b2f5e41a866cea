// The debug setting read from the program's settings and system context.
#include "cabinet/DebugSetting.h"

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "cabinet/SystemContext.h"

namespace app {

bool debugDriversEnabled()
{
    const glb::Settings* settings = glb::getSettingsObject();
    const SystemContext* context = SystemContext::instance();
    return debugDriversAllowed(settings != nullptr && settings->getBool(kDebugDriverSetting),
                               context != nullptr && !context->usePf());
}

} // namespace app
