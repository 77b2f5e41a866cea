// Forced outcomes: the gate of the debug setting and PC mode, and the consumed files of the folder.
#include "cabinet/ForcedOutcome.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "cabinet/SystemContext.h"

namespace app {

std::string forcedOutcomeFolder(bool debugSetting, bool pcMode)
{
    if (!debugSetting || !pcMode)
        return {};
    for (const char* variable : {"MS_FORCE_OUTCOME", "MS_ZPR_FORCE"})
        if (const char* dir = std::getenv(variable); dir != nullptr && *dir != '\0')
            return dir;
    return {};
}

std::string takeForcedOutcomeFile(const std::string& folder, const char* name)
{
    if (folder.empty())
        return {};
    const std::string path = folder + "/" + name;
    std::ifstream in(path);
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::remove(path.c_str());
    return text.str();
}

std::string takeForcedOutcome(const char* name)
{
    const glb::Settings* settings = glb::getSettingsObject();
    const SystemContext* context = SystemContext::instance();
    const bool debug = settings != nullptr && settings->getBool("DebugForcedOutcome");
    const bool pcMode = context != nullptr && !context->usePf();
    return takeForcedOutcomeFile(forcedOutcomeFolder(debug, pcMode), name);
}

} // namespace app
