// Shell stand-ins: windows that accept files dropped on them.
#pragma once

#include "win32/Types.h"

void DragAcceptFiles(HWND window, BOOL accept);

namespace win32 {
// Whether a window was registered for dropped files (tests).
bool acceptsDroppedFiles(HWND window);
} // namespace win32
