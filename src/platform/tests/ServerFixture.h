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
        // A range of its own per process: parallel test programs never meet.
        offset = 1000 + int(getpid() % 700) * 30;
        setenv("MS_PCP_PORT_OFFSET", std::to_string(offset).c_str(), 1);
        server = std::make_unique<pfsim::PlatformServer>(offset);
        ASSERT_TRUE(server->start());
    }

    void TearDown() override
    {
        server->stop();
        server.reset();
        WSACleanup();
    }

    std::uint16_t port(pfsim::Service s) const { return std::uint16_t(pfsim::servicePort(s) + offset); }

    int offset = 0;
    std::unique_ptr<pfsim::PlatformServer> server;
};

} // namespace pftest
