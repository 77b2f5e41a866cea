// The game's serial port: a COM device with immediate reads, writes, purge and the line-error poll.
#pragma once

#include <cstdint>

#include "win32/Serial.h"

namespace app {

// Single-threaded; both boards poll their ports from the frame update.
class SerialPort {
public:
    // The line errors ClearCommError reports, one counter each (ORDER LINE_ERRORS).
    enum LineError { Break, Frame, Overrun, Mode, Ioe, RxOver, RxParity, TxFull, LineErrorCount };

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Port 1..99 names "\\.\COMn"; 0 on success, 1 on failure.
    std::uint32_t open(std::int32_t port, std::uint8_t overlapped);
    void close();
    bool isOpen() const { return handle != nullptr; }

    std::uint32_t read(void* buffer, std::uint32_t count);        // bytes read, 0 on error
    std::uint32_t write(const void* buffer, std::uint32_t count); // bytes written, 0 on error
    std::uint32_t purge();                                        // 0 on success
    std::uint32_t getState(DCB& out);
    std::uint32_t setState(const DCB& state);
    std::uint32_t setBaudRate(std::uint32_t baud);
    // Counts the pending line error and returns the bytes waiting to be read.
    std::uint32_t pollErrors();

    std::uint32_t getLastError() const { return lastError; }
    HANDLE nativeHandle() const { return handle; }
    std::uint32_t lineErrorCount(LineError which) const { return lineErrors[which]; }

private:
    HANDLE handle;
    DCB commState;
    COMMTIMEOUTS timeouts;
    std::uint32_t lastError;
    std::uint32_t lineErrors[LineErrorCount];
    std::uint8_t overlapped;
    OVERLAPPED overlappedRecord;
};

} // namespace app
