// A simulated I/O board on a pseudo-terminal: selectors, switches, outputs and a hopper, scriptable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syncframe/SyncBoard.h"

namespace sim {

// Answers the game's request frames byte for byte from its own thread. Every
// scripting call is safe from any thread; the reply faults are SyncBoard's.
class IOBoardSim : public SyncBoard {
public:
    struct Info {
        std::uint8_t b1 = 0x01, b2 = 0x02, b3 = 0x03, b4 = 0x04;
        std::string text1 = "IOBOARD-SIM";
        std::string text2 = "HOPPER x1";
    };

    explicit IOBoardSim(std::string linkPath = std::string());
    ~IOBoardSim() override;

    // Selectors and switches. A selector the game inhibits (output bit 3 on for the
    // medal selector, bit 4 off for the coin selector) takes nothing, as a real one returns what is put in; a count that would carry
    // its 15-bit counter over (or a negative one) is refused whole.
    enum class Insert { Taken, Inhibited, OutOfRange };
    Insert insertMedals(long count); // pulses on input 12
    Insert insertCoins(long count);  // pulses on input 13
    bool medalSelectorInhibited();
    bool coinSelectorInhibited();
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
    std::uint16_t remaining();
    bool hopperRunning();

private:
    Insert insert(unsigned input, long count);
    bool inhibited(unsigned input) const; // under the lock
    int parameterCount(std::uint8_t code) const override;
    bool acceptsHeader(const std::vector<std::uint8_t>& frame) const override;
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& frame, std::uint8_t status) override;
    std::vector<std::uint8_t> replyHeader(std::size_t bodySize) const override;

    // Board state, guarded by the board's mutex.
    Info info;
    std::uint8_t inputs[3] = {0x08, 0x04, 0x00};
    std::uint16_t counters[24] = {};
    std::uint8_t status = 0;
    std::uint8_t extraStatus = 0;
    std::uint16_t toPay = 0;
    bool running = false;
    // The last start paid out to its end: bit 15 of the remaining count in hopper replies,
    // until the next start or a poll with flag 0x20.
    bool paidToEnd = false;
    unsigned payPerPoll = 1;
    long stock = -1;
    long jamIn = -1;
    std::uint8_t pulseA = 0, pulseB = 0, lap = 0;
    Seen stats;
};

} // namespace sim
