// The system's raw ICMP sockets (POSIX) and the switch to a replacement layer.
#include "win32/IcmpSocket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "win32/Time.h"

namespace {

class PosixIcmp final : public win32::IcmpSocketLayer {
public:
    int open() override { return ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP); }
    bool setTtl(int s, int ttl) override { return ::setsockopt(s, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl) == 0; }
    int writable(int s) override { return wait(s, POLLOUT); }
    int readable(int s) override { return wait(s, POLLIN); }
    int sendTo(int s, const void* bytes, std::size_t length, std::uint32_t address) override
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = address;
        return int(::sendto(s, bytes, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
    }
    int recvFrom(int s, void* buffer, std::size_t capacity, std::uint32_t* from) override
    {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        const ssize_t n = ::recvfrom(s, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&peer), &size);
        if (from != nullptr)
            *from = peer.sin_addr.s_addr;
        return int(n);
    }
    void close(int s) override { ::close(s); }
    DWORD now() override { return timeGetTime(); }

private:
    static int wait(int s, short events)
    {
        pollfd p{s, events, 0};
        const int r = ::poll(&p, 1, 0);
        if (r < 0 || (p.revents & (POLLERR | POLLNVAL)) != 0)
            return -1;
        return r > 0 && (p.revents & events) != 0 ? 1 : 0;
    }
};

PosixIcmp s_posix;
std::atomic<win32::IcmpSocketLayer*> s_layer{nullptr};

} // namespace

namespace win32 {

IcmpSocketLayer& icmpSockets()
{
    IcmpSocketLayer* layer = s_layer.load();
    return layer != nullptr ? *layer : s_posix;
}

void setIcmpSocketLayer(IcmpSocketLayer* layer) { s_layer = layer; }

} // namespace win32
