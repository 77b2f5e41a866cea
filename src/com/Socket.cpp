// System sockets over POSIX: creation, non-blocking connect and zero-time-out I/O.
#include "com/Socket.h"

#include "SocketClient_c.h"

#include "com/Debug.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mb::socket {

// Runs client connections from a polled loop over POSIX sockets, with zero-time-out polls.
// Interface::begin marks an exchange as begun; ClientManager::update sees that mark, creates the
// socket, drives the Client until it reports the end and then closes up. Both classes share one
// Client, whose begun flag is the signal between them. Socket keeps no descriptor: callers pass
// the handle, and its Mode only tracks the connect, so create must come before connect.
class Socket::Impl : public RefBase {
public:
    uint32_t kind = KindTcp;
    uint32_t address = 0;
    uint16_t port = 0;
    Mode mode;
};

namespace {

bool setBlocking(int handle, bool blocking)
{
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0)
        return false;
    return fcntl(handle, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// A zero-time-out readiness check.
bool ready(int handle, short events)
{
    pollfd p{handle, events, 0};
    // poll also returns above 0 for an error or hang-up alone; that does not count as ready here.
    return ::poll(&p, 1, 0) > 0 && (p.revents & events) != 0;
}

}  // namespace

Socket::Socket(uint32_t kind, uint32_t address, uint16_t port) : m_impl(new Impl)
{
    m_impl->kind = kind;
    m_impl->address = address;
    m_impl->port = port;
}

Socket::~Socket() = default;
// A copy shares the Impl, so both see the same connect progress.
Socket::Socket(const Socket& other) = default;
Socket& Socket::operator=(const Socket& other) = default;

uint32_t Socket::getAddress() const
{
    return m_impl->address;
}

uint16_t Socket::getPort() const
{
    return m_impl->port;
}

bool Socket::create(int& handle)
{
    // A new descriptor must begin its connect at state 0, not in the progress of the last one.
    m_impl->mode.reset();
    switch (m_impl->kind) {
    case KindTcp: handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); break;
    case KindUdp: handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); break;
    case KindIcmp: handle = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP); break;
    default: handle = -1; break;
    }
    if (handle < 0) {
        debugPrint("socket() failed\n");
        return false;
    }
    return true;
}

// Gives 0 when connected, 1 on failure and 2 while pending. State 0 starts the connect and state 1
// polls for its outcome, so the caller repeats the call with the same handle while it gets 2.
int Socket::connect(int handle)
{
    Mode& mode = m_impl->mode;
    switch (mode.getState()) {
    case 0: {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(m_impl->address);
        to.sin_port = htons(m_impl->port);
        setBlocking(handle, false);
        const int rc = ::connect(handle, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        // Saved at once, because the fcntl calls in setBlocking can overwrite errno.
        const int err = rc == 0 ? 0 : errno;
        setBlocking(handle, true);
        if (rc == 0)
            return 2;  // the next call sees the socket connected and completes
        // EISCONN is the answer when an earlier call connected at once and stayed in state 0;
        // state 1 then confirms it.
        if (err != EINPROGRESS && err != EALREADY && err != EISCONN && err != EINTR)
            return 1;
        mode.setState(1);
        mode.setTimeout(ConnectTimeout);
        return 2;
    }
    case 1: {
        pollfd p{handle, POLLOUT, 0};
        const int n = ::poll(&p, 1, 0);
        if (n > 0) {
            int pending = 0;
            socklen_t size = sizeof pending;
            // A failed connect also makes the socket writable, so only a pending error of 0 proves
            // success.
            const bool ok = (p.revents & POLLOUT) && getsockopt(handle, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 &&
                            pending == 0;
            return ok ? 0 : 1;
        }
        return n == 0 && mode.remaining() > 0 ? 2 : 1;
    }
    default:
        return 2;
    }
}

// The result can be less than length, and 0 stands for not ready and failed alike.
uint32_t Socket::send(int handle, const void* buffer, uint32_t length)
{
    if (!ready(handle, POLLOUT))
        return 0;
    // Never block the loop and never raise SIGPIPE on a peer that has gone.
    const ssize_t n = ::send(handle, buffer, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

uint32_t Socket::recv(int handle, void* buffer, uint32_t length)
{
    if (!ready(handle, POLLIN))
        return 0;
    const ssize_t n = ::recv(handle, buffer, length, MSG_DONTWAIT);
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

bool Socket::shutdown(int handle)
{
    return ::shutdown(handle, SHUT_RDWR) == 0;
}

bool Socket::close(int handle)
{
    return ::close(handle) == 0;
}

// --- Interface --------------------------------------------------------------

Interface::Interface(Client* client) : m_client(client) {}

Interface::~Interface() = default;

bool Interface::begin()
{
    // One exchange at a time, and only on an opened client; a refused begin leaves the running
    // exchange untouched.
    if (!m_client->opened || m_client->begun)
        return false;
    m_client->begun = true;
    m_client->clearRequests();
    return true;
}

bool Interface::send(const void* buffer, uint32_t length)
{
    return m_client->begun && m_client->placeSend(buffer, length);
}

bool Interface::recv(void* buffer, uint32_t length)
{
    return m_client->begun && m_client->placeRecv(buffer, length);
}

// --- ClientManager ----------------------------------------------------------

class ClientManager::Impl : public RefBase {
public:
    // Members are built in declaration order: client needs the socket and interface needs the
    // client, so that order must hold below.
    Impl(const Setting& s)
        : setting(s), socket(s.kind, s.address, s.port), client(new Client(socket, s)),
          interface(new Interface(client.get()))
    {
    }

    Mode mode;
    Setting setting;
    Socket socket;
    int handle = -1;
    RefPtr<Client> client;
    RefPtr<Interface> interface;
};

ClientManager::ClientManager(const Setting& setting) : m_impl(new Impl(setting)) {}

ClientManager::~ClientManager()
{
    // A connection still open when the manager goes is closed with it.
    Client& client = *m_impl->client;
    if (client.handle >= 0) {
        m_impl->socket.close(client.handle);
        client.handle = -1;
    }
}

bool ClientManager::start()
{
    m_impl->client->rearm();
    if (m_impl->setting.callback)
        m_impl->setting.callback->setInterface(m_impl->interface);
    return true;
}

bool ClientManager::close()
{
    return m_impl->client->closeBookkeeping();
}

// Meant to be called on each loop pass, and a pass changes the state at most once. After begin,
// the first pass goes from state 0 to 1, the second creates the socket and the third is the first
// to run the client. True means finished, with no new exchange begun.
bool ClientManager::update()
{
    Impl& m = *m_impl;
    Mode& mode = m.mode;
    Client& client = *m.client;
    switch (mode.getState()) {
    case 0:
        if (client.begun)
            mode.setState(1);
        break;
    case 1:
        if (mode.getSubState() == 0) {
            int handle = -1;
            if (m.socket.create(handle)) {
                m.handle = handle;
                client.handle = handle;
                if (m.setting.callback)
                    m.setting.callback->onOpen();
                mode.setState(2);
            } else {
                std::printf("socket() error\n");
                std::fflush(stdout);
                if (m.setting.callback)
                    m.setting.callback->error(ErrorSocket);
                // The retry waits through later passes instead of blocking the loop; sub-state 1
                // marks the wait.
                mode.setTimeout(SocketRetryWait);
                mode.setSubState(1);
            }
        } else if (mode.remaining() == 0) {
            mode.setSubState(0);
        }
        break;
    case 2:
        if (client.update()) {
            client.closeBookkeeping();
            client.rearm();
            m.handle = -1;
            mode.setState(3);
        }
        break;
    case 3:
        // A begin after the end restarts the cycle, and the result is false again until that
        // exchange is over.
        if (client.begun) {
            mode.setState(0);
            break;
        }
        return true;
    default:
        break;
    }
    return false;
}

}  // namespace mb::socket
