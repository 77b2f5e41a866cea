// The one cabinet the common modes use.
#include "framework/ModeCabinet.h"

namespace app {

namespace {
ModeCabinet* gCabinet = nullptr;
}

void setModeCabinet(ModeCabinet* cabinet) { gCabinet = cabinet; }
ModeCabinet* modeCabinet() { return gCabinet; }

} // namespace app
