// SIGINT, SIGTERM and SIGHUP as a request to end the program at the end of its current step.
#pragma once

namespace mb {

// Installs the handlers; a signal only marks the request, the program's loop acts on it, so
// the program leaves through its normal exit and its shared blocks go with it.
void installStopSignals();
bool isStopSignalled();

}  // namespace mb
