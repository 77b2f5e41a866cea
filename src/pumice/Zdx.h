// The asynchronous reader: a table of open files and one thread that serves every read from a ring.
#pragma once

#include <cstdint>

namespace pumice {
constexpr std::uint32_t kZdxSectorSize = 2048;
constexpr int kZdxRingSize = 64; // holds at most 63 waiting reads
} // namespace pumice

// Slot states, as zdxGetState reports them.
enum ZdxState : std::int32_t {
    kZdxStateFree = 0,
    kZdxStateOpen = 1,    // open and idle
    kZdxStateReading = 2, // reads are queued or running
    kZdxStateDone = 3,    // every queued read is served
    kZdxStateError = 4,   // the ring was full, or the handle is invalid
};

// Handles are the slot index plus 1; 0 is no handle. Positions and lengths
// are in 2,048-byte sectors. Paths are the system's; they are mapped to host
// paths here, once.
void zdxInit(int slotCount);
void zdxExit();
int zdxOpen(const char* path);
void zdxClose(int handle);
std::int64_t zdxSeek(int handle, std::int64_t sectors, int origin); // byte position
std::int64_t zdxTell(int handle);
int zdxRead(int handle, std::int32_t sectors, void* buffer); // 0, or -1 when refused
std::int32_t zdxGetState(int handle);
std::int32_t zdxGetReadSectors(int handle);
std::int64_t zdxGetSectors(int handle);
std::int64_t zdxGetSize(int handle);
std::int32_t zdxCancel(int handle);     // bytes read so far, or -1 when nothing was pending
std::int32_t zdxCancelWait(int handle);
