// The simulated touch controller's reader thread, command replies and report encoding.
#include "touchpanel/TouchPanelSim.h"

#include <chrono>

namespace sim {

namespace {
constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t CR = 0x0D;
} // namespace

std::vector<std::uint8_t> touchReport(bool touched, int x, int y)
{
    return {std::uint8_t(0x80 | (touched ? 0x40 : 0)), std::uint8_t(x & 0x7F), std::uint8_t((x >> 7) & 0x7F),
            std::uint8_t(y & 0x7F), std::uint8_t((y >> 7) & 0x7F)};
}

TouchPanelSim::TouchPanelSim(std::string linkPath) : line(std::move(linkPath))
{
    worker = std::thread([this] { run(); });
}

TouchPanelSim::~TouchPanelSim()
{
    stop = true;
    worker.join();
}

void TouchPanelSim::setName(const std::string& text) { std::lock_guard<std::mutex> g(lock); name = text; }
void TouchPanelSim::setIdentity(const std::string& text) { std::lock_guard<std::mutex> g(lock); identity = text; }
void TouchPanelSim::setCondition(char digit) { std::lock_guard<std::mutex> g(lock); condition = digit; }
void TouchPanelSim::setMute(bool on) { std::lock_guard<std::mutex> g(lock); mute = on; }
void TouchPanelSim::setNak(bool on) { std::lock_guard<std::mutex> g(lock); nak = on; }
void TouchPanelSim::setSplitReplies(bool on) { std::lock_guard<std::mutex> g(lock); split = on; }

void TouchPanelSim::touch(int x, int y) { sendRaw(touchReport(true, x, y)); }
void TouchPanelSim::release(int x, int y) { sendRaw(touchReport(false, x, y)); }
// Reports are no answer to the game: waitQuiet does not wait for them (the game may have read them
// already, and the line cannot tell that from bytes still on their way).
void TouchPanelSim::sendRaw(const std::vector<std::uint8_t>& bytes) { line.write(bytes.data(), bytes.size()); }

bool TouchPanelSim::waitQuiet(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A command just written reaches this side a moment later.
    line.waitReadable(2);
    for (;;) {
        {
            std::lock_guard<std::mutex> g(work);
            if (line.pendingInput() == 0) {
                // Replies pass the line's buffer a moment after they were written.
                if (written == writtenSeen || line.pendingOutput() > 0) {
                    writtenSeen = written;
                    return true;
                }
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::vector<std::string> TouchPanelSim::commands() const
{
    std::lock_guard<std::mutex> g(lock);
    return seen;
}

void TouchPanelSim::clearCommands()
{
    std::lock_guard<std::mutex> g(lock);
    seen.clear();
}

void TouchPanelSim::run()
{
    std::uint8_t buffer[256];
    while (!stop) {
        if (!line.waitReadable(20))
            continue;
        std::lock_guard<std::mutex> g(work);
        const long n = line.read(buffer, sizeof buffer, 0);
        if (n <= 0)
            continue;
        for (long i = 0; i < n; ++i) {
            const std::uint8_t b = buffer[i];
            if (b == SOH) {
                pending.assign(1, b);
            } else if (!pending.empty()) {
                if (b == CR) {
                    handle(std::string(pending.begin() + 1, pending.end()));
                    pending.clear();
                } else if (pending.size() < 64) {
                    pending.push_back(b);
                } else {
                    pending.clear();
                }
            }
        }
    }
}

void TouchPanelSim::handle(const std::string& letters)
{
    std::string body;
    {
        std::lock_guard<std::mutex> g(lock);
        seen.push_back(letters);
        if (mute)
            return;
        if (letters == "NM")
            body = name;
        else if (letters == "OI")
            body = identity;
        else if (letters == "DX")
            body = std::string(1, condition);
        else
            body.assign(1, nak ? '1' : '0'); // one character: avoids a g++ 12 false -Wrestrict
    }
    reply(body);
}

void TouchPanelSim::reply(const std::string& body)
{
    std::vector<std::uint8_t> bytes;
    bytes.push_back(SOH);
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(CR);
    bool halves;
    {
        std::lock_guard<std::mutex> g(lock);
        halves = split;
    }
    written += bytes.size();
    if (!halves) {
        line.write(bytes.data(), bytes.size());
        return;
    }
    const std::size_t first = bytes.size() / 2;
    line.write(bytes.data(), first);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    line.write(bytes.data() + first, bytes.size() - first);
}

} // namespace sim
