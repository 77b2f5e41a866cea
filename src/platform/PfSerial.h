// Serial communication: the port dispatcher, the RS-232C driver over COM devices and the 260-byte entry queue.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/PfCommon.h"
#include "win32/DeviceIo.h"

// The size value a caller writes into PfcPortConfig::size (the record's
// layout size on the cabinet's 32-bit platform; the record is never stored).
constexpr std::uint32_t PFC_PORT_CONFIG_SIZE = 48;
constexpr std::uint32_t PFC_LINE_STATUS_SIZE = 16;

// Result codes of the RS-232C driver and the dispatcher.
constexpr std::int32_t PFC_ERR_ARGS = -2;
constexpr std::int32_t PFC_ERR_WIN32 = -3;
constexpr std::int32_t PFC_ERR_VALUE = -4; // invalid port or settings; dispatcher: entry missing
constexpr std::int32_t PFC_ERR_UNINIT = -5;
constexpr std::int32_t PFC_ERR_OPEN = -6;
constexpr std::int32_t PFC_ERR_SIZE = -7;
constexpr std::int32_t PFC_ERR_BUSY = -9;
constexpr std::int32_t PFC_ERR_DEVICE = -10;
// Queue codes.
constexpr std::int32_t PFC_QUEUE_EMPTY = -12;
constexpr std::int32_t PFC_QUEUE_FULL = -14;

// Transfer outcomes (result pair of the update, outcome word of recv and send).
enum : std::int32_t {
    PFC_IDLE = 0,
    PFC_PENDING = 1,
    PFC_DONE = 2,
    PFC_TIMEOUT = 3,
    PFC_FAILED = 4,
};

// Flow control: 0 none; 1..4 CTS output flow control with RTS handshake,
// toggle, always on, always off; 5 XON/XOFF input, 6 output, 7 both.
struct PfcPortConfig {
    std::uint32_t size;           // PFC_PORT_CONFIG_SIZE
    std::uint32_t recvTimeout;    // milliseconds; 0 = none
    std::uint32_t sendTimeout;    // milliseconds; 0 = none
    std::uint32_t baudRate;       // index: 3 110 ... 13 9600, 15 19200, 19 115200 ... 22 256000
    std::uint32_t dataBits;       // 0..3 for 5..8
    std::uint32_t stopBits;       // 0 one, 1 one and a half, 2 two
    std::uint32_t parity;         // 0 none, 1 even, 2 odd, 3 mark, 4 space
    std::uint32_t flowControl;
    char xonChar;
    char xoffChar;
    std::uint32_t xonLimit;
    std::uint32_t xoffLimit;
    const char* portName;         // the device name, opened as given ("\\.\COM3")
};

struct PfcLineStatus {
    std::uint32_t size;      // the caller sets PFC_LINE_STATUS_SIZE
    std::uint32_t errors;    // bit 0 framing, 1 parity, 2 overrun, 3 receive-queue overflow
    std::uint32_t inQueue;   // bytes waiting to be read
    std::uint32_t outQueue;  // bytes waiting to be sent
};

// The driver entries a port handle begins with; the dispatcher calls the first eight.
typedef std::int32_t (*PfcOpenFunc)(void* handle, const PfcPortConfig* config);
struct PfcDriverTable {
    std::int32_t (*close)(void* handle);
    std::int32_t (*update)(void* handle, std::int32_t result[2]);
    std::int32_t (*recv)(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count, std::int32_t* outcome);
    std::int32_t (*send)(void* handle, const void* buffer, std::uint32_t size, std::uint32_t* count,
                         std::int32_t* outcome);
    std::int32_t (*isReceivable)(void* handle);
    std::int32_t (*isSendable)(void* handle);
    std::int32_t (*getLineStatus)(void* handle, PfcLineStatus* status);
    std::int32_t (*changePortConfig)(void* handle, const PfcPortConfig* config);
    std::int32_t (*setDebugStream)(void* handle, std::FILE* stream);
};

// One direction of a port.
struct PfcComManager {
    void* buffer;
    std::uint32_t* transferred;
    std::int32_t status; // PFC_IDLE .. PFC_FAILED
    std::uint32_t size;
    OVERLAPPED overlapped; // hEvent: this direction's auto-reset event
    std::uint32_t ready;
    std::uint32_t timeout;
    PfTimeval start;
};

// Init flags: bit 0 port open, 1 send event, 2 receive event, 3 configured.
constexpr std::uint32_t PFC_INIT_ALL = 15;

struct PfcRs232cHandle {
    PfcDriverTable table;
    std::uint32_t initFlags;
    PfcComManager recv;
    PfcComManager send;
    HANDLE port; // INVALID_HANDLE_VALUE when closed
    PfcLineStatus lineStatus;
    std::uint32_t flowControl;
};

// One queued message: 256 data bytes and their length, copied whole.
struct PfcQueueEntry {
    std::uint8_t data[256];
    std::uint32_t length;
};
static_assert(sizeof(PfcQueueEntry) == 260);

struct PfcQueue {
    PfcQueueEntry* entries;
    std::uint32_t capacity;
    std::uint32_t readIndex;
    std::uint32_t count;
};

extern "C" {

// Dispatcher: forwards to the handle's driver table.
std::int32_t pfcOpen(void* handle, const PfcPortConfig* config, PfcOpenFunc open);
std::int32_t pfcClose(void* handle);
std::int32_t pfcUpdate(void* handle, std::int32_t result[2]);
std::int32_t pfcRecv(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count, std::int32_t* outcome);
std::int32_t pfcSend(void* handle, const void* buffer, std::uint32_t size, std::uint32_t* count,
                     std::int32_t* outcome);
std::int32_t pfcIsReceivable(void* handle);
std::int32_t pfcIsSendable(void* handle);
std::int32_t pfcGetLineStatus(void* handle, PfcLineStatus* status);
std::int32_t pfcChangePortConfig(void* handle, const PfcPortConfig* config);

// RS-232C driver; handle is a PfcRs232cHandle.
std::int32_t pfcRs232cOpen(void* handle, const PfcPortConfig* config);
std::int32_t pfcRs232cClose(void* handle);
std::int32_t pfcRs232cUpdate(void* handle, std::int32_t result[2]);
// outcome null: the transfer runs in the background; else the call waits for
// it (time-out + 10 ms, or without limit) and stores the outcome.
std::int32_t pfcRs232cRecv(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count,
                           std::int32_t* outcome);
std::int32_t pfcRs232cSend(void* handle, const void* buffer, std::uint32_t size, std::uint32_t* count,
                           std::int32_t* outcome);
std::int32_t pfcRs232cIsReceivable(void* handle);
std::int32_t pfcRs232cIsSendable(void* handle);
std::int32_t pfcRs232cGetLineStatus(void* handle, PfcLineStatus* status);
std::int32_t pfcRs232cChangePortConfig(void* handle, const PfcPortConfig* config);
std::int32_t pfcRs232cSetDebugStream(void* handle, std::FILE* stream);

// Queue of PfcQueueEntry over the caller's array.
std::int32_t pfcQueueInit(PfcQueue* queue, PfcQueueEntry* entries, std::uint32_t capacity);
std::int32_t pfcQueuePush(PfcQueue* queue, const PfcQueueEntry* entry);
std::int32_t pfcQueuePop(PfcQueue* queue, PfcQueueEntry* entry);
std::int32_t pfcQueueHasEntry(const PfcQueue* queue);

} // extern "C"
