// What waits for the backup: the write-back that stores a change, and whether the disk takes frames at all.
#pragma once

#include <cstdint>

namespace app {

// A hopper start, a medal-bank request or a hand-pay call made in a frame may reach the
// world only once the write-back that stores that frame is durable: a power cut before it
// would restore books that never saw it. Write-backs are numbered once a frame, at the
// frame's end; a number covers every change made before it.
class WriteBackGate {
public:
    virtual ~WriteBackGate() = default;
    // The write-back that will store a change made now.
    virtual std::uint64_t nextWriteBack() const = 0;
    // True when write-back n and every one before it are durable.
    virtual bool isStoredThrough(std::uint64_t n) const = 0;
    // False while the newest store failed (a sync the disk refused): no frame can be made
    // durable, so money stops until a store succeeds again.
    virtual bool isDurable() const = 0;
};

} // namespace app
