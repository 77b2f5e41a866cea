// The serial module: dispatcher entries, the RS-232C driver over overlapped COM I/O, and the entry queue.
#include "platform/PfSerial.h"

#include <cstring>

#include "win32/Serial.h"
#include "win32/Sync.h"

namespace {

int s_dispatchDebug = 0;
int s_rs232cDebug = 0;

#define PFC_DEBUG(...)                                                     \
    do {                                                                   \
        if (s_dispatchDebug >= 1)                                          \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)
#define RS_DEBUG(...)                                                      \
    do {                                                                   \
        if (s_rs232cDebug >= 1)                                            \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

const PfcDriverTable* tableOf(void* handle) { return static_cast<const PfcDriverTable*>(handle); }

PfcRs232cHandle* rs(void* handle) { return static_cast<PfcRs232cHandle*>(handle); }

bool initialised(const PfcRs232cHandle* h) { return h->initFlags == PFC_INIT_ALL; }

// Baud rate of an index; 0 for an invalid one.
DWORD baudOf(std::uint32_t index)
{
    switch (index) {
    case 3: return 110;
    case 7: return 300;
    case 8: return 600;
    case 9: return 1200;
    case 11: return 2400;
    case 12: return 4800;
    case 13: return 9600;
    case 14: return 14400;
    case 15: return 19200;
    case 16: return 38400;
    case 17: return 56000;
    case 18: return 57600;
    case 19: return 115200;
    case 20: return 128000;
    case 22: return 256000;
    default: return 0;
    }
}

std::int32_t setPortConfig(PfcRs232cHandle* h, const PfcPortConfig* c)
{
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h->port, &dcb)) {
        RS_DEBUG("Error: GetCommState(). ErrCode %d\n", int(GetLastError()));
        return PFC_ERR_WIN32;
    }
    const DWORD baud = baudOf(c->baudRate);
    if (baud == 0) {
        RS_DEBUG("Error: invalid baudrate(%d).\n", int(c->baudRate));
        return PFC_ERR_VALUE;
    }
    dcb.BaudRate = baud;
    if (c->dataBits > 3) {
        RS_DEBUG("Error: invalid byte size(%d).\n", int(c->dataBits));
        return PFC_ERR_VALUE;
    }
    dcb.ByteSize = BYTE(5 + c->dataBits);
    if (c->stopBits > 2) {
        RS_DEBUG("Error: invalid stop bit(%d).\n", int(c->stopBits));
        return PFC_ERR_VALUE;
    }
    if ((c->stopBits == 1 && dcb.ByteSize != 5) || (c->stopBits == 2 && dcb.ByteSize == 5)) {
        RS_DEBUG("Error: invalid combination. bit size(%d), stop bit(%d).\n", int(dcb.ByteSize), int(c->stopBits));
        return PFC_ERR_VALUE;
    }
    dcb.StopBits = BYTE(c->stopBits);
    switch (c->parity) {
    case 0: dcb.Parity = NOPARITY; dcb.fParity = 0; break;
    case 1: dcb.Parity = EVENPARITY; dcb.fParity = 1; break;
    case 2: dcb.Parity = ODDPARITY; dcb.fParity = 1; break;
    case 3: dcb.Parity = MARKPARITY; dcb.fParity = 1; break;
    case 4: dcb.Parity = SPACEPARITY; dcb.fParity = 1; break;
    default:
        RS_DEBUG("Error: invalid parity(%d).\n", int(c->parity));
        return PFC_ERR_VALUE;
    }
    dcb.fOutxCtsFlow = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    switch (c->flowControl) {
    case 0: break;
    case 1: dcb.fOutxCtsFlow = 1; dcb.fRtsControl = RTS_CONTROL_HANDSHAKE; break;
    case 2: dcb.fOutxCtsFlow = 1; dcb.fRtsControl = RTS_CONTROL_TOGGLE; break;
    case 3: dcb.fOutxCtsFlow = 1; dcb.fRtsControl = RTS_CONTROL_ENABLE; break;
    case 4: dcb.fOutxCtsFlow = 1; dcb.fRtsControl = RTS_CONTROL_DISABLE; break;
    case 5:
    case 6:
    case 7:
        dcb.XonChar = c->xonChar;
        dcb.XoffChar = c->xoffChar;
        dcb.XonLim = WORD(c->xonLimit);
        dcb.XoffLim = WORD(c->xoffLimit);
        dcb.fInX = c->flowControl != 6;
        dcb.fOutX = c->flowControl != 5;
        break;
    default:
        RS_DEBUG("Error: invalid flow control(%d).\n", int(c->flowControl));
        return PFC_ERR_VALUE;
    }
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = 0;
    dcb.fAbortOnError = 0;
    if (!SetCommState(h->port, &dcb)) {
        RS_DEBUG("Error: SetCommState(). ErrCode %d\n", int(GetLastError()));
        return PFC_ERR_WIN32;
    }
    return 0;
}

std::uint32_t elapsedMs(const PfTimeval& start)
{
    PfTimeval now{};
    pfiTimerGet(&now);
    return std::uint32_t(pfiTimerElapsedUsec(&start, &now)) / 1000u;
}

// Advances one direction; waitMs bounds the wait on its event.
std::int32_t pollComManager(PfcRs232cHandle* h, PfcComManager* m, DWORD waitMs)
{
    if (m->status == PFC_IDLE)
        return PFC_IDLE;
    if (m->status == PFC_PENDING) {
        WaitForSingleObject(m->overlapped.hEvent, waitMs & 0x7FFFFFFFu);
        DWORD count = 0;
        if (GetOverlappedResult(h->port, &m->overlapped, &count, FALSE)) {
            m->status = PFC_DONE;
            if (m->transferred != nullptr)
                *m->transferred = count;
        } else {
            const DWORD error = GetLastError();
            if (error == ERROR_IO_INCOMPLETE) {
                if (m->timeout != 0 && elapsedMs(m->start) > m->timeout)
                    m->status = PFC_TIMEOUT;
            } else if (error == ERROR_TIMEOUT) {
                m->status = PFC_TIMEOUT;
            } else {
                RS_DEBUG("Error: access. ErrCode %d.\n", int(error));
                m->status = PFC_FAILED;
            }
        }
    }
    if (m->status == PFC_PENDING)
        return PFC_PENDING;
    const std::int32_t outcome = m->status;
    m->status = PFC_IDLE;
    return outcome;
}

void stopDirection(PfcComManager* m)
{
    if (m->overlapped.hEvent != nullptr) {
        CloseHandle(m->overlapped.hEvent);
        m->overlapped.hEvent = nullptr;
    }
    m->status = PFC_IDLE;
}

template <class Issue>
std::int32_t startTransfer(PfcRs232cHandle* h, PfcComManager* m, void* buffer, std::uint32_t size,
                           std::uint32_t* count, std::int32_t* outcome, Issue issue, const char* what)
{
    m->buffer = buffer;
    m->transferred = count;
    m->size = size;
    pfiTimerGet(&m->start);
    *count = 0;
    HANDLE event = m->overlapped.hEvent;
    std::memset(&m->overlapped, 0, sizeof m->overlapped);
    m->overlapped.hEvent = event;
    DWORD done = 0;
    if (issue(&done)) {
        *count = done;
        m->status = done == size ? PFC_DONE : PFC_FAILED;
    } else if (GetLastError() == ERROR_IO_PENDING) {
        m->status = PFC_PENDING;
    } else {
        RS_DEBUG("Error: %s. ErrCode %d.\n", what, int(GetLastError()));
        m->status = PFC_FAILED;
    }
    if (outcome != nullptr)
        *outcome = pollComManager(h, m, m->timeout == 0 ? INFINITE : m->timeout + 10);
    return 0;
}

} // namespace

extern "C" {

// ---- dispatcher ----

std::int32_t pfcOpen(void* handle, const PfcPortConfig* config, PfcOpenFunc open)
{
    if (open == nullptr) {
        PFC_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    return open(handle, config);
}

#define PFC_FORWARD(entry, ...)                                            \
    if (handle == nullptr) {                                               \
        PFC_DEBUG("Error: invalid args.\n");                               \
        return PFC_ERR_ARGS;                                               \
    }                                                                      \
    if (tableOf(handle)->entry == nullptr) {                               \
        PFC_DEBUG("Error: unsupport.\n");                                  \
        return PFC_ERR_VALUE;                                              \
    }                                                                      \
    return tableOf(handle)->entry(__VA_ARGS__)

std::int32_t pfcClose(void* handle) { PFC_FORWARD(close, handle); }
std::int32_t pfcUpdate(void* handle, std::int32_t result[2]) { PFC_FORWARD(update, handle, result); }
std::int32_t pfcRecv(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count, std::int32_t* outcome)
{
    PFC_FORWARD(recv, handle, buffer, size, count, outcome);
}
std::int32_t pfcSend(void* handle, const void* buffer, std::uint32_t size, std::uint32_t* count,
                     std::int32_t* outcome)
{
    PFC_FORWARD(send, handle, buffer, size, count, outcome);
}
std::int32_t pfcGetLineStatus(void* handle, PfcLineStatus* status) { PFC_FORWARD(getLineStatus, handle, status); }
std::int32_t pfcChangePortConfig(void* handle, const PfcPortConfig* config)
{
    PFC_FORWARD(changePortConfig, handle, config);
}
#undef PFC_FORWARD

std::int32_t pfcIsReceivable(void* handle)
{
    if (handle == nullptr || tableOf(handle)->isReceivable == nullptr)
        return 0;
    return tableOf(handle)->isReceivable(handle);
}

std::int32_t pfcIsSendable(void* handle)
{
    if (handle == nullptr || tableOf(handle)->isSendable == nullptr)
        return 0;
    return tableOf(handle)->isSendable(handle);
}

// ---- RS-232C driver ----

std::int32_t pfcRs232cOpen(void* handle, const PfcPortConfig* config)
{
    if (handle == nullptr || config == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    std::memset(h, 0, sizeof *h);
    h->port = INVALID_HANDLE_VALUE;
    h->table = PfcDriverTable{pfcRs232cClose,         pfcRs232cUpdate,          pfcRs232cRecv,
                              pfcRs232cSend,          pfcRs232cIsReceivable,    pfcRs232cIsSendable,
                              pfcRs232cGetLineStatus, pfcRs232cChangePortConfig, pfcRs232cSetDebugStream};
    if (config->size != PFC_PORT_CONFIG_SIZE) {
        RS_DEBUG("Error: invalid struct size(%u).\n", unsigned(config->size));
        return PFC_ERR_SIZE;
    }
    if (config->portName == nullptr) {
        RS_DEBUG("Error: invalid port.\n");
        return PFC_ERR_VALUE;
    }
    h->initFlags = 0;
    h->lineStatus.size = PFC_LINE_STATUS_SIZE;
    h->port = CreateFileA(config->portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
    if (h->port == INVALID_HANDLE_VALUE) {
        RS_DEBUG("Error: open port. ErrCode %d\n", int(GetLastError()));
        return PFC_ERR_OPEN;
    }
    h->initFlags |= 1;
    PfcComManager* directions[2] = {&h->recv, &h->send};
    const std::uint32_t timeouts[2] = {config->recvTimeout, config->sendTimeout};
    const std::uint32_t bits[2] = {4, 2};
    for (int i = 0; i < 2; ++i) {
        directions[i]->overlapped.hEvent = CreateEventA(nullptr, FALSE, TRUE, nullptr);
        if (directions[i]->overlapped.hEvent == nullptr) {
            RS_DEBUG("Error: create event(recv). ErrCode %d.\n", int(GetLastError()));
            return PFC_ERR_WIN32;
        }
        directions[i]->timeout = timeouts[i];
        directions[i]->status = PFC_IDLE;
        h->initFlags |= bits[i];
    }
    const std::int32_t set = setPortConfig(h, config);
    if (set != 0)
        return set == PFC_ERR_WIN32 ? PFC_ERR_WIN32 : PFC_ERR_VALUE;
    h->initFlags |= 8;
    h->flowControl = config->flowControl;
    COMMTIMEOUTS t{};
    if (!SetCommTimeouts(h->port, &t)) {
        RS_DEBUG("Error: SetCommTimeouts(). ErrCode %d\n", int(GetLastError()));
        return PFC_ERR_WIN32;
    }
    if (!SetupComm(h->port, 1024, 1024)) {
        RS_DEBUG("Error: SetupComm(). ErrCode %d\n", int(GetLastError()));
        return PFC_ERR_WIN32;
    }
    if (!PurgeComm(h->port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) {
        RS_DEBUG("Error: PurgeComm(). ErrCode %d\n", int(GetLastError()));
        return PFC_ERR_WIN32;
    }
    return 0;
}

std::int32_t pfcRs232cClose(void* handle)
{
    if (handle == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    if (h->port != INVALID_HANDLE_VALUE && h->port != nullptr && (h->initFlags & 1) != 0) {
        CancelIo(h->port);
        PurgeComm(h->port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    }
    stopDirection(&h->send);
    stopDirection(&h->recv);
    if ((h->initFlags & 1) != 0 && h->port != INVALID_HANDLE_VALUE && h->port != nullptr)
        CloseHandle(h->port);
    h->port = INVALID_HANDLE_VALUE;
    h->initFlags = 0;
    return 0;
}

std::int32_t pfcRs232cUpdate(void* handle, std::int32_t result[2])
{
    if (handle == nullptr || result == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    if (!initialised(h)) {
        RS_DEBUG("Error: uninitialized.\n");
        return PFC_ERR_UNINIT;
    }
    DWORD errors = 0;
    COMSTAT stat{};
    // A port that cannot even report its errors (a removed device) is a device error too.
    if (!ClearCommError(h->port, &errors, &stat) || (errors & CE_IOE) != 0) {
        RS_DEBUG("Error: device error,\n");
        return PFC_ERR_DEVICE;
    }
    std::uint32_t bits = 0;
    if (errors & CE_FRAME)
        bits |= 1;
    if (errors & CE_RXPARITY)
        bits |= 2;
    if (errors & CE_OVERRUN)
        bits |= 4;
    if (errors & CE_RXOVER)
        bits |= 8;
    h->lineStatus.errors = bits;
    h->recv.ready = 1;
    h->lineStatus.inQueue = stat.cbInQue;
    result[0] = pollComManager(h, &h->recv, 0);
    const bool full = (errors & CE_TXFULL) != 0;
    if (h->flowControl == 0 || h->flowControl == 5)
        h->send.ready = full ? 0 : 1;
    else if (h->flowControl >= 1 && h->flowControl <= 4)
        h->send.ready = (full && stat.fCtsHold) ? 0 : 1;
    else
        h->send.ready = (full && stat.fXoffHold) ? 0 : 1;
    h->lineStatus.outQueue = stat.cbOutQue;
    result[1] = pollComManager(h, &h->send, 0);
    return 0;
}

std::int32_t pfcRs232cRecv(void* handle, void* buffer, std::uint32_t size, std::uint32_t* count,
                           std::int32_t* outcome)
{
    if (handle == nullptr || buffer == nullptr || count == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    if (!initialised(h)) {
        RS_DEBUG("Error: uninitialized.\n");
        return PFC_ERR_UNINIT;
    }
    if (h->recv.status != PFC_IDLE) {
        RS_DEBUG("Error: reading.\n");
        return PFC_ERR_BUSY;
    }
    return startTransfer(
        h, &h->recv, buffer, size, count, outcome,
        [&](DWORD* done) { return ReadFile(h->port, buffer, size, done, &h->recv.overlapped) != FALSE; }, "read");
}

std::int32_t pfcRs232cSend(void* handle, const void* buffer, std::uint32_t size, std::uint32_t* count,
                           std::int32_t* outcome)
{
    if (handle == nullptr || buffer == nullptr || count == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    if (!initialised(h)) {
        RS_DEBUG("Error: uninitialized.\n");
        return PFC_ERR_UNINIT;
    }
    if (h->send.status != PFC_IDLE) {
        RS_DEBUG("Error: writing.\n");
        return PFC_ERR_BUSY;
    }
    return startTransfer(
        h, &h->send, const_cast<void*>(buffer), size, count, outcome,
        [&](DWORD* done) { return WriteFile(h->port, buffer, size, done, &h->send.overlapped) != FALSE; },
        "write");
}

std::int32_t pfcRs232cIsReceivable(void* handle)
{
    if (handle == nullptr || !initialised(rs(handle)))
        return 0;
    const PfcRs232cHandle* h = rs(handle);
    return (h->recv.ready != 0 && h->recv.status != PFC_PENDING) ? 1 : 0;
}

std::int32_t pfcRs232cIsSendable(void* handle)
{
    if (handle == nullptr || !initialised(rs(handle)))
        return 0;
    const PfcRs232cHandle* h = rs(handle);
    return (h->send.ready != 0 && h->send.status != PFC_PENDING) ? 1 : 0;
}

std::int32_t pfcRs232cGetLineStatus(void* handle, PfcLineStatus* status)
{
    if (handle == nullptr || status == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    if (!initialised(h)) {
        RS_DEBUG("Error: uninitialized.\n");
        return PFC_ERR_UNINIT;
    }
    if (status->size != PFC_LINE_STATUS_SIZE) {
        RS_DEBUG("Error: invalid struct size(%u).\n", unsigned(status->size));
        return PFC_ERR_SIZE;
    }
    status->errors = h->lineStatus.errors;
    status->inQueue = h->lineStatus.inQueue;
    status->outQueue = h->lineStatus.outQueue;
    return 0;
}

std::int32_t pfcRs232cChangePortConfig(void* handle, const PfcPortConfig* config)
{
    if (handle == nullptr || config == nullptr) {
        RS_DEBUG("Error: invalid args.\n");
        return PFC_ERR_ARGS;
    }
    PfcRs232cHandle* h = rs(handle);
    if (!initialised(h)) {
        RS_DEBUG("Error: uninitialized.\n");
        return PFC_ERR_UNINIT;
    }
    h->recv.timeout = config->recvTimeout;
    h->send.timeout = config->sendTimeout;
    if (setPortConfig(h, config) != 0) {
        RS_DEBUG("Error: set port config.\n");
        return PFC_ERR_VALUE;
    }
    return 0;
}

std::int32_t pfcRs232cSetDebugStream(void* handle, std::FILE*)
{
    if (handle == nullptr)
        return PFC_ERR_ARGS;
    if (!initialised(rs(handle)))
        return PFC_ERR_UNINIT;
    return 0;
}

// ---- queue ----

std::int32_t pfcQueueInit(PfcQueue* queue, PfcQueueEntry* entries, std::uint32_t capacity)
{
    if (queue == nullptr || entries == nullptr)
        return PFC_ERR_ARGS;
    std::memset(entries, 0, std::size_t(capacity) * sizeof(PfcQueueEntry));
    queue->entries = entries;
    queue->capacity = capacity;
    queue->readIndex = 0;
    queue->count = 0;
    return 0;
}

std::int32_t pfcQueuePush(PfcQueue* queue, const PfcQueueEntry* entry)
{
    if (queue == nullptr || entry == nullptr || queue->entries == nullptr)
        return PFC_ERR_ARGS;
    if (queue->capacity == 0 || queue->count > queue->capacity - 1)
        return PFC_QUEUE_FULL;
    std::uint32_t write = queue->readIndex + queue->count;
    if (write > queue->capacity - 1)
        write -= queue->capacity;
    std::memcpy(&queue->entries[write], entry, sizeof *entry);
    ++queue->count;
    return 0;
}

std::int32_t pfcQueuePop(PfcQueue* queue, PfcQueueEntry* entry)
{
    if (queue == nullptr || entry == nullptr || queue->entries == nullptr)
        return PFC_ERR_ARGS;
    if (queue->count == 0)
        return PFC_QUEUE_EMPTY;
    if (queue->readIndex <= queue->capacity - 1) {
        std::memcpy(entry, &queue->entries[queue->readIndex], sizeof *entry);
        ++queue->readIndex;
    } else {
        queue->readIndex = 0;
        std::memcpy(entry, &queue->entries[0], sizeof *entry);
        queue->readIndex = 1;
    }
    --queue->count;
    return 0;
}

std::int32_t pfcQueueHasEntry(const PfcQueue* queue) { return (queue != nullptr && queue->count != 0) ? 1 : 0; }

} // extern "C"
