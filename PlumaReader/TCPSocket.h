// The card-server client's TCP socket: IPv4 stream, optional non-blocking connect, zero-wait readiness checks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pluma {

class cTCPSocket {
public:
    explicit cTCPSocket(bool nonBlocking);
    virtual ~cTCPSocket(); // does not close: the owner does

    int create();                                  // 0 ok, 1 failed
    int connect(const std::uint8_t address[16]);   // a sockaddr_in: 0 connected, 2 in progress, 3 failed
    long send(const void* bytes, std::size_t length);
    bool readable();
    bool writable();
    long receive(char* buffer, std::size_t size);  // 0 not readable, -1 closed or failed, else count (NUL added)
    void close();
    int handle() const { return fd; }

private:
    int fd = -1;
    bool nonBlocking;
};

} // namespace pluma
