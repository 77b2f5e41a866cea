// The run flags singleton.
#include "framework/SystemFlags.h"

namespace app {

namespace {
// Holds the single flags object behind a pointer that is null before create and after destroy.
SystemFlags* gInstance = nullptr; // the one named instance
}

SystemFlags* SystemFlags::create()
{
    if (!gInstance)
        gInstance = new SystemFlags;
    return gInstance;
}

void SystemFlags::destroy()
{
    delete gInstance;
    // Cleared so that getInstance returns null and a later create builds a new object.
    gInstance = nullptr;
}

SystemFlags* SystemFlags::getInstance() { return gInstance; }

void SystemFlags::init()
{
    _testStart = 0;
    _debugTestMode = 0;
    _quitRequest = 0;
    _stopRequest = 0;
    _stopShown = 0;
    _operationMode = 1;
    _serviceCoins = 9;
}

} // namespace app
