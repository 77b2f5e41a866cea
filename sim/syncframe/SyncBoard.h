// The common half of the simulated I/O and control-panel boards: the line, the reading thread and
// the reply faults a test or the console can script.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ptyline/PtyLine.h"
#include "syncframe/SyncFrame.h"

namespace sim {

// Reads request frames on its own thread and answers each through answer(). A board derives from
// it, calls start() at the end of its constructor and stop() first in its destructor, so the
// thread never sees a half-built or half-destroyed board. Every scripting call is safe from any
// thread.
class SyncBoard {
public:
    struct Framing {
        std::size_t lengthAt, lengthExtra; // where the request's length byte is, and what it leaves out
        std::size_t firstCommand;          // where the request's first command code is
    };

    SyncBoard(const SyncBoard&) = delete;
    SyncBoard& operator=(const SyncBoard&) = delete;

    const std::string& devicePath() const { return line_.devicePath(); }

    // Replies. Counts are numbers of replies a fault applies to; a nonzero code limits a fault to
    // the replies of requests that carry that command.
    void replyStatus(std::uint8_t status, unsigned times = 1);
    void failReport(std::uint8_t code, std::uint8_t report, unsigned times = 1);
    void badChecksum(unsigned times = 1, std::uint8_t code = 0);
    void shortReply(unsigned times = 1, unsigned after = 0); // valid checksum, data cut off
    void noSync(unsigned times = 1);                          // a reply that does not start with 0xE0
    void silence(unsigned times, std::uint8_t code = 0);     // requests lost on the way: not acted on
    void dropReply(unsigned times, std::uint8_t code = 0);   // requests acted on, their replies lost
    void hold(bool on); // stop reading requests (while a test scripts several faults at once)
    // Off: the request frames and bytes are counted but not kept. A console board that runs
    // for many program runs keeps none, so its state stays small and a state query stays quick.
    void keepHistory(bool on);
    void hangUp();      // the cable is pulled
    void plugIn();

    unsigned requestCount();

protected:
    SyncBoard(std::string linkPath, Framing framing);
    virtual ~SyncBoard();
    void start();
    void stop();

    // Parameter bytes after a command code; -1 for a code the board does not know.
    virtual int parameterCount(std::uint8_t code) const = 0;
    // A frame whose sum holds but whose header the board does not take.
    virtual bool acceptsHeader(const std::vector<std::uint8_t>& frame) const = 0;
    // The reply's body for a request, the status already chosen; under the lock.
    virtual std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& frame, std::uint8_t status) = 0;
    // The reply frame up to its body: sync and header bytes.
    virtual std::vector<std::uint8_t> replyHeader(std::size_t bodySize) const = 0;

    // For answer(): the report of one command (1, or the scripted failure).
    std::uint8_t reportFor(std::uint8_t code);

    // Guards the board's state and the faults; answer() runs with it held.
    std::mutex mutex_;
    // What every board counts, under the lock.
    unsigned requests_ = 0;
    unsigned badRequests_ = 0;                      // checksum or framing wrong
    std::vector<std::vector<std::uint8_t>> frames_; // decoded request frames, in order
    std::vector<std::uint8_t> wire_;                // every byte received (the first 64 KB)
    bool history_ = true;                           // frames_, wire_ and a board's own lists kept

private:
    void run();
    void onFrame(const std::vector<std::uint8_t>& frame);
    void sendReply(std::vector<std::uint8_t> body, bool corrupt);
    bool carries(const std::vector<std::uint8_t>& frame, std::uint8_t code) const;
    bool strikes(unsigned& times, std::uint8_t code, const std::vector<std::uint8_t>& frame) const;

    PtyLine line_;
    Framing framing_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_{false};

    std::uint8_t statusOverride_ = 0;
    unsigned statusTimes_ = 0;
    std::uint8_t failCode_ = 0, failValue_ = 0;
    unsigned failTimes_ = 0;
    bool failedThisFrame_ = false;
    unsigned checksumTimes_ = 0, shortTimes_ = 0, shortAfter_ = 0, noSyncTimes_ = 0, silenceTimes_ = 0,
             dropTimes_ = 0;
    std::uint8_t checksumCode_ = 0, silenceCode_ = 0, dropCode_ = 0;
};

} // namespace sim
