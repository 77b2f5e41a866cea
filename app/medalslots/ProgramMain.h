// The program's entry: process start-up, window, frame loop, process exit.
#pragma once

namespace app {

// The game program; returns the process's exit code (0, or 1 when the
// configuration script cannot be read or the graphics system cannot start).
int programMain(int argc, char** argv);

} // namespace app
