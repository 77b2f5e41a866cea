// Winsock 2 entry points: start-up state, the calls by their Win32 names, byte order and address text.
#include "win32/Socket.h"

#include <cstdio>
#include <cstring>

#include "Socket_c.h"
#include "win32/Sync.h"

namespace {

bool notStarted()
{
    if (win32::ws::started())
        return false;
    win32::ws::setLastError(WSANOTINITIALISED);
    return true;
}

} // namespace

int WSAStartup(WORD version, WSADATA* data)
{
    if (data != nullptr) {
        std::memset(data, 0, sizeof(*data));
        data->wVersion = version;
        data->wHighVersion = MAKEWORD(2, 2);
        std::strcpy(data->szDescription, "WinSock 2.0 over BSD sockets");
        std::strcpy(data->szSystemStatus, "Running");
    }
    win32::ws::setStarted(1);
    return 0;
}

int WSACleanup()
{
    if (notStarted())
        return SOCKET_ERROR;
    win32::ws::setStarted(-1);
    return 0;
}

int WSAGetLastError() { return win32::ws::lastError(); }
void WSASetLastError(int error) { win32::ws::setLastError(error); }

SOCKET socket(int family, int type, int protocol)
{
    if (notStarted())
        return INVALID_SOCKET;
    const long long s = win32::ws::openSocket(family, type, protocol);
    return s < 0 ? INVALID_SOCKET : SOCKET(s);
}

int closesocket(SOCKET s) { return notStarted() ? SOCKET_ERROR : win32::ws::closeSocket((long long)s); }

int connect(SOCKET s, const SOCKADDR* address, int length)
{
    return notStarted() ? SOCKET_ERROR : win32::ws::connectSocket((long long)s, address, length);
}

int bind(SOCKET s, const SOCKADDR* address, int length)
{
    return notStarted() ? SOCKET_ERROR : win32::ws::bindSocket((long long)s, address, length);
}

int listen(SOCKET s, int backlog) { return notStarted() ? SOCKET_ERROR : win32::ws::listenSocket((long long)s, backlog); }

SOCKET accept(SOCKET s, SOCKADDR* address, int* length)
{
    if (notStarted())
        return INVALID_SOCKET;
    const long long c = win32::ws::acceptSocket((long long)s, address, length);
    return c < 0 ? INVALID_SOCKET : SOCKET(c);
}

int send(SOCKET s, const char* buffer, int length, int flags)
{
    return notStarted() ? SOCKET_ERROR : win32::ws::sendSocket((long long)s, buffer, length, flags);
}

int recv(SOCKET s, char* buffer, int length, int flags)
{
    return notStarted() ? SOCKET_ERROR : win32::ws::recvSocket((long long)s, buffer, length, flags);
}

int shutdown(SOCKET s, int how) { return notStarted() ? SOCKET_ERROR : win32::ws::shutdownSocket((long long)s, how); }

int setsockopt(SOCKET s, int level, int name, const char* value, int length)
{
    if (notStarted())
        return SOCKET_ERROR;
    if (value == nullptr) {
        win32::ws::setLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    return win32::ws::setOption((long long)s, level, name, value, length);
}

int getsockname(SOCKET s, SOCKADDR* address, int* length)
{
    return notStarted() ? SOCKET_ERROR : win32::ws::socketName((long long)s, address, length);
}

int ioctlsocket(SOCKET s, long command, unsigned long* argument)
{
    if (notStarted())
        return SOCKET_ERROR;
    if (command != FIONBIO_W || argument == nullptr) {
        win32::ws::setLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    return win32::ws::setNonBlocking((long long)s, *argument != 0);
}

std::uint16_t htons(std::uint16_t v) { return std::uint16_t(v << 8 | v >> 8); }
std::uint16_t ntohs(std::uint16_t v) { return htons(v); }
std::uint32_t htonl(std::uint32_t v) { return __builtin_bswap32(v); }
std::uint32_t ntohl(std::uint32_t v) { return __builtin_bswap32(v); }

std::uint32_t inet_addr(const char* text)
{
    if (text == nullptr)
        return INADDR_NONE_W;
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 || d > 255)
        return INADDR_NONE_W;
    return htonl(a << 24 | b << 16 | c << 8 | d);
}

const char* inet_ntoa_w(in_addr_w address)
{
    thread_local char text[16];
    const std::uint32_t v = ntohl(address.s_addr);
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return text;
}

WSAEVENT WSACreateEvent() { return win32::ws::createEvent(); }
BOOL WSACloseEvent(WSAEVENT event) { return win32::ws::closeEvent(event) ? TRUE : FALSE; }

int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents)
{
    return notStarted() ? SOCKET_ERROR : win32::ws::selectEvents((long long)s, event, networkEvents);
}

int WSAEnumNetworkEvents(SOCKET s, WSAEVENT event, WSANETWORKEVENTS* events)
{
    if (notStarted())
        return SOCKET_ERROR;
    if (events == nullptr) {
        win32::ws::setLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    return win32::ws::enumEvents((long long)s, event, &events->lNetworkEvents, events->iErrorCode);
}

DWORD WSAWaitForMultipleEvents(DWORD count, const WSAEVENT* events, BOOL, DWORD milliseconds, BOOL)
{
    if (count != 1 || events == nullptr) {
        win32::ws::setLastError(WSAEINVAL);
        return WSA_WAIT_FAILED;
    }
    return WaitForSingleObject(events[0], milliseconds);
}
