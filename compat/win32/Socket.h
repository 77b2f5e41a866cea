// Winsock 2 over BSD sockets: TCP sockets, event selection mapped onto poll, the WSA error codes.
#pragma once

#include "win32/Types.h"

using SOCKET = std::uintptr_t;
using WSAEVENT = HANDLE;
constexpr SOCKET INVALID_SOCKET = ~SOCKET(0);
constexpr int SOCKET_ERROR = -1;
constexpr WSAEVENT WSA_INVALID_EVENT = nullptr;

constexpr int AF_INET_W = 2; // the BSD values are the same; spelled here so callers need no system header
constexpr int SOCK_STREAM_W = 1;
constexpr int IPPROTO_TCP_W = 6;

// Error codes (WSAGetLastError).
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSANOTINITIALISED = 10093;

// Network events of WSAEventSelect.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;
constexpr int FD_READ_BIT = 0;
constexpr int FD_WRITE_BIT = 1;
constexpr int FD_ACCEPT_BIT = 3;
constexpr int FD_CONNECT_BIT = 4;
constexpr int FD_CLOSE_BIT = 5;
constexpr int FD_MAX_EVENTS = 10;

struct WSANETWORKEVENTS {
    long lNetworkEvents;
    int iErrorCode[FD_MAX_EVENTS];
};

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};

struct in_addr_w {
    std::uint32_t s_addr; // network byte order
};

// The IPv4 address record, laid out as Winsock's (and BSD's) sockaddr_in.
struct SOCKADDR_IN {
    std::uint16_t sin_family;
    std::uint16_t sin_port; // network byte order
    in_addr_w sin_addr;
    char sin_zero[8];
};
struct SOCKADDR {
    std::uint16_t sa_family;
    char sa_data[14];
};

struct LINGER {
    std::uint16_t l_onoff;
    std::uint16_t l_linger;
};

constexpr int SOL_SOCKET_W = 0xFFFF;
constexpr int SO_LINGER_W = 0x0080;
constexpr int SO_REUSEADDR_W = 0x0004;
constexpr int TCP_NODELAY_W = 0x0001;
constexpr long FIONBIO_W = 0x8004667EL;
constexpr DWORD WSA_WAIT_EVENT_0 = WAIT_OBJECT_0;
constexpr DWORD WSA_WAIT_TIMEOUT = WAIT_TIMEOUT;
constexpr DWORD WSA_WAIT_FAILED = WAIT_FAILED;
constexpr DWORD WSA_INFINITE = INFINITE;
constexpr std::uint32_t INADDR_NONE_W = 0xFFFFFFFFu;

constexpr WORD MAKEWORD(BYTE low, BYTE high) { return WORD(low | (WORD(high) << 8)); }

int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int family, int type, int protocol);
int closesocket(SOCKET s);
int connect(SOCKET s, const SOCKADDR* address, int length);
int bind(SOCKET s, const SOCKADDR* address, int length);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, SOCKADDR* address, int* length);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
int shutdown(SOCKET s, int how);
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int getsockname(SOCKET s, SOCKADDR* address, int* length);
int ioctlsocket(SOCKET s, long command, unsigned long* argument);

std::uint16_t htons(std::uint16_t v);
std::uint16_t ntohs(std::uint16_t v);
std::uint32_t htonl(std::uint32_t v);
std::uint32_t ntohl(std::uint32_t v);
std::uint32_t inet_addr(const char* text); // INADDR_NONE_W when not a dotted address
const char* inet_ntoa_w(in_addr_w address); // dotted text in a per-thread buffer

// Events are manual-reset: signalled while a selected network event is
// pending, cleared by WSAEnumNetworkEvents, which reports and consumes them.
// FD_CONNECT and FD_CLOSE are reported once; FD_WRITE once after the connect
// and again after a send that would have blocked, when space is free again.
WSAEVENT WSACreateEvent();
BOOL WSACloseEvent(WSAEVENT event);
int WSAEventSelect(SOCKET s, WSAEVENT event, long networkEvents);
int WSAEnumNetworkEvents(SOCKET s, WSAEVENT event, WSANETWORKEVENTS* events);
DWORD WSAWaitForMultipleEvents(DWORD count, const WSAEVENT* events, BOOL waitAll, DWORD milliseconds, BOOL alertable);
