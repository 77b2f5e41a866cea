// The I/O board's frame driver: builds request frames, sends them and parses the replies.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cabinet/BoardLink.h"
#include "cabinet/SwitchChannel.h"

namespace app {

class IOBoardManager;

class ComIOBoard : public BoardLink {
public:
    static constexpr std::uint32_t kReplyTimeoutMs = 1000;

    // ORDER IO_ERROR_FLAGS
    enum ErrorFlag {
        PortNotOpened,
        ReplyTimeout,
        NoSyncByte,
        Report2,
        Report3,
        Report4,
        Report5,
        Report6,
        ReportOther,
        Status5,
        Status4,
        FailingStatuses, // 128 replies with a status other than 1
        Status32,
        ErrorFlagCount
    };

    // Command codes.
    enum : std::uint8_t {
        CmdBoardInfo = 0x60,
        CmdConfigure = 0x61,
        CmdOutputs = 0x63,
        CmdSwitches = 0x65,
        CmdReadCounter = 0x66,
        CmdClearCounter = 0x67,
        CmdHopperPoll = 0x6A,
        CmdHopperStart = 0x6B,
        CmdHopperSettle = 0x6C,
        CmdPulseReport = 0x71,
        CmdEnable = 0x75,
    };

    // Opens the port in non-overlapped mode; with a nonzero port number inputs 3
    // and 10 are active low.
    ComIOBoard(std::int32_t port, BoardClock clock);
    virtual ~ComIOBoard();

    virtual void updateInputs();

    void resetFrame();
    void addBoardInfo();
    void addConfigure(std::uint8_t maxPulse, std::uint8_t minPulse);
    void addOutputs();
    void addSwitches();
    void addReadCounter(std::uint8_t input);
    void addClearCounter(std::uint8_t input);
    void addHopperPoll(std::uint8_t hopper);
    void addHopperStart(std::uint8_t hopper, std::uint16_t count);
    void addHopperSettle(std::uint8_t hopper, std::uint16_t count);
    void addPulseReport(std::uint8_t hopper);
    void addEnable();

    // Sends the frame unless a reply is awaited, a pause runs or the frame is empty.
    void trySend();
    void receive();
    void drain();
    void checkTimeout();

    bool errorFlag(unsigned i) const { return i < ErrorFlagCount && errorFlags[i] != 0; }
    void clearErrorFlags();
    bool allReportsOne() const;
    void setPause(std::uint32_t ms);

    // Nothing is on before the board's first switch report: the active-low door switches
    // would read open, and a missing board would hold the game on the door page.
    bool isInputOn(unsigned input) const
    {
        return inputsReported != 0 && input < 24 && inputChannels[input / 8].isOn(input % 8);
    }
    bool isInputPressed(unsigned input) const { return input < 24 && inputChannels[input / 8].isPressed(input % 8); }
    bool isInputReleased(unsigned input) const
    {
        return input < 24 && inputChannels[input / 8].isReleased(input % 8);
    }
    void setOutput(unsigned bit, bool on);
    bool getOutput(unsigned bit) const { return bit < 24 && (outputBits[bit / 8] >> (bit % 8) & 1) != 0; }

    std::uint8_t hopperStatusByte() const { return hopperStatus; }
    std::uint16_t hopperRemainingCount() const { return hopperRemaining; }
    std::uint16_t pulseCount(unsigned i) const { return i < 2 ? pulseCounts[i] : 0; }
    const std::uint8_t* boardInfoBytes() const { return boardInfo; }
    bool hasBoardInfo() const { return boardInfoValid != 0; }
    std::uint32_t statusCount(unsigned i) const { return i < 8 ? statusCounts[i] : 0; }
    std::uint32_t reportCount(unsigned i) const { return i < 7 ? reportCounts[i] : 0; }
    std::uint8_t lastReplyStatus() const { return lastStatus; }
    const SerialPort& serialPort() const { return port; }

private:
    friend class IOBoardManager;

    void addCommand(const std::uint8_t* bytes, std::size_t count);
    bool sentCarries(std::uint8_t code) const;
    void evaluateReply();
    bool parseReports(std::size_t end);

    std::uint8_t commandFlags[23] = {}; // codes 0x5F..0x75 put in the current frame
    std::uint8_t errorFlags[ErrorFlagCount] = {};
    std::uint32_t pauseMs = 0;
    std::uint32_t pauseStart = 0;

    std::uint8_t lastStatus = 0;
    std::uint8_t replyTag = 0;
    std::uint8_t replyParsed = 0;

    std::uint8_t boardInfo[40] = {};
    std::uint8_t boardInfoValid = 0;
    std::uint8_t inputBytes[3] = {};
    std::uint8_t inputsReported = 0;
    SwitchChannel inputChannels[3];
    // Facts of the last evaluated reply, taken (and cleared) by the manager: which
    // counter reads and hopper data it carried and whether it acknowledged a start.
    std::uint16_t pulseCounts[2] = {}; // the board's running counts, 15 bits
    std::uint8_t pulseFlags[2] = {};
    std::uint8_t pulseCountsFresh[2] = {};
    std::uint8_t countersCleared = 0; // bit i: the i-th 0x67 of the frame was reported 1
    std::uint8_t hopperFresh = 0;
    std::uint8_t startAcknowledged = 0;
    std::uint8_t startRefused = 0; // the board answered the start with a failing report
    std::uint8_t hopperStatus = 0;
    std::uint16_t hopperRemaining = 0;
    std::uint8_t hopperRemainingFlag = 0;
    std::uint8_t pulseErrorA = 0;
    std::uint8_t pulseErrorB = 0;
    std::uint8_t pulseErrorSumA = 0;
    std::uint8_t pulseErrorSumB = 0;
    std::uint8_t lapTime = 0; // units of 2 ms
    std::uint8_t outputBits[3] = {};
    std::uint8_t outputsAcknowledged = 0;
    std::uint32_t statusCounts[8] = {}; // statuses 1, 2, 3, 4, 5, 6, 32, other
    std::uint32_t reportCounts[7] = {}; // reports 1 to 6, other
};

} // namespace app
