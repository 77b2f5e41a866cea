// The console board's state stays small over a long run: counted requests, no kept history.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "panelboard/PanelBoardSim.h"
#include "syncframe/SyncFrame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kVersionRequest = {0xE0, 0x02, 0x01, 0x01, 0xF0, 0xF4};

std::string linkName()
{
    static int serial = 0;
    char name[96];
    std::snprintf(name, sizeof name, "/tmp/panelboard-test-%d-%d.tty", int(::getpid()), ++serial);
    return name;
}

// Sends the version request `times` times, each once the previous reply is in, and returns the
// count of whole replies. Each wait is bounded by a deadline that only a fault reaches.
int exchange(const std::string& device, int times)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    if (fd < 0)
        return 0;
    sim::SyncFrameDecoder replies(3, 5); // E0 02 01 length body sum
    int whole = 0;
    for (int i = 0; i < times; ++i) {
        EXPECT_EQ(::write(fd, kVersionRequest.data(), kVersionRequest.size()), ssize_t(kVersionRequest.size()));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (whole <= i && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            std::uint8_t buf[256];
            const ssize_t n = ::poll(&p, 1, 100) > 0 ? ::read(fd, buf, sizeof buf) : 0;
            for (ssize_t k = 0; k < n; ++k)
                whole += replies.feed(buf[k]) == sim::SyncFrameDecoder::Step::Complete ? 1 : 0;
        }
    }
    ::close(fd);
    return whole;
}

TEST(PanelBoardSim, HistoryOffCountsAndAnswersButKeepsNoFrames)
{
    for (const bool history : {true, false}) {
        sim::PanelBoardSim board(linkName());
        board.keepHistory(history);
        EXPECT_EQ(exchange(board.devicePath(), 3), 3);
        const sim::PanelBoardSim::Seen seen = board.seen();
        EXPECT_EQ(seen.requests, 3u);
        EXPECT_EQ(seen.frames.size(), history ? 3u : 0u);
        EXPECT_EQ(seen.codes.size(), history ? 3u : 0u);
    }
}

} // namespace
