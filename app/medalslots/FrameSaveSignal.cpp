// The saved-frame request that SIGUSR1 leaves for the frame loop.
#include "FrameSaveSignal.h"

#include <csignal>
#include <cstdlib>

namespace app {

namespace {
// A flag, not a count: several signals before the next take give one save. The handler only sets
// it, which is permitted inside a signal handler.
volatile std::sig_atomic_t gSaveRequested = 0;
extern "C" void onSaveSignal(int) { gSaveRequested = 1; }
} // namespace

void installFrameSaveSignal()
{
    const char* name = std::getenv("MS_SAVE_FRAME");
    if (name == nullptr || *name == '\0')
        return;
    struct sigaction action{};
    action.sa_handler = onSaveSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
}

const char* takeFrameSaveRequest()
{
    if (gSaveRequested == 0)
        return nullptr;
    // Cleared before returning, so the next call gives null until another signal comes.
    gSaveRequested = 0;
    return std::getenv("MS_SAVE_FRAME");
}

} // namespace app
