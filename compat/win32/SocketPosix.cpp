// Winsock's socket calls and network events over BSD sockets and poll.
#include "Socket_c.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>

#include "win32/Handle.h"

namespace win32::ws {

namespace {

// Winsock numbers that differ from the BSD ones.
constexpr int kSolSocket = 0xFFFF;
constexpr int kSoLinger = 0x0080;
constexpr int kSoReuseAddr = 0x0004;
constexpr int kTcpNoDelay = 0x0001;
constexpr long kRead = 0x01, kWrite = 0x02, kAccept = 0x08, kConnect = 0x10, kClose = 0x20;
constexpr int kConnectBit = 4;

std::atomic<int> g_started{0};
thread_local int t_error = 0;

int mapErrno(int e)
{
    switch (e) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10035; // a non-blocking connect under way, as Winsock reports it
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case EHOSTUNREACH: return 10065;
    default: return 10022;
    }
}

int fail(int e)
{
    t_error = mapErrno(e);
    return -1;
}

struct SocketState {
    HANDLE event = nullptr;
    long mask = 0;
    bool connecting = false;
    bool writeArmed = false;
    bool closeReported = false;
    bool listening = false;
    bool connectDone = false; // the connect's outcome is known (and kept in connectError)
    int connectError = 0;
};

struct Sockets {
    std::mutex lock;
    std::map<int, SocketState> all;
    static Sockets& instance()
    {
        static Sockets s;
        return s;
    }
};

// The events a socket could report now, and the error of a finished connect.
long pendingEvents(int fd, SocketState& st, int* connectError)
{
    pollfd p = {fd, short(POLLIN | POLLOUT | POLLRDHUP), 0};
    if (poll(&p, 1, 0) < 0)
        return 0;
    long out = 0;
    if (st.connecting) {
        if (st.connectDone || (p.revents & (POLLOUT | POLLERR | POLLHUP))) {
            if (!st.connectDone) {
                // Reading SO_ERROR clears it: keep the answer until it is reported.
                int err = 0;
                socklen_t len = sizeof(err);
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                st.connectError = err == 0 ? 0 : mapErrno(err);
                st.connectDone = true;
            }
            *connectError = st.connectError;
            out |= kConnect;
        }
        return out;
    }
    if (st.listening) {
        if (p.revents & POLLIN)
            out |= kAccept;
        return out;
    }
    bool data = false;
    if (p.revents & POLLIN) {
        char c;
        data = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
    if (data)
        out |= kRead;
    if (!data && !st.closeReported && (p.revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)))
        out |= kClose;
    if (st.writeArmed && (p.revents & POLLOUT))
        out |= kWrite;
    return out;
}

class SocketEvent final : public win32::HandleObject {
public:
    bool waitsBySelf() const override { return true; }

    DWORD waitBySelf(DWORD milliseconds) override
    {
        using clock = std::chrono::steady_clock;
        const auto deadline = clock::now() + std::chrono::milliseconds(milliseconds == INFINITE ? 0 : milliseconds);
        for (;;) {
            int fd = -1;
            short wanted = POLLRDHUP;
            {
                Sockets& s = Sockets::instance();
                std::lock_guard<std::mutex> guard(s.lock);
                for (auto& [sock, st] : s.all) {
                    if (st.event != this)
                        continue;
                    fd = sock;
                    int err = 0;
                    if (pendingEvents(sock, st, &err) & st.mask)
                        return WAIT_OBJECT_0;
                    if (st.mask & (kRead | kClose | kAccept))
                        wanted |= POLLIN;
                    if (st.connecting || (st.writeArmed && (st.mask & kWrite)))
                        wanted |= POLLOUT;
                    break;
                }
            }
            int timeout = -1;
            if (milliseconds != INFINITE) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
                if (left <= 0)
                    return WAIT_TIMEOUT;
                timeout = int(left);
            }
            // Wake at least every 50 ms: the selection may change meanwhile.
            if (timeout < 0 || timeout > 50)
                timeout = 50;
            if (fd < 0) {
                poll(nullptr, 0, timeout);
                continue;
            }
            pollfd p = {fd, wanted, 0};
            poll(&p, 1, timeout);
        }
    }
};

SocketState* find(Sockets& s, long long fd)
{
    auto it = s.all.find(int(fd));
    return it == s.all.end() ? nullptr : &it->second;
}

} // namespace

bool started() { return g_started.load() > 0; }
void setStarted(int delta) { g_started.fetch_add(delta); }
int lastError() { return t_error; }
void setLastError(int error) { t_error = error; }

long long openSocket(int family, int type, int protocol)
{
    const int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd < 0)
        return fail(errno);
    Sockets& s = Sockets::instance();
    std::lock_guard<std::mutex> guard(s.lock);
    s.all[fd] = SocketState{};
    return fd;
}

int closeSocket(long long fd)
{
    {
        Sockets& s = Sockets::instance();
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.all.erase(int(fd)) == 0)
            return fail(ENOTSOCK);
    }
    return ::close(int(fd)) == 0 ? 0 : fail(errno);
}

int connectSocket(long long fd, const void* address, int length)
{
    if (::connect(int(fd), static_cast<const sockaddr*>(address), socklen_t(length)) == 0) {
        Sockets& s = Sockets::instance();
        std::lock_guard<std::mutex> guard(s.lock);
        if (SocketState* st = find(s, fd))
            st->writeArmed = true;
        return 0;
    }
    const int e = errno;
    if (e == EINPROGRESS) {
        Sockets& s = Sockets::instance();
        std::lock_guard<std::mutex> guard(s.lock);
        if (SocketState* st = find(s, fd))
            st->connecting = true;
    }
    return fail(e);
}

int bindSocket(long long fd, const void* address, int length)
{
    return ::bind(int(fd), static_cast<const sockaddr*>(address), socklen_t(length)) == 0 ? 0 : fail(errno);
}

int listenSocket(long long fd, int backlog)
{
    if (::listen(int(fd), backlog) != 0)
        return fail(errno);
    Sockets& s = Sockets::instance();
    std::lock_guard<std::mutex> guard(s.lock);
    if (SocketState* st = find(s, fd))
        st->listening = true;
    return 0;
}

long long acceptSocket(long long fd, void* address, int* length)
{
    socklen_t len = length != nullptr ? socklen_t(*length) : 0;
    const int c = ::accept4(int(fd), static_cast<sockaddr*>(address), length != nullptr ? &len : nullptr, SOCK_CLOEXEC);
    if (c < 0)
        return fail(errno);
    if (length != nullptr)
        *length = int(len);
    Sockets& s = Sockets::instance();
    std::lock_guard<std::mutex> guard(s.lock);
    s.all[c] = SocketState{};
    s.all[c].writeArmed = true;
    return c;
}

int sendSocket(long long fd, const char* buffer, int length, int flags)
{
    const ssize_t n = ::send(int(fd), buffer, std::size_t(length), flags | MSG_NOSIGNAL);
    if (n >= 0)
        return int(n);
    const int e = errno;
    if (e == EAGAIN || e == EWOULDBLOCK) {
        Sockets& s = Sockets::instance();
        std::lock_guard<std::mutex> guard(s.lock);
        if (SocketState* st = find(s, fd))
            st->writeArmed = true; // FD_WRITE is reported again once there is room
    }
    return fail(e);
}

int recvSocket(long long fd, char* buffer, int length, int flags)
{
    const ssize_t n = ::recv(int(fd), buffer, std::size_t(length), flags);
    return n >= 0 ? int(n) : fail(errno);
}

int shutdownSocket(long long fd, int how) { return ::shutdown(int(fd), how) == 0 ? 0 : fail(errno); }

int setOption(long long fd, int level, int name, const char* value, int length)
{
    if (level == kSolSocket && name == kSoLinger && length >= 4) {
        std::uint16_t onoff;
        std::uint16_t secs;
        std::memcpy(&onoff, value, 2);
        std::memcpy(&secs, value + 2, 2);
        const linger l = {onoff != 0, secs};
        return ::setsockopt(int(fd), SOL_SOCKET, SO_LINGER, &l, sizeof(l)) == 0 ? 0 : fail(errno);
    }
    if (level == kSolSocket && name == kSoReuseAddr) {
        int on = 0;
        std::memcpy(&on, value, std::min<int>(length, 4));
        return ::setsockopt(int(fd), SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) == 0 ? 0 : fail(errno);
    }
    if (level == IPPROTO_TCP && name == kTcpNoDelay) {
        int on = 0;
        std::memcpy(&on, value, std::min<int>(length, 4));
        return ::setsockopt(int(fd), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) == 0 ? 0 : fail(errno);
    }
    return fail(EINVAL);
}

int socketName(long long fd, void* address, int* length)
{
    socklen_t len = socklen_t(*length);
    if (::getsockname(int(fd), static_cast<sockaddr*>(address), &len) != 0)
        return fail(errno);
    *length = int(len);
    return 0;
}

int setNonBlocking(long long fd, bool on)
{
    const int flags = fcntl(int(fd), F_GETFL);
    if (flags < 0)
        return fail(errno);
    return fcntl(int(fd), F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0 ? 0 : fail(errno);
}

HANDLE createEvent() { return win32::toHandle(new SocketEvent); }

bool closeEvent(HANDLE event)
{
    if (dynamic_cast<SocketEvent*>(win32::fromHandle(event)) == nullptr)
        return false;
    Sockets& s = Sockets::instance();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        for (auto& [fd, st] : s.all)
            if (st.event == event) {
                st.event = nullptr;
                st.mask = 0;
            }
    }
    return CloseHandle(event) != FALSE;
}

int selectEvents(long long fd, HANDLE event, long mask)
{
    Sockets& s = Sockets::instance();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        SocketState* st = find(s, fd);
        if (st == nullptr)
            return fail(ENOTSOCK);
        st->event = mask != 0 ? event : nullptr;
        st->mask = mask;
    }
    return mask != 0 ? setNonBlocking(fd, true) : 0; // selecting events makes a socket non-blocking
}

int enumEvents(long long fd, HANDLE, long* events, int* errors)
{
    Sockets& s = Sockets::instance();
    std::lock_guard<std::mutex> guard(s.lock);
    SocketState* st = find(s, fd);
    if (st == nullptr)
        return fail(ENOTSOCK);
    int connectError = 0;
    const long pending = pendingEvents(int(fd), *st, &connectError) & st->mask;
    *events = pending;
    for (int i = 0; i < 10; ++i)
        errors[i] = 0;
    if (pending & kConnect) {
        st->connecting = false;
        st->connectDone = false;
        errors[kConnectBit] = connectError;
        if (connectError == 0)
            st->writeArmed = true;
    }
    if (pending & kWrite)
        st->writeArmed = false;
    if (pending & kClose)
        st->closeReported = true;
    return 0;
}

} // namespace win32::ws
