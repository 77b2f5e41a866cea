// The stop request that SIGINT, SIGTERM and SIGHUP leave for the program's loop.
#include "com/StopSignals.h"

#include <csignal>

namespace mb {

namespace {
volatile std::sig_atomic_t gStop = 0;  // the one thing a handler may write
extern "C" void onStopSignal(int) { gStop = 1; }
}  // namespace

void installStopSignals()
{
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a supervisor's hang-up: the same clean stop, not the default death
    // that leaves the shared blocks behind.
    sigaction(SIGHUP, &action, nullptr);
}

bool isStopSignalled()
{
    return gStop != 0;
}

}  // namespace mb
