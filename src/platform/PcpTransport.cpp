// PCP transport: non-blocking TCP connects with refused-attempt retries, send-all with slices, event waits.
#include <algorithm>
#include <cstring>

#include "Pcp_c.h"
#include "win32/Socket.h"
#include "win32/Handle.h"
#include "win32/Sync.h"
#include "win32/Time.h"

namespace pcp {

int g_debugLevel = 0;

static_assert(sizeof(PcpPeerAddress) == sizeof(SOCKADDR_IN));

namespace {

constexpr std::uint32_t kRefusedRetryMs = 500; // a refused attempt is replaced this often while the wait goes on

std::int32_t mapWinsock(int error)
{
    switch (error) {
    case WSAEBADF:
    case WSAEINVAL:
    case WSAENOTSOCK:
    case WSAEISCONN: return -10;
    case WSAEMFILE: return -8;
    case WSAEWOULDBLOCK:
    case WSAETIMEDOUT: return 1;
    case WSAEADDRNOTAVAIL: return -12;
    case WSAECONNABORTED:
    case WSAECONNRESET: return 2;
    case WSAENOBUFS: return -9;
    case WSANOTINITIALISED: return -16;
    default: return -17;
    }
}

void resetRecord(PcptRecord* r)
{
    const std::uint32_t config[4] = {r->config[0], r->config[1], r->config[2], r->config[3]};
    const std::uint32_t slice = r->sendSlice;
    std::memset(r, 0, sizeof(*r));
    r->listenSocket = INVALID_SOCKET;
    r->socket = INVALID_SOCKET;
    r->result = -17;
    r->sendSlice = slice;
    std::memcpy(r->config, config, sizeof(config));
}

// Elapsed milliseconds, 32-bit wrap-safe.
std::uint32_t since(std::uint32_t start) { return nowMs() - start; }

// Starts one connect attempt; 0 connected, 1 under way, negative failure.
std::int32_t startAttempt(PcptRecord* r)
{
    r->socket = socket(AF_INET_W, SOCK_STREAM_W, IPPROTO_TCP_W);
    if (r->socket == INVALID_SOCKET)
        return mapWinsock(WSAGetLastError());
    const LINGER linger = {std::uint16_t(r->config[2] != 0), 0};
    setsockopt(r->socket, SOL_SOCKET_W, SO_LINGER_W, reinterpret_cast<const char*>(&linger), sizeof(linger));
    const int noDelay = r->config[3] == 0 ? 1 : 0;
    setsockopt(r->socket, IPPROTO_TCP_W, TCP_NODELAY_W, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
    r->event = WSACreateEvent();
    if (r->event == WSA_INVALID_EVENT) {
        closesocket(r->socket);
        r->socket = INVALID_SOCKET;
        return -17;
    }
    WSAEventSelect(r->socket, r->event, FD_CONNECT | FD_CLOSE);
    r->attemptStart = nowMs();
    r->refused = false;
    r->operation = 1;
    if (connect(r->socket, reinterpret_cast<const SOCKADDR*>(&r->peer), sizeof(r->peer)) == 0)
        return 0;
    const int e = WSAGetLastError();
    if (e == WSAEWOULDBLOCK)
        return 1;
    if (e == WSAECONNREFUSED) {
        r->refused = true; // not an error: the service may not be listening yet
        return 1;
    }
    return -10;
}

void dropAttempt(PcptRecord* r)
{
    if (r->event != nullptr)
        WSACloseEvent(r->event);
    r->event = nullptr;
    if (r->socket != INVALID_SOCKET)
        closesocket(r->socket);
    r->socket = INVALID_SOCKET;
}

std::int32_t finishConnect(PcptRecord* r)
{
    WSAEventSelect(r->socket, r->event, 0);
    WSACloseEvent(r->event);
    unsigned long blocking = 0;
    ioctlsocket(r->socket, FIONBIO_W, &blocking);
    r->event = WSACreateEvent();
    if (r->event == WSA_INVALID_EVENT) {
        dropAttempt(r);
        return -17;
    }
    WSAEventSelect(r->socket, r->event, FD_READ | FD_WRITE | FD_CLOSE);
    r->state = 2;
    r->operation = 0;
    r->result = 0;
    return 0;
}

// Waits for the connect within wait (-1: without limit), replacing refused attempts.
std::int32_t connectWait(PcptRecord* r, std::int32_t wait)
{
    const std::uint32_t start = nowMs();
    for (;;) {
        std::int32_t slice = wait;
        if (r->refused) {
            const std::uint32_t age = since(r->attemptStart);
            if (age >= kRefusedRetryMs) {
                dropAttempt(r);
                const std::int32_t s = startAttempt(r);
                if (s == 0)
                    return finishConnect(r);
                if (s < 0) {
                    dropAttempt(r);
                    r->operation = 0;
                    return s;
                }
                continue;
            }
            slice = std::int32_t(kRefusedRetryMs - age);
            if (wait >= 0) {
                const std::uint32_t spent = since(start);
                if (spent >= std::uint32_t(wait))
                    return 1;
                slice = std::min<std::int32_t>(slice, std::int32_t(std::uint32_t(wait) - spent));
            }
            Sleep(DWORD(slice));
            if (wait >= 0 && since(start) >= std::uint32_t(wait))
                return 1;
            continue;
        }
        if (wait >= 0) {
            const std::uint32_t spent = since(start);
            slice = spent >= std::uint32_t(wait) ? 0 : std::int32_t(std::uint32_t(wait) - spent);
        }
        const DWORD w = WaitForSingleObject(r->event, slice < 0 ? INFINITE : DWORD(slice));
        if (w == WAIT_TIMEOUT)
            return 1;
        if (w != WAIT_OBJECT_0) {
            dropAttempt(r);
            r->operation = 0;
            return -10;
        }
        WSANETWORKEVENTS ev{};
        if (WSAEnumNetworkEvents(r->socket, r->event, &ev) != 0) {
            dropAttempt(r);
            r->operation = 0;
            return -10;
        }
        if (ev.lNetworkEvents & FD_CONNECT) {
            const int e = ev.iErrorCode[FD_CONNECT_BIT];
            if (e == 0)
                return finishConnect(r);
            if (e == WSAECONNREFUSED) {
                r->refused = true;
                continue;
            }
            dropAttempt(r);
            r->operation = 0;
            return -10;
        }
    }
}

} // namespace

std::uint32_t nowMs()
{
    PfTimeval t;
    pfiTimerGet(&t);
    return t.seconds * 1000u + t.microseconds / 1000u;
}

std::int32_t pcptInitStream(PcptRecord* r)
{
    if (r == nullptr)
        return -4;
    r->config[0] = 12000;
    r->config[1] = 5;
    r->config[2] = 1;
    r->config[3] = 0;
    r->sendSlice = 1000;
    resetRecord(r);
    const SOCKET probe = socket(AF_INET_W, SOCK_STREAM_W, IPPROTO_TCP_W);
    if (probe == INVALID_SOCKET)
        return mapWinsock(WSAGetLastError());
    closesocket(probe);
    return 0;
}

void pcptSetConfig(PcptRecord* r, int index, std::uint32_t value)
{
    if (r != nullptr && index >= 0 && index < 4)
        r->config[index] = value;
}

std::int32_t pcptOpenClient(PcptRecord* r, const char* address, std::uint16_t port, std::int32_t wait)
{
    if (r == nullptr || address == nullptr)
        return -4;
    if (r->socket != INVALID_SOCKET)
        return -2;
    std::memset(&r->peer, 0, sizeof(r->peer));
    r->peer.family = AF_INET_W;
    r->peer.port = htons(port);
    r->peer.address = inet_addr(address);
    const std::int32_t s = startAttempt(r);
    if (s == 0)
        return r->result = finishConnect(r);
    if (s < 0) {
        dropAttempt(r);
        r->operation = 0;
        return r->result = s;
    }
    return r->result = connectWait(r, wait);
}

std::int32_t pcptIsBusy(PcptRecord* r, std::int32_t wait)
{
    if (r == nullptr)
        return -4;
    if (r->operation != 1)
        return r->state == 2 ? 0 : -1;
    return r->result = connectWait(r, wait);
}

std::int32_t pcptCheckEvent(PcptRecord* r, long wanted, std::int32_t wait)
{
    if (r->event == nullptr) {
        PCP_DEBUG("Error : EVENT HANDLE error\n");
        return -4;
    }
    const std::uint32_t start = nowMs();
    for (;;) {
        DWORD slice = INFINITE;
        if (wait >= 0) {
            const std::uint32_t spent = since(start);
            slice = spent >= std::uint32_t(wait) ? 0 : std::uint32_t(wait) - spent;
        }
        const DWORD w = WaitForSingleObject(r->event, slice);
        if (w == WAIT_TIMEOUT)
            return 1;
        if (w != WAIT_OBJECT_0)
            return -10;
        WSANETWORKEVENTS ev{};
        if (WSAEnumNetworkEvents(r->socket, r->event, &ev) != 0)
            return -10;
        if (ev.lNetworkEvents & wanted)
            return 0;
        if (ev.lNetworkEvents & FD_CLOSE)
            return 2;
        if (wait >= 0 && since(start) >= std::uint32_t(wait))
            return 1;
    }
}

std::int32_t pcptSendAllMsg(PcptRecord* r, const char* data, std::uint32_t length, std::int32_t wait)
{
    if (r->state != 2)
        return -1;
    if (r->operation != 0 && r->operation != 2)
        return -3;
    if (r->operation == 0) {
        r->operation = 2;
        r->sendOffset = 0;
        r->sendAttempt = 0;
    }
    const std::uint32_t start = nowMs();
    while (r->sendOffset < length) {
        const int n = send(r->socket, data + r->sendOffset, int(length - r->sendOffset), 0);
        if (n > 0) {
            r->sendOffset += std::uint32_t(n);
            continue;
        }
        const int e = WSAGetLastError();
        if (e != WSAEWOULDBLOCK) {
            r->operation = 0;
            return mapWinsock(e);
        }
        // From the second wait on (or once part has gone out) a wait is cut to the send slice.
        std::int32_t remaining = -1;
        if (wait >= 0) {
            const std::uint32_t spent = since(start);
            remaining = spent >= std::uint32_t(wait) ? 0 : std::int32_t(std::uint32_t(wait) - spent);
        }
        bool cut = false;
        std::int32_t w = remaining;
        if ((r->sendAttempt > 0 || r->sendOffset > 0) && (w < 0 || std::uint32_t(w) > r->sendSlice)) {
            w = std::int32_t(r->sendSlice);
            cut = true;
        }
        ++r->sendAttempt;
        const std::int32_t c = pcptCheckEvent(r, FD_WRITE, w);
        if (c == 1) {
            if (cut) {
                r->operation = 0;
                return -13;
            }
            return 1; // the caller's own wait ran out: continued later
        }
        if (c != 0) {
            r->operation = 0;
            return c;
        }
    }
    r->operation = 0;
    return 0;
}

std::int32_t pcptRecv(PcptRecord* r, char* buffer, std::uint32_t* length, std::int32_t wait)
{
    if (r->state != 2)
        return -1;
    if (r->operation != 0 && r->operation != 3)
        return -3;
    r->operation = 3;
    // Data may already be waiting: look before waiting for the event.
    int n = recv(r->socket, buffer, int(*length), 0);
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
        const std::int32_t c = pcptCheckEvent(r, FD_READ, wait);
        if (c == 1) {
            r->operation = 0; // nothing half-done: the next call simply receives again
            return 1;
        }
        if (c < 0) {
            r->operation = 0;
            return c;
        }
        n = recv(r->socket, buffer, int(*length), 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
            r->operation = 0;
            return 1;
        }
    }
    r->operation = 0;
    if (n > 0) {
        *length = std::uint32_t(n);
        return 0;
    }
    const std::int32_t code = n == 0 ? 2 : mapWinsock(WSAGetLastError());
    pcptCloseDataSock(r);
    return code == 1 ? 2 : code;
}

void pcptCloseDataSock(PcptRecord* r)
{
    if (r->event != nullptr)
        WSACloseEvent(r->event);
    r->event = nullptr;
    if (r->socket != INVALID_SOCKET)
        closesocket(r->socket);
    r->socket = INVALID_SOCKET;
    r->state = 0;
    r->operation = 0;
}

void pcptClose(PcptRecord* r)
{
    if (r == nullptr)
        return;
    pcptCloseDataSock(r);
    if (r->listenEvent != nullptr)
        WSACloseEvent(r->listenEvent);
    if (r->listenSocket != INVALID_SOCKET)
        closesocket(r->listenSocket);
    resetRecord(r);
}

std::int32_t mapTransportToPacket(std::int32_t code)
{
    switch (code) {
    case -16: return -16;
    case -15: return -10;
    case -13: return -7;
    case -12: return -15;
    case -11:
    case -10:
    case -9:
    case -8: return -2;
    case -7:
    case -4:
    case -3: return -5;
    case -6:
    case -1: return -1;
    case -5:
    case -2: return -3;
    case 0:
    case 1:
    case 2:
    case 3: return code;
    default: return -17;
    }
}

std::int32_t mapPacketToApi(std::int32_t code)
{
    switch (code) {
    case -16: return -20;
    case -15: return -17;
    case -14: return -16;
    case -13: return -15;
    case -12: return -14;
    case -11: return -13;
    case -10: return -9;
    case -9: return -7;
    case -8: return -6;
    case -7: return -3;
    case -6: return -5;
    case -5: return -4;
    case -4: return -8;
    case -3: return -18;
    case -2:
    case -1:
    case 0:
    case 1:
    case 2:
    case 3: return code;
    default: return -21;
    }
}

} // namespace pcp
