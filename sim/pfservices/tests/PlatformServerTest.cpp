// The simulated services seen by a plain socket client: prompt, scripted replies, split segments, refusal.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "PlatformServer.h"

namespace {

int connectTo(std::uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads until the text ends with the wanted tail or a second passes.
std::string readUntil(int fd, const std::string& tail)
{
    std::string got;
    char buf[256];
    while (got.size() < tail.size() || got.compare(got.size() - tail.size(), tail.size(), tail) != 0) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0)
            break;
        const ssize_t n = recv(fd, buf, sizeof(buf), 0);
        if (n <= 0)
            break;
        got.append(buf, std::size_t(n));
    }
    return got;
}

} // namespace

TEST(PlatformServer, ScriptedAndBuiltInReplies)
{
    auto started = pfsim::PlatformServer::startOnFreePorts();
    ASSERT_NE(started, nullptr);
    pfsim::PlatformServer& server = *started;
    const int offset = server.portOffset();
    std::string error;
    ASSERT_TRUE(server.loadScript("# comment\n"
                                  "network request response=query_dhcp_status&result=0&dhcp_status=3 split=3 times=1\n"
                                  "catcher request ?\n",
                                  &error))
        << error;
    EXPECT_FALSE(server.loadScript("bogus x y\n", &error));
    EXPECT_NE(error.find("unknown service"), std::string::npos);

    const int net = connectTo(std::uint16_t(40104 + offset));
    ASSERT_GE(net, 0);
    EXPECT_EQ(readUntil(net, ">"), ">");
    send(net, "request=query_dhcp_status&if=0\r\n", 32, 0);
    EXPECT_EQ(readUntil(net, ">"), "response=query_dhcp_status&result=0&dhcp_status=3\r\n>");
    close(net);

    const int master = connectTo(std::uint16_t(40100 + offset));
    ASSERT_GE(master, 0);
    readUntil(master, ">");
    send(master, "vzmaster.foreground.getcount=2\r\n", 32, 0);
    EXPECT_EQ(readUntil(master, ">"), "vzmaster.foreground.getcount=2&count=1\r\n>");
    close(master);

    const int catcher = connectTo(std::uint16_t(40110 + offset));
    readUntil(catcher, ">");
    send(catcher, "request=isupdate\r\n", 18, 0);
    EXPECT_EQ(readUntil(catcher, ">"), "?\r\n>");
    close(catcher);

    server.setRefusing(pfsim::Service::Storage, true);
    usleep(150000);
    EXPECT_LT(connectTo(std::uint16_t(40114 + offset)), 0);
    server.stop();
    EXPECT_EQ(server.requests(pfsim::Service::Network).size(), 1u);
}
