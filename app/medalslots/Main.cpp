// Entry of the medalslots program.
#include "GameLib/Settings.h"

#include <cstdio>

namespace {

// Relative to the working directory, which is the repository's root when the
// program is started with ./scripts/run.
constexpr const char* kConfigScript = "./Data/script/game_conf.lua";

} // namespace

int main()
{
    // The settings come first: everything after them reads its configuration.
    glb::Settings* settings = new glb::Settings;
    if (!settings || !settings->createState()) {
        std::fprintf(stderr, "medalslots: no memory for the settings; not starting.\n");
        delete settings;
        return 1;
    }
    if (!settings->load(kConfigScript)) {
        // Starting without the configuration would run with every key absent
        // (PC backup in a folder named "dummy"): refuse instead.
        std::fprintf(stderr, "medalslots: cannot read the configuration script \"%s\": %s\n"
                             "medalslots: not starting.\n",
                     kConfigScript, settings->lastError().c_str());
        settings->destroyState();
        delete settings;
        return 1;
    }

    settings->destroyState();
    delete settings;
    return 0;
}
