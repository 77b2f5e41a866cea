// The game's serial port over the Win32 COM calls.
#include "cabinet/SerialPort.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace app {

namespace {

// ORDER LINE_ERRORS: the condition each counter of SerialPort::LineError counts.
constexpr DWORD kLineErrorBits[] = {CE_BREAK, CE_FRAME, CE_OVERRUN, CE_MODE, CE_IOE, CE_RXOVER, CE_RXPARITY, CE_TXFULL};
static_assert(std::size(kLineErrorBits) == SerialPort::LineErrorCount);

// DCB flag bits the port sets: fBinary and fAbortOnError; and the bits it
// clears: fParity, CTS and DSR flow, DTR control, XON/XOFF both ways, RTS control.
constexpr DWORD kFlagsSet = 0x4001;
constexpr DWORD kFlagsCleared = 0x333E;

constexpr DWORD kQueueBytes = 4096;

} // namespace

SerialPort::SerialPort()
    : handle(nullptr), commState{}, timeouts{}, lastError(0), lineErrors{}, overlapped(0), overlappedRecord{}
{
}

SerialPort::~SerialPort() { close(); }

std::uint32_t SerialPort::open(std::int32_t port, std::uint8_t overlappedMode)
{
    close();
    // "\\.\COM1" with its last character replaced by the port number.
    char name[16];
    std::snprintf(name, sizeof name, "\\\\.\\COM%d", static_cast<int>(port));
    win32RegisterComPorts(); // the Linux stand-in attaches its COM devices on first use
    overlapped = overlappedMode;
    HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           overlapped == 1 ? FILE_FLAG_OVERLAPPED : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) {
        lastError = GetLastError();
        return 1;
    }
    handle = h;
    if (overlapped == 1)
        std::memset(&overlappedRecord, 0, sizeof overlappedRecord);

    bool ok = SetCommMask(handle, 0) && SetupComm(handle, kQueueBytes, kQueueBytes) && purge() == 0;
    if (ok) {
        // Reads return at once with whatever has arrived.
        timeouts = COMMTIMEOUTS{MAXDWORD, 0, 0, 0, 0};
        ok = SetCommTimeouts(handle, &timeouts) != FALSE;
    }
    if (ok)
        ok = GetCommState(handle, &commState) != FALSE;
    if (ok) {
        commState.DCBlength = sizeof(DCB);
        commState.BaudRate = 38400;
        commState.ByteSize = 8;
        commState.Parity = NOPARITY;
        commState.StopBits = ONESTOPBIT;
        win32SetDcbFlags(commState, (win32DcbFlags(commState) & ~kFlagsCleared) | kFlagsSet);
        ok = SetCommState(handle, &commState) != FALSE;
    }
    if (!ok) {
        lastError = GetLastError();
        CloseHandle(handle);
        handle = nullptr;
        return 1;
    }
    lastError = 0; // a reopened port starts clean: the control-panel board's reopen test reads it
    return 0;
}

void SerialPort::close()
{
    if (handle != nullptr) {
        CloseHandle(handle);
        handle = nullptr;
    }
}

std::uint32_t SerialPort::read(void* buffer, std::uint32_t count)
{
    if (handle == nullptr)
        return 0;
    DWORD done = 0;
    if (ReadFile(handle, buffer, count, &done, overlapped == 1 ? &overlappedRecord : nullptr))
        return done;
    lastError = GetLastError();
    return lastError == ERROR_IO_PENDING ? done : 0;
}

std::uint32_t SerialPort::write(const void* buffer, std::uint32_t count)
{
    if (handle == nullptr)
        return 0;
    DWORD done = 0;
    if (overlapped != 1) {
        if (WriteFile(handle, buffer, count, &done, nullptr))
            return done;
        lastError = GetLastError();
        return 0;
    }
    if (WriteFile(handle, buffer, count, &done, &overlappedRecord)) {
        GetOverlappedResult(handle, &overlappedRecord, &done, FALSE);
        return done;
    }
    lastError = GetLastError();
    if (lastError != ERROR_IO_PENDING)
        return 0;
    // The one place the port waits: an overlapped write still in progress.
    if (!GetOverlappedResult(handle, &overlappedRecord, &done, TRUE))
        lastError = GetLastError();
    return done;
}

std::uint32_t SerialPort::purge()
{
    if (handle == nullptr)
        return 1;
    if (PurgeComm(handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR))
        return 0;
    lastError = GetLastError();
    return 1;
}

std::uint32_t SerialPort::getState(DCB& out)
{
    if (handle == nullptr)
        return 1;
    if (!GetCommState(handle, &commState)) {
        lastError = GetLastError();
        return 1;
    }
    out = commState;
    return 0;
}

std::uint32_t SerialPort::setState(const DCB& state)
{
    if (handle == nullptr)
        return 1;
    if (!SetCommState(handle, &state)) {
        lastError = GetLastError();
        return 1;
    }
    commState = state;
    return 0;
}

std::uint32_t SerialPort::setBaudRate(std::uint32_t baud)
{
    DCB state;
    if (getState(state) != 0)
        return 1;
    state.BaudRate = baud;
    return setState(state);
}

std::uint32_t SerialPort::pollErrors()
{
    if (handle == nullptr)
        return 0;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle, &errors, &status)) {
        lastError = GetLastError();
        return 0;
    }
    // Only a single condition is counted; a combination counts nothing.
    for (std::size_t i = 0; i < std::size(kLineErrorBits); ++i) {
        if (errors == kLineErrorBits[i])
            ++lineErrors[i];
    }
    return status.cbInQue;
}

} // namespace app
