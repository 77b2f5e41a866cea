// The Winsock stand-in: start-up state, event selection on connect, read, write and close, error codes.
#include <gtest/gtest.h>

#include <cstring>

#include "win32/Handle.h"
#include "win32/Socket.h"
#include "win32/Sync.h"

namespace {

// Drives the socket calls within one process and on one thread, using the loopback address. The
// first test needs to run while no WSAStartup is in force. The second follows one connection from
// connect to close: eventsAfterWait turns each signal of the event object into the FD_ bits
// recorded for the socket, so its checks must stay in the order in which the connection changes
// state.
SOCKADDR_IN loopback(std::uint16_t port)
{
    SOCKADDR_IN a{};
    a.sin_family = AF_INET_W;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    return a;
}

// Gives 0 when the wait times out, and errors is then left as it was. WSAEnumNetworkEvents clears
// the record it copies, so a bit is seen by one call only and the caller must keep it.
long eventsAfterWait(SOCKET s, WSAEVENT e, DWORD ms, int* errors = nullptr)
{
    if (WaitForSingleObject(e, ms) != WAIT_OBJECT_0)
        return 0;
    WSANETWORKEVENTS ev{};
    EXPECT_EQ(WSAEnumNetworkEvents(s, e, &ev), 0);
    if (errors != nullptr)
        std::memcpy(errors, ev.iErrorCode, sizeof(ev.iErrorCode));
    return ev.lNetworkEvents;
}

} // namespace

TEST(Win32Socket, NeedsStartupAndConvertsAddresses)
{
    EXPECT_EQ(socket(AF_INET_W, SOCK_STREAM_W, IPPROTO_TCP_W), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(inet_addr("10.0.0.1"), htonl(0x0A000001u));
    EXPECT_EQ(inet_addr("10.0.0"), INADDR_NONE_W);
    EXPECT_EQ(inet_addr("256.0.0.1"), INADDR_NONE_W);
    EXPECT_STREQ(inet_ntoa_w(in_addr_w{inet_addr("192.168.0.7")}), "192.168.0.7");
}

TEST(Win32Socket, EventsFollowTheConnection)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    const SOCKET server = socket(AF_INET_W, SOCK_STREAM_W, IPPROTO_TCP_W);
    // Port 0 lets the system pick a free port; getsockname then writes the chosen one into any,
    // and the client connects to it.
    SOCKADDR_IN any = loopback(0);
    ASSERT_EQ(bind(server, reinterpret_cast<SOCKADDR*>(&any), sizeof(any)), 0);
    ASSERT_EQ(listen(server, 4), 0);
    int len = sizeof(any);
    ASSERT_EQ(getsockname(server, reinterpret_cast<SOCKADDR*>(&any), &len), 0);
    const std::uint16_t port = ntohs(any.sin_port);

    const SOCKET client = socket(AF_INET_W, SOCK_STREAM_W, IPPROTO_TCP_W);
    WSAEVENT e = WSACreateEvent();
    // Selecting events also makes the socket non-blocking, which is why connect may answer
    // WSAEWOULDBLOCK below.
    ASSERT_EQ(WSAEventSelect(client, e, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE), 0);
    const SOCKADDR_IN to = loopback(port);
    const int c = connect(client, reinterpret_cast<const SOCKADDR*>(&to), sizeof(to));
    EXPECT_TRUE(c == 0 || WSAGetLastError() == WSAEWOULDBLOCK);
    int errors[FD_MAX_EVENTS] = {};
    long got = eventsAfterWait(client, e, 1000, errors);
    EXPECT_TRUE(got & FD_CONNECT);
    EXPECT_EQ(errors[FD_CONNECT_BIT], 0);
    // FD_CONNECT and FD_WRITE may come in one signal or in two. The first call has used up its
    // signal, so waiting again when FD_WRITE was already in got would time out.
    if (!(got & FD_WRITE))
        got = eventsAfterWait(client, e, 1000);
    EXPECT_TRUE(got & FD_WRITE); // once after the connect
    EXPECT_EQ(WaitForSingleObject(e, 20), WAIT_TIMEOUT); // and not again while nothing happens

    const SOCKET peer = accept(server, nullptr, nullptr);
    ASSERT_NE(peer, INVALID_SOCKET);
    ASSERT_EQ(send(peer, "hi", 2, 0), 2);
    EXPECT_EQ(eventsAfterWait(client, e, 1000) & FD_READ, FD_READ);
    char buf[8];
    EXPECT_EQ(recv(client, buf, sizeof(buf), 0), 2);
    closesocket(peer);
    EXPECT_EQ(eventsAfterWait(client, e, 1000) & FD_CLOSE, FD_CLOSE);
    EXPECT_EQ(WaitForSingleObject(e, 20), WAIT_TIMEOUT); // reported once
    // The 2 bytes were read before the close, so recv now gives 0, the end of the stream.
    EXPECT_EQ(recv(client, buf, sizeof(buf), 0), 0);

    // A port nobody listens on is refused, at once or through FD_CONNECT.
    const SOCKET lonely = socket(AF_INET_W, SOCK_STREAM_W, IPPROTO_TCP_W);
    WSAEVENT e2 = WSACreateEvent();
    WSAEventSelect(lonely, e2, FD_CONNECT);
    closesocket(server);
    const int r = connect(lonely, reinterpret_cast<const SOCKADDR*>(&to), sizeof(to));
    if (r != 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
        ASSERT_EQ(eventsAfterWait(lonely, e2, 1000, errors) & FD_CONNECT, FD_CONNECT);
        EXPECT_EQ(errors[FD_CONNECT_BIT], WSAECONNREFUSED);
    } else {
        EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    }
    WSACloseEvent(e);
    WSACloseEvent(e2);
    closesocket(client);
    closesocket(lonely);
    EXPECT_EQ(WSACleanup(), 0);
}
