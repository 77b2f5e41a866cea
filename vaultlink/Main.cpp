// Entry of the vaultlink program: the medal-bank relay between the game and the medal-bank server.
#include "Console.h"
#include "Core.h"
#include "Settings.h"
#include "com/CoreDumps.h"
#include "com/Sleep.h"
#include "com/Singleton.h"
#include "com/StopSignals.h"
#include "shm/InstanceLock.h"
#include "shm/IpcScope.h"
#include "shm/MedalBankShm.h"

#include <csignal>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // The block it relays carries PIN codes and account numbers.
    mb::keepSecretsOutOfCoreFiles();
    // Without MB_IPC_SCOPE the relay serves the game of this user whose save folder is the
    // default one under the folder the relay is started in.
    mb::useDefaultIpcScope("./Data/SaveData/");
    // Only one relay runs; a second one leaves the shared memory untouched.
    mb::InstanceLock lock("vaultlink_Application");
    if (!lock.acquired()) {
        std::printf("vaultlink: another vaultlink already relays this cabinet's medal bank (%s); "
                    "this one does not start.\n",
                    mb::describeSharedMemory(mb::shm::medalbank::Key).c_str());
        std::fflush(stdout);
        return -1;
    }

    mb::com::Core* core = mb::com::Core::getInstance();
    mb::Sleep pacer(16);

    mb::com::Settings& settings = mb::com::settings();
    switch (mb::com::parseCommandLine(argc, argv, settings)) {
    case mb::com::ParseResult::Usage:
        std::fputs(mb::com::kUsageText, stdout);
        mb::Singleton::destroyAll();
        return 1;
    case mb::com::ParseResult::NeedLogPath:
        std::fputs(mb::com::kNeedLogPathText, stdout);
        mb::Singleton::destroyAll();
        return 1;
    case mb::com::ParseResult::Run:
        break;
    }

    // A server that closes early must not end the relay through SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // SIGTERM is the relay's normal stop: it leaves through the end of main, whose destroyAll
    // closes the medal-bank block, so no request body outlives the relay in shared memory.
    mb::installStopSignals();
    core->initialize();
    // The game says "CmdSys_Init" once, at its start: a relay started later waits for ever.
    std::printf("%s", mb::com::kWaitingText);
    std::fflush(stdout);
    mb::com::Console::getInstance();  // opens the log file now, not at the first line
    try {
        while (!mb::isStopSignalled()) {
            pacer.wait();
            core->execute();
        }
    } catch (const std::exception&) {
        std::printf("\n\n!!! Exception occurred !!!\n");
    } catch (...) {
        std::printf("\n\n!!! Exception occurred !!!\n");
    }
    mb::Singleton::destroyAll();
    return 0;
}
