// Fuzz target: the I/O board's and the control-panel board's replies to a request, crossing a real pty
// into the boards' links and report parsers.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "cabinet/ComCPBoard.h"
#include "cabinet/ComIOBoard.h"
#include "win32/Serial.h"

namespace {

constexpr int kPort = 61; // the control-panel board tries from here, the I/O board takes it alone

std::uint32_t fixedClock() { return 500000; }

// The other end of the boards' line. Made once: the boards open its slave per input.
class Line {
public:
    Line()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            std::abort();
        const char* name = ::ptsname(master_);
        if (name == nullptr)
            std::abort();
        slavePath_ = name;
        // Held open so the line stays up between inputs, and to see what is queued.
        slave_ = ::open(name, O_RDWR | O_NOCTTY);
        if (slave_ < 0)
            std::abort();
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        win32SetComDevicePath(kPort, slavePath_.c_str());
    }
    // What the board sent is of no interest: drop it.
    void dropSent()
    {
        unsigned char scratch[4096];
        while (::read(master_, scratch, sizeof scratch) > 0) {
        }
    }
    // Writes the reply and waits (bounded, for a loaded machine) until the board's side holds it.
    void deliver(const std::uint8_t* data, std::size_t size)
    {
        std::size_t written = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (written < size && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = ::write(master_, data + written, size - written);
            if (n > 0)
                written += std::size_t(n);
            else
                std::this_thread::yield();
        }
        int queued = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::ioctl(slave_, FIONREAD, &queued) == 0 && std::size_t(queued) >= written)
                return;
            std::this_thread::yield();
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

Line& line()
{
    static Line l;
    return l;
}

void fuzzIOBoard(std::uint8_t commands, const std::uint8_t* reply, std::size_t size)
{
    app::ComIOBoard board(kPort, fixedClock);
    board.drain();
    if (commands & 1)
        board.addBoardInfo();
    if (commands & 2)
        board.addSwitches();
    if (commands & 4)
        board.addOutputs();
    if (commands & 8)
        board.addReadCounter(commands >> 7);
    if (commands & 16)
        board.addClearCounter(1);
    if (commands & 32)
        board.addHopperPoll(0);
    if (commands & 64)
        board.addPulseReport(0);
    if (commands & 128)
        board.addHopperStart(0, 12);
    board.trySend();
    line().dropSent();
    line().deliver(reply, size);
    board.receive();
    board.receive();
    for (unsigned i = 0; i < 24; ++i)
        (void)board.isInputOn(i);
    (void)board.allReportsOne();
}

void fuzzCPBoard(std::uint8_t commands, const std::uint8_t* reply, std::size_t size)
{
    app::ComCPBoard board(kPort, fixedClock, nullptr);
    if (commands & 1)
        board.addVersion();
    if (commands & 2)
        board.addBoardData();
    if (commands & 4)
        board.addLamps();
    if (commands & 8)
        board.addSetting();
    if (commands & 16) {
        const std::uint8_t text[64] = {'C', 'R', 'E', 'D', 'I', 'T'};
        board.addText(commands >> 6, text, 6);
    }
    if (commands & 32)
        board.addDisplayControl(0x14);
    board.trySend();
    line().dropSent();
    line().deliver(reply, size);
    board.receive();
    board.receive();
    (void)board.allReportsOne();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte picks the board, the second the commands of the request; the rest is the reply.
    if (size < 2 || size - 2 > app::BoardLink::kBufferSize - 1)
        return 0;
    line();
    if (data[0] & 1)
        fuzzCPBoard(data[1], data + 2, size - 2);
    else
        fuzzIOBoard(data[1], data + 2, size - 2);
    return 0;
}
