// COM ports: CreateFile on "COMn" names, comm state and time-outs, overlapped reads and writes.
#pragma once

#include "win32/DeviceIo.h"

// CreateFileA, ReadFile, WriteFile and the overlapped calls are in DeviceIo.h.

constexpr DWORD MAXDWORD = 0xFFFFFFFFu;

// The Win32 layout: 28 bytes, flags as one 32-bit word of bit fields.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28, "DCB must keep the Win32 layout");

// The flag word of a DCB as one value (bit 0 fBinary ... bit 14 fAbortOnError).
DWORD win32DcbFlags(const DCB& dcb);
void win32SetDcbFlags(DCB& dcb, DWORD flags);

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};

constexpr BYTE NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2,
                RTS_CONTROL_TOGGLE = 3;

constexpr DWORD PURGE_TXABORT = 0x0001, PURGE_RXABORT = 0x0002, PURGE_TXCLEAR = 0x0004,
                PURGE_RXCLEAR = 0x0008;

constexpr DWORD CE_RXOVER = 0x0001, CE_OVERRUN = 0x0002, CE_RXPARITY = 0x0004, CE_FRAME = 0x0008,
                CE_BREAK = 0x0010, CE_TXFULL = 0x0100, CE_IOE = 0x0400, CE_MODE = 0x8000;

constexpr DWORD EV_RXCHAR = 0x0001, EV_TXEMPTY = 0x0004, EV_CTS = 0x0008, EV_ERR = 0x0080;

// COM ports are opened with CreateFileA as "COMn" or "\\.\COMn". Port n
// opens the path given by win32SetComDevicePath(n, ...), else the path in the
// environment variable MS_COMn; an unmapped port does not exist
// (ERROR_FILE_NOT_FOUND). A port is opened exclusively: a second open fails
// with ERROR_ACCESS_DENIED.
//
// Reads follow COMMTIMEOUTS: ReadIntervalTimeout MAXDWORD with both totals 0
// returns at once with what has arrived; otherwise the read waits for its count
// within the totals (0 = no limit). In overlapped mode a read that cannot finish
// at once runs in the background and reports ERROR_IO_PENDING. Writes finish
// before returning. A peer that went away (the line hung up) makes reads, writes
// and ClearCommError fail with ERROR_ACCESS_DENIED, as a removed USB serial
// device does.
BOOL SetCommMask(HANDLE file, DWORD mask);
BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue);
BOOL PurgeComm(HANDLE file, DWORD flags);
BOOL GetCommState(HANDLE file, DCB* dcb);
BOOL SetCommState(HANDLE file, const DCB* dcb);
BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE file, const COMMTIMEOUTS* timeouts);
// Reports and clears the line errors (CE_*) found since the last call.
BOOL ClearCommError(HANDLE file, DWORD* errors, COMSTAT* status);

// Attaches COM1 to COM255 to CreateFileA; the calls below do it too. Call it
// once at start-up when the ports are mapped only through the environment.
void win32RegisterComPorts();
// Device mapping for COM ports; a null or empty path removes the mapping.
void win32SetComDevicePath(int port, const char* path);
void win32ClearComDevicePaths();
// Test seam: the reads and writes of line data go through these (short writes,
// EINTR); null, or a null member, restores the system's read and write.
struct Win32SerialSys {
    long (*read)(int fd, void* buffer, unsigned long count);
    long (*write)(int fd, const void* buffer, unsigned long count);
};
void win32SetSerialSys(const Win32SerialSys* sys);
// Test seam: line errors to report with the next ClearCommError (pseudo-terminals
// have no line to break, so framing or parity errors cannot happen on them).
BOOL win32InjectCommErrors(HANDLE file, DWORD errors);
