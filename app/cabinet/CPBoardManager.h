// The control-panel board manager: request queue, lamps, button texts, buttons, version and errors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cabinet/BoardServices.h"
#include "cabinet/ComCPBoard.h"

namespace app {

class CPBoardManager {
public:
    static constexpr std::uint32_t kRowTimeout = 25; // "C/P Board Communication Timeout."
    static constexpr std::uint32_t kRowError01 = 26; // 26..33: "C/P Board Communication Error01." .. "Error08."
    static constexpr std::uint32_t kStartDelayUpdates = 90;
    static constexpr std::size_t kTexts = 5;
    static constexpr std::size_t kTextBytes = 64;

    // usb: the platform's master process (UsePf 1), null in PC mode.
    CPBoardManager(std::int32_t port, BoardErrorSink& errors, BoardClock clock = nullptr,
                   UsbReconnector* usb = nullptr);
    ~CPBoardManager();
    CPBoardManager(const CPBoardManager&) = delete;
    CPBoardManager& operator=(const CPBoardManager&) = delete;

    void update();

    // Logical buttons: 0 PAYOUT, 1..5 SELECT 1..5, 6 START, 7 the belly box door switch.
    bool isButtonOn(unsigned i) const;
    bool isButtonPressed(unsigned i) const;
    bool isButtonReleased(unsigned i) const;
    // Logical lamps: 0 PAYOUT, 1..5 SELECT 1..5, 6 START; sent with the next lamp poll.
    void setLamp(unsigned i, bool on);
    bool getLamp(unsigned i) const;

    // Button text displays of eight characters; a changed text sends all five.
    void setText(unsigned i, const char* text);
    void setTextBytes(unsigned i, std::size_t length, const std::uint8_t* bytes);
    void getText(unsigned i, std::size_t capacity, std::uint8_t* out) const;
    void markAllTextsDirty() { textDirty = 0x1F; }

    bool getVersion(std::uint32_t& major, std::uint8_t& minor, std::uint8_t& extra) const;

    bool isWaitingToStart() const { return startDelay != 0; }
    std::size_t queuedRequests() const { return (queueWrite + kQueueSize - queueRead) % kQueueSize; }
    const ComCPBoard& driver() const { return board; }

private:
    static constexpr std::size_t kQueueSize = 16;

    int checkErrors();
    void push(std::uint32_t code);
    bool pop(std::uint32_t& code);
    void clearQueue() { queueRead = queueWrite = 0; }
    void putCommand(std::uint32_t code);
    bool storeText(unsigned i, const std::uint8_t* bytes, std::size_t length);

    ComCPBoard board;
    BoardErrorSink& errors;
    std::uint8_t startDelay = 0;
    std::uint32_t startDelayCounter = kStartDelayUpdates; // one board per program
    std::uint8_t textDirty = 0;
    std::uint8_t texts[kTexts][kTextBytes] = {};
    std::uint8_t textLengths[kTexts] = {};
    std::uint8_t requestInFlight = 0;
    std::uint32_t queue[kQueueSize] = {};
    std::size_t queueRead = 0;
    std::size_t queueWrite = 0;
};

} // namespace app
