// What the board managers need from the rest of the cabinet: error raising and a millisecond clock.
#pragma once

#include <cstdint>

namespace app {

// Raises a row of the cabinet error table (the error manager's raise: raising
// an active row again has no further effect there).
class BoardErrorSink {
public:
    virtual ~BoardErrorSink() = default;
    virtual void raiseError(std::uint32_t index) = 0;
};

// Asks the platform's master process to reconnect a USB device (blocking);
// true when it did. Only on the platform: in PC mode there is none.
class UsbReconnector {
public:
    virtual ~UsbReconnector() = default;
    virtual bool reconnectUsb(std::uint16_t vendorId, std::uint16_t productId) = 0;
};

// Milliseconds, wrapping at 2^32; the boards time their replies with it.
using BoardClock = std::uint32_t (*)();
std::uint32_t systemBoardClock(); // timeGetTime

} // namespace app
