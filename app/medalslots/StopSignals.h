// SIGINT and SIGTERM as a request to end the program after the current frame.
#pragma once

namespace app {

// Installs the handlers; a signal only marks the request, the frame loop acts on it.
void installStopSignals();
bool isStopSignalled();

} // namespace app
