// cTCPSocket over POSIX sockets.
#include "TCPSocket.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PlumaDebugLog.h"

namespace pluma {

cTCPSocket::cTCPSocket(bool nb) : nonBlocking(nb) {}

cTCPSocket::~cTCPSocket() = default;

int cTCPSocket::create()
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 1;
    if (nonBlocking) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    return 0;
}

int cTCPSocket::connect(const std::uint8_t address[16])
{
    sockaddr_in a{};
    std::memcpy(&a, address, sizeof a < 16 ? sizeof a : 16);
    a.sin_family = AF_INET;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0)
        return 0;
    if (nonBlocking) {
        if (errno == EINPROGRESS || errno == EALREADY || errno == EINVAL || errno == EAGAIN) {
            plumaLog("WSA LastErr:%d\n", errno);
            return 2;
        }
        if (errno == EISCONN)
            return 0;
    }
    return 3;
}

long cTCPSocket::send(const void* bytes, std::size_t length)
{
    return long(::send(fd, bytes, length, MSG_NOSIGNAL));
}

namespace {

bool ready(int fd, bool forWrite)
{
    if (fd < 0 || fd >= FD_SETSIZE)
        return false;
    fd_set set, except;
    FD_ZERO(&set);
    FD_ZERO(&except);
    FD_SET(fd, &set);
    FD_SET(fd, &except);
    timeval zero{0, 0};
    const int r = ::select(fd + 1, forWrite ? nullptr : &set, forWrite ? &set : nullptr, &except, &zero);
    return r > 0;
}

} // namespace

bool cTCPSocket::readable() { return ready(fd, false); }
bool cTCPSocket::writable() { return ready(fd, true); }

long cTCPSocket::receive(char* buffer, std::size_t size)
{
    if (size == 0 || !readable())
        return 0;
    const ssize_t n = ::recv(fd, buffer, size - 1, 0);
    if (n <= 0)
        return -1;
    buffer[n] = 0;
    return long(n);
}

void cTCPSocket::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace pluma
