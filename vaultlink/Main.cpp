// Entry of the vaultlink program: the medal-bank relay between the game and the medal-bank server.
#include "Console.h"
#include "Core.h"
#include "InstanceLock.h"
#include "Settings.h"
#include "com/Sleep.h"
#include "com/Singleton.h"

#include <csignal>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // Only one relay runs; a second one leaves the shared memory untouched.
    vaultlink::InstanceLock lock("vaultlink_Application");
    if (!lock.acquired())
        return -1;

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
    core->initialize();
    mb::com::Console::getInstance();  // opens the log file now, not at the first line
    try {
        for (;;) {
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
