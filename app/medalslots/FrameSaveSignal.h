// SIGUSR1 as a request to save the main screen's picture, when the environment variable MS_SAVE_FRAME names a file.
#pragma once

namespace app {

// Off unless MS_SAVE_FRAME is set: then SIGUSR1 marks a request and the
// frame loop hands the name to the game, which writes the main render target
// as "<MS_SAVE_FRAME>_0.dds" when that frame is drawn. Without the variable
// SIGUSR1 keeps its default action.
void installFrameSaveSignal();
// The file name once per signal, else null.
const char* takeFrameSaveRequest();

} // namespace app
