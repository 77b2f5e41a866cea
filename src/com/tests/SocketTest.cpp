// The non-blocking client layer against small loopback peers.
#include "com/Socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// Listens on an ephemeral loopback port; what it does with a connection is up to the test.
struct Peer {
    Peer()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(kLoopback);
        ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        socklen_t size = sizeof at;
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
        port = ntohs(at.sin_port);
    }
    ~Peer()
    {
        if (thread.joinable())
            thread.join();
        ::close(listener);
    }
    int listener;
    uint16_t port;
    std::thread thread;
};

struct Events : mb::socket::ClientCallBack {
    void setInterface(const mb::RefPtr<mb::socket::Interface>& i) override { interface = i; }
    void error(uint32_t no) override { log += "error" + std::to_string(no) + ";"; }
    void onOpen() override { log += "open;"; }
    void onConnect() override { log += "connect;"; }
    void onClose() override
    {
        log += "close;";
        closed = true;
    }
    bool send() override
    {
        log += "send;";
        interface->recv(buffer, 4);
        return true;
    }
    bool recv(uint32_t size, uint32_t& more) override
    {
        log += "recv" + std::to_string(size) + ";";
        more = askMore;
        askMore = 0;
        if (more == 0)
            end = true;
        return true;
    }
    bool isEnd() override { return end; }

    mb::RefPtr<mb::socket::Interface> interface;
    std::string log;
    uint8_t buffer[256] = {};
    uint32_t askMore = 0;
    bool end = false;
    bool closed = false;
};

// Runs the manager until it reports the connection ended; returns the milliseconds taken.
long runManager(mb::socket::ClientManager& manager, Events& events, const char* request)
{
    events.interface->begin();
    const auto t0 = std::chrono::steady_clock::now();
    bool sent = false;
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(5)) {
        if (!sent)
            sent = events.interface->send(request, static_cast<uint32_t>(std::strlen(request)));
        if (manager.update())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The interface holds the manager that holds these callbacks: let go, or the three leak.
    events.interface = nullptr;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

mb::socket::Setting setting(uint16_t port, Events* events)
{
    mb::socket::Setting s;
    s.address = kLoopback;
    s.port = port;
    s.sendTimeout = 300;
    s.recvTimeout = 300;
    s.callback = events;
    return s;
}

}  // namespace

TEST(SocketTest, RefusedConnectFailsWithoutWaiting)
{
    Peer peer;  // bound but not listening: connects are refused
    mb::RefPtr<Events> events(new Events);
    mb::RefPtr<mb::socket::ClientManager> manager(new mb::socket::ClientManager(setting(peer.port, events.get())));
    manager->start();
    const long ms = runManager(*manager, *events, "ping");
    EXPECT_LT(ms, 500);
    EXPECT_EQ(events->log, "open;error2;close;");
}

TEST(SocketTest, SilentPeerTimesOutTheReceive)
{
    Peer peer;
    ::listen(peer.listener, 4);
    mb::RefPtr<Events> events(new Events);
    mb::RefPtr<mb::socket::ClientManager> manager(new mb::socket::ClientManager(setting(peer.port, events.get())));
    manager->start();
    const long ms = runManager(*manager, *events, "ping");
    EXPECT_GE(ms, 290);
    EXPECT_EQ(events->log, "open;connect;send;error4;close;");
}

TEST(SocketTest, FurtherBytesLandBehindTheFirst)
{
    Peer peer;
    ::listen(peer.listener, 4);
    std::string received;
    peer.thread = std::thread([&] {
        const int c = ::accept(peer.listener, nullptr, nullptr);
        char in[4];
        ::recv(c, in, 4, MSG_WAITALL);
        received.assign(in, 4);
        std::string answer = "HEAD";
        for (int i = 0; i < 100; ++i)
            answer += static_cast<char>('a' + i % 26);
        // In two pieces, with a pause between them.
        ::send(c, answer.data(), 30, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::send(c, answer.data() + 30, answer.size() - 30, 0);
        char rest;
        ::recv(c, &rest, 1, 0);  // until the client closes
        ::close(c);
    });
    mb::RefPtr<Events> events(new Events);
    events->askMore = 100;
    mb::RefPtr<mb::socket::ClientManager> manager(new mb::socket::ClientManager(setting(peer.port, events.get())));
    manager->start();
    runManager(*manager, *events, "ping");
    peer.thread.join();
    EXPECT_EQ(received, "ping");
    EXPECT_EQ(events->log, "open;connect;send;recv4;recv100;close;");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(events->buffer), 6), "HEADab");
    EXPECT_EQ(events->buffer[103], static_cast<uint8_t>('a' + 99 % 26));
    // The manager is idle now and a new begin starts again.
    EXPECT_TRUE(manager->update());
    EXPECT_TRUE(manager->close());
}
