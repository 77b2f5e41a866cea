// Entry of the game program in the order of its start-up.
#include "ProgramMain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameSaveSignal.h"
#include "FrameStats.h"
#include "Framework.h"
#include "ProcessServices.h"

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "basalt/LoggerList.h"
#include "basalt/Platform.h"
#include "cabinet/SystemContext.h"
#include "com/CoreDumps.h"
#include "com/StopSignals.h"
#include "framework/CommonClasses.h"
#include "framework/Screen.h"
#include "framework/SystemFlags.h"
#include "input/InterfaceController.h"
#include "media/MoviePlayer.h"
#include "win32/Window.h"
#include "zircon/Manager.h"

namespace app {

namespace {

// Relative to the working directory, which is the repository's root when the
// program is started with ./scripts/run.
constexpr const char* kConfigScript = "./Data/script/game_conf.lua";

// Every engine report, whatever its severity, goes to the log as an error (the cabinet's event
// log once the platform layer is up); the console keeps it too, where the data files a run
// cannot read are named.
int reportToLog(unsigned severity, const char* message)
{
    ore::Platform::printReport(severity, message);
    return oreUtil::logError(message) ? 1 : 0;
}

// The program's own window procedure: the input devices see every message first.
std::intptr_t programWindowProcedure(void*, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    amber::InterfaceController::onMessage(message, wParam, lParam);
    return 0;
}

} // namespace

int programMain(int argc, char** argv)
{
    FrameStats stats;
    stats.markStart();
    // The medal bank's PIN entry and the card reader's access codes pass through this process.
    mb::keepSecretsOutOfCoreFiles();
    mb::installStopSignals();
    installFrameSaveSignal();
    linkCommonClasses();

    std::string reason;
    if (!startProcessServices(kConfigScript, &reason)) {
        std::fprintf(stderr, "medalslots: %s\nmedalslots: not starting.\n", reason.c_str());
        return 1;
    }
    if (mb::isStopSignalled()) { // asked to stop while the services started: no window, no game
        endProcessServices();
        return 0;
    }
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "test") == 0)
            SystemFlags::getInstance()->setTestStart(true);

    const glb::Settings& s = *glb::getSettingsObject();
    std::uint32_t width = s.getU32("ScreenWidth"), height = s.getU32("ScreenHeight");
    const bool dual = s.getBool("DualScreen");
    const std::uint32_t screenMode = s.getU32("ScreenMode");
    SystemContext* system = SystemContext::instance();

    zircon::Manager::InitParam setup;
    setup.setTitle("MARLOW");
    setup.setShowCursor(false);
    setup.setWindowProcedure(programWindowProcedure);
    if (dual && screenMode == 0) {
        if (system == nullptr || system->setDisplayMode(1))
            width *= 2;
    } else if (dual) {
        if (system != nullptr)
            system->setDisplayMode(2);
        height *= 2;
    }
    setup.setSize(width, height);
    setScreenEnabled(0, true);
    setScreenEnabled(1, false);
    if (s.getU32("FullScreen") != 0)
        setup.setFullScreen(true);

    int exitCode = 0;
    {
        Framework framework(&stats);
        // After the framework's constructor: starting the object system installs its own hook.
        ore::Platform::setReportHook(reportToLog);
        if (framework.setup(setup)) {
            initMoviePlayer(nullptr, -1);
            framework.run();
        } else {
            const char* message = framework.getStartMessage();
            std::fprintf(stderr, "medalslots: %s\n", message ? message : "failed to init graphics.");
            exitCode = 1;
        }
    }
    endProcessServices();
    stats.writeIfAsked();
    return exitCode;
}

} // namespace app
