// Raw ICMP sockets for the hop checker, behind a layer that tests replace (raw sockets need privileges).
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/Types.h"

namespace win32 {

// The calls a hop probe makes, in the manner of socket(AF_INET, SOCK_RAW,
// IPPROTO_ICMP), setsockopt(IP_TTL), select with a zero wait, sendto,
// recvfrom and closesocket. Addresses are IPv4 in network byte order.
// Received packets begin with their IP header, as raw sockets deliver them.
class IcmpSocketLayer {
public:
    virtual ~IcmpSocketLayer() = default;
    virtual int open() = 0;                         // a socket, or -1
    virtual bool setTtl(int socket, int ttl) = 0;
    virtual int writable(int socket) = 0;           // 1 yes, 0 not now, -1 error
    virtual int readable(int socket) = 0;           // 1 yes, 0 not now, -1 error
    virtual int sendTo(int socket, const void* bytes, std::size_t length, std::uint32_t address) = 0;
    // The bytes received, or -1; *from gets the sender's address.
    virtual int recvFrom(int socket, void* buffer, std::size_t capacity, std::uint32_t* from) = 0;
    virtual void close(int socket) = 0;
    virtual DWORD now() = 0;                        // milliseconds (the system timer)
};

// The layer hop probes use: the one set, else raw POSIX sockets.
IcmpSocketLayer& icmpSockets();
void setIcmpSocketLayer(IcmpSocketLayer* layer); // null restores the system's

} // namespace win32
