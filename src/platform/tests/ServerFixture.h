// Test fixture: the simulated platform services on a port offset of this process's own, Winsock started.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "PlatformServer.h"
#include "win32/Socket.h"

namespace pftest {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 0), &data);
        startServer(server, offset);
        ASSERT_NE(server, nullptr);
    }

public:
    // Starts the simulated services on ports no other test program holds.
    static void startServer(std::unique_ptr<pfsim::PlatformServer>& server, int& offset)
    {
        server = pfsim::PlatformServer::startOnFreePorts();
        if (server == nullptr)
            return;
        offset = server->portOffset();
        setenv("MS_PCP_PORT_OFFSET", std::to_string(offset).c_str(), 1);
    }

protected:

    void TearDown() override
    {
        if (server != nullptr)
            server->stop();
        server.reset();
        WSACleanup();
    }

    std::uint16_t port(pfsim::Service s) const { return std::uint16_t(pfsim::servicePort(s) + offset); }

    int offset = 0;
    std::unique_ptr<pfsim::PlatformServer> server;
};

} // namespace pftest
