// A simulated I/O board on a pseudo-terminal: selectors, switches, outputs and a hopper, scriptable.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ptyline/PtyLine.h"

namespace sim {

// Answers the game's request frames byte for byte from its own thread. Every
// scripting call is safe from any thread.
class IOBoardSim {
public:
    struct Info {
        std::uint8_t b1 = 0x01, b2 = 0x02, b3 = 0x03, b4 = 0x04;
        std::string text1 = "IOBOARD-SIM";
        std::string text2 = "HOPPER x1";
    };

    explicit IOBoardSim(std::string linkPath = std::string());
    ~IOBoardSim();
    IOBoardSim(const IOBoardSim&) = delete;
    IOBoardSim& operator=(const IOBoardSim&) = delete;

    const std::string& devicePath() const { return line.devicePath(); }

    // Selectors and switches.
    void insertMedals(unsigned count); // pulses on input 12
    void insertCoins(unsigned count);  // pulses on input 13
    void setInput(unsigned input, bool high); // raw line level (inputs 3 and 10 idle high)
    void setInfo(const Info& info);

    // Hopper. Each poll that keeps a payout going pays payPerPoll medals.
    void setPayPerPoll(unsigned medals);
    void setHopperStock(long medals); // -1: never empty; 0 empties it at the next medal
    void jamAfter(long medals);       // -1: no jam
    void clearHopperFault();          // the operator cleared the jam or refilled
    void setExtraStatusBits(std::uint8_t bits); // 0x20 over-paid, 0x40 runaway, 0x80 pulse report
    void setPulseReport(std::uint8_t errorA, std::uint8_t errorB, std::uint8_t lap);
    void setRemaining(std::uint16_t remaining); // what the hopper reports as still to pay
    void powerCycle(); // the board restarts: nothing to pay, hopper stopped, pulse counters 0

    // Replies. Counts are numbers of replies the fault applies to; a nonzero code
    // limits a fault to the replies of requests that carry that command.
    void replyStatus(std::uint8_t status, unsigned times = 1); // 4, 5, 6, 32 ...
    void failReport(std::uint8_t code, std::uint8_t report, unsigned times = 1);
    void badChecksum(unsigned times = 1, std::uint8_t code = 0);
    void shortReply(unsigned times = 1, unsigned after = 0); // valid checksum, reports cut off
    void hold(bool on); // stop reading requests (while a test scripts several faults at once)
    void noSync(unsigned times = 1);     // reply that does not start with 0xE0
    void silence(unsigned times, std::uint8_t code = 0);   // requests lost on the way: not acted on
    void dropReply(unsigned times, std::uint8_t code = 0); // requests acted on, their replies lost
    void hangUp();                       // the cable is pulled
    void plugIn();

    // What the board saw.
    struct Seen {
        unsigned requests = 0;
        unsigned badRequests = 0; // checksum or framing wrong
        std::vector<std::vector<std::uint8_t>> frames; // decoded request frames, in order
        std::vector<std::uint8_t> wire;                // every byte received, as sent
        std::uint8_t outputs[3] = {};
        std::uint8_t maxPulse = 0, minPulse = 0;
        bool enabled = false;
        std::vector<std::uint16_t> starts;  // counts of 0x6B
        std::vector<std::uint16_t> settles; // counts of 0x6C
        unsigned medalsPaid = 0;
    };
    Seen seen();
    unsigned requestCount();
    std::uint16_t remaining();
    bool hopperRunning();

private:
    void run();
    void onFrame(const std::vector<std::uint8_t>& frame);
    void sendReply(std::vector<std::uint8_t> body, bool corrupt);

    PtyLine line;
    std::mutex mutex;
    std::thread worker;
    std::atomic<bool> stopping{false};

    // Board state, guarded by mutex.
    Info info;
    std::uint8_t inputs[3] = {0x08, 0x04, 0x00};
    std::uint16_t counters[24] = {};
    std::uint8_t status = 0;
    std::uint8_t extraStatus = 0;
    std::uint16_t toPay = 0;
    bool running = false;
    unsigned payPerPoll = 1;
    long stock = -1;
    long jamIn = -1;
    std::uint8_t pulseA = 0, pulseB = 0, lap = 0;
    std::uint8_t replyStatusOverride = 0;
    unsigned statusTimes = 0;
    std::uint8_t failCode = 0, failValue = 0;
    unsigned failTimes = 0;
    unsigned checksumTimes = 0, shortTimes = 0, shortAfter = 0, noSyncTimes = 0, silenceTimes = 0, dropTimes = 0;
    std::uint8_t checksumCode = 0, silenceCode = 0, dropCode = 0;
    std::atomic<bool> held{false};
    Seen stats;
};

} // namespace sim
