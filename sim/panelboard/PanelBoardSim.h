// A simulated control-panel board on a pseudo-terminal: buttons, lamps, button texts and version, scriptable.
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
class PanelBoardSim {
public:
    explicit PanelBoardSim(std::string linkPath = std::string());
    ~PanelBoardSim();
    PanelBoardSim(const PanelBoardSim&) = delete;
    PanelBoardSim& operator=(const PanelBoardSim&) = delete;

    const std::string& devicePath() const { return line.devicePath(); }

    // Logical buttons: 0 PAYOUT, 1..5 SELECT 1..5, 6 START, 7 the belly box door switch.
    void press(unsigned button, bool down);
    // endMark false: the text goes out without its closing 0xFF.
    void setVersion(const std::string& text, std::uint8_t extra, std::uint16_t value, bool endMark = true);

    // Replies; counts are numbers of replies a fault applies to; a nonzero code
    // limits a fault to the replies of requests that carry that command.
    void replyStatus(std::uint8_t status, unsigned times = 1); // 3, 4, 5 ...
    void failReport(std::uint8_t code, std::uint8_t report, unsigned times = 1);
    void wrongCode(unsigned times = 1); // echo a different command code
    void badChecksum(unsigned times = 1, std::uint8_t code = 0);
    void shortReply(unsigned times = 1, unsigned after = 0);
    void noSync(unsigned times = 1);
    void silence(unsigned times, std::uint8_t code = 0);   // requests lost on the way: not acted on
    void dropReply(unsigned times, std::uint8_t code = 0); // requests acted on, their replies lost
    void hold(bool on);
    void hangUp();
    void plugIn();

    struct Seen {
        unsigned requests = 0;
        unsigned badRequests = 0;
        std::vector<std::vector<std::uint8_t>> frames; // decoded request frames
        std::vector<std::uint8_t> codes;               // the command codes, in order
        std::uint8_t lampByte = 0;
        bool lamp[7] = {};
        std::string texts[5];
        std::uint8_t textLengths[5] = {};
        unsigned textFrames = 0;
    };
    Seen seen();
    unsigned requestCount();

private:
    void run();
    void onFrame(const std::vector<std::uint8_t>& frame);
    void sendReply(std::vector<std::uint8_t> body, bool corrupt);

    PtyLine line;
    std::mutex mutex;
    std::thread worker;
    std::atomic<bool> stopping{false};
    std::atomic<bool> held{false};

    std::uint8_t buttons = 0; // logical, bit i = button i down
    std::string version = "12-3";
    std::uint8_t versionExtra = 7;
    std::uint16_t versionValue = 0x0102;
    bool versionEndMark = true;
    std::uint8_t checksumCode = 0, silenceCode = 0, dropCode = 0;
    unsigned dropTimes = 0;
    std::uint8_t statusOverride = 0;
    unsigned statusTimes = 0;
    std::uint8_t failCode = 0, failValue = 0;
    unsigned failTimes = 0;
    unsigned wrongTimes = 0, checksumTimes = 0, shortTimes = 0, shortAfter = 0, noSyncTimes = 0, silenceTimes = 0;
    Seen stats;
};

} // namespace sim
