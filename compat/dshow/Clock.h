// The graphs' reference clock: the monotonic system clock, or a clock that tests set by hand.
#pragma once

#include "dshow/DShow.h"

namespace dshow {

// A new clock object with one reference; every clock reads the one process time source.
IReferenceClock* createSystemClock();

// With the manual clock on, every clock reads the time last given to setManualTime (starting at 0) and
// advises fire when setManualTime reaches them. Meant for tests; switch it before graphs are built.
void useManualClock(bool on);
void setManualTime(REFERENCE_TIME time);
REFERENCE_TIME manualTime();

// Blocks until every streaming thread waits for a free buffer or has ended: the moment a test can move
// the manual clock without racing the decoders.
void waitForStreams();

} // namespace dshow
