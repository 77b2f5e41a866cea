// Test fixtures for the board managers: a hand-driven clock, recorded errors and in-memory records.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "cabinet/BoardServices.h"
#include "cabinet/IOBoardBackup.h"

namespace rig {

// The boards' millisecond clock, advanced by the test only.
inline std::uint32_t& now()
{
    static std::uint32_t value = 100000;
    return value;
}
inline std::uint32_t fakeClock() { return now(); }

struct RecordedErrors : app::BoardErrorSink {
    std::vector<std::uint32_t> raised;
    void raiseError(std::uint32_t index) override { raised.push_back(index); }
    bool has(std::uint32_t index) const
    {
        for (std::uint32_t r : raised) {
            if (r == index)
                return true;
        }
        return false;
    }
    std::set<std::uint32_t> rows() const { return {raised.begin(), raised.end()}; }
    void clear() { raised.clear(); }
};

// The common record of block 0, the setting and version record of block 1 and the
// system meter record of block 2.
struct MemoryRecords {
    std::uint8_t common[256] = {};
    std::uint8_t setting[256] = {};
    std::uint8_t sysMeter[2048] = {};
    app::RecordIOBoardBackup view{common, setting, sysMeter};
    std::uint32_t testPaidOut() const // the hopper test total, u32 at 1544
    {
        return sysMeter[1544] | sysMeter[1545] << 8 | sysMeter[1546] << 16 | std::uint32_t(sysMeter[1547]) << 24;
    }
};

// Real time a reply may take before the test clock runs on towards a time-out: the simulated
// board answers on its own thread, which a loaded machine can hold for a long while, and the
// board clock must not count that as the board's lateness. Once the board has read the
// request, its reply may take kPatience (a reply the test drops costs this); a board that has
// not read it yet (starved, or its cable pulled) is given kBoardPatience.
constexpr std::chrono::milliseconds kPatience{4000};
constexpr std::chrono::milliseconds kBoardPatience{10000};
// Real time a wait for a condition may take, however loaded the machine.
constexpr std::chrono::seconds kUntilBound{120};

// The board clock of a rig: 2 ms (or step ms) a frame update, held while a reply is awaited
// (see kPatience); counts the updates in which it moved. requestsBefore and requestsNow are
// the requests the board had read before the update and has read now.
class RigClock {
public:
    void afterUpdate(bool awaitingReply, std::uint32_t stepMs, unsigned requestsBefore, unsigned requestsNow)
    {
        using Clock = std::chrono::steady_clock;
        const auto t = Clock::now();
        if (!awaitingReply) {
            waitingSince_ = readSince_ = {};
        } else {
            if (waitingSince_ == Clock::time_point{}) {
                waitingSince_ = t;
                requestsAtSend_ = requestsBefore;
            }
            if (readSince_ == Clock::time_point{} && requestsNow != requestsAtSend_)
                readSince_ = t;
        }
        const bool overdue = readSince_ != Clock::time_point{} ? t - readSince_ > kPatience
                                                                : t - waitingSince_ > kBoardPatience;
        if (!awaitingReply || overdue) {
            now() += stepMs;
            ++steps_;
        }
    }
    std::uint64_t steps() const { return steps_; }

private:
    std::chrono::steady_clock::time_point waitingSince_{}, readSince_{};
    unsigned requestsAtSend_ = 0;
    std::uint64_t steps_ = 0;
};

// Updates until done holds: at most maxSteps updates that moved the board clock (the fake
// time the condition may take), within kUntilBound of real time.
inline bool untilOn(RigClock& clock, const std::function<bool()>& done, const std::function<void()>& update,
                    int maxSteps)
{
    const auto end = std::chrono::steady_clock::now() + kUntilBound;
    const std::uint64_t first = clock.steps();
    while (clock.steps() - first < std::uint64_t(maxSteps) && std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        update();
    }
    return done();
}

// Lets the simulated board's reply cross the pty before the next update.
inline void settle() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }

// Repeats step until done holds, bounded by real time: the simulated board answers on its own
// thread and the pty moves bytes on the kernel's, and a loaded machine can hold either far
// longer than any count of short sleeps.
inline bool within(const std::function<bool()>& done, const std::function<void()>& step = settle,
                   std::chrono::milliseconds bound = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        step();
    }
    return true;
}

} // namespace rig
