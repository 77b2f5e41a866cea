// A simulated control-panel board on a pseudo-terminal: buttons, lamps, button texts and version, scriptable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syncframe/SyncBoard.h"

namespace sim {

// Answers the game's request frames byte for byte from its own thread. Every
// scripting call is safe from any thread; the reply faults are SyncBoard's.
class PanelBoardSim : public SyncBoard {
public:
    explicit PanelBoardSim(std::string linkPath = std::string());
    ~PanelBoardSim() override;

    // Logical buttons: 0 PAYOUT, 1..5 SELECT 1..5, 6 START, 7 the belly box door switch.
    void press(unsigned button, bool down);
    // endMark false: the text goes out without its closing 0xFF.
    void setVersion(const std::string& text, std::uint8_t extra, std::uint16_t value, bool endMark = true);

    // Besides SyncBoard's reply faults: echo a different command code.
    void wrongCode(unsigned times = 1);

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

private:
    int parameterCount(std::uint8_t code) const override;
    bool acceptsHeader(const std::vector<std::uint8_t>& frame) const override;
    std::vector<std::uint8_t> answer(const std::vector<std::uint8_t>& frame, std::uint8_t status) override;
    std::vector<std::uint8_t> replyHeader(std::size_t bodySize) const override;

    // Board state, guarded by the board's mutex.
    std::uint8_t buttons = 0; // logical, bit i = button i down
    std::string version = "12-3";
    std::uint8_t versionExtra = 7;
    std::uint16_t versionValue = 0x0102;
    bool versionEndMark = true;
    unsigned wrongTimes = 0;
    Seen stats;
};

} // namespace sim
