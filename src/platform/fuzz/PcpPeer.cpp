// Fuzz aid: a local connection whose far end has sent the input and closed (POSIX, apart from the Winsock names).
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

int closedPeerWith(const std::uint8_t* data, std::size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        __builtin_trap();
    ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    if (size > 0 && ::write(pair[1], data, size) != ssize_t(size))
        __builtin_trap();
    ::close(pair[1]);
    return pair[0];
}

void releasePeer(int fd) { ::close(fd); }
