// Sample slot data records for the payout tool's tests and the engine benchmarks.
#pragma once

#include <cstdint>

#include "SlotDataStore.h"

namespace slottools {

// Three reels of 5, 6 and 7 stops, three rows, five lines, a wild that
// substitutes and multiplies, and a scatter group: 210 combinations.
SlotDataStore sampleSmall();
// Five reels of three rows and 20 lines, eight paying symbols with a wild
// and a scatter; strips of `stripLength` stops.
SlotDataStore sampleLines(int stripLength);
// Five reels of three rows played all ways: 243 lines, reel 0 the fastest
// digit, pay lists {wild, symbol} shared by the 5, 4 and 3 rows.
SlotDataStore sampleWays(int stripLength);

}  // namespace slottools
