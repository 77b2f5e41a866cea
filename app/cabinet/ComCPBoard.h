// The control-panel board's frame driver: port search and reopen, frames, replies, buttons and version.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cabinet/BoardLink.h"
#include "cabinet/SwitchChannel.h"

namespace app {

class CPBoardManager;

class ComCPBoard : public BoardLink {
public:
    static constexpr std::uint32_t kReplyTimeoutMs = 3000;
    static constexpr std::uint32_t kReopenUpdates = 30;
    static constexpr std::uint16_t kUsbVendor = 0x0403;
    static constexpr std::uint16_t kUsbProduct = 0x6001;

    // ORDER CP_ERROR_FLAGS
    enum ErrorFlag {
        PortNotOpened,
        ReplyTimeout,
        NoSyncByte,
        Report2,
        Report3,
        Report4,
        ReportOther,
        Status4,
        Status5,
        FailingStatuses, // 128 replies with a status other than 1
        ErrorFlagCount
    };

    enum : std::uint8_t {
        CmdDisplayControl = 0x80,
        CmdLamps = 0x81,
        CmdSetting = 0x82,
        CmdText = 0x83,
        CmdVersion = 0xF0,
        CmdBoardData = 0xF1,
    };

    // Tries ports port .. port + 3; usb non-null (on the platform) is asked to
    // reconnect the board's USB device when none opens.
    ComCPBoard(std::int32_t port, BoardClock clock, UsbReconnector* usb);
    virtual ~ComCPBoard();

    virtual void updateInputs();

    void resetFrame();
    void addDisplayControl(std::uint8_t last); // 0x00 before the texts, 0x14 after them
    void addLamps();
    void addSetting();
    void addText(std::uint8_t display, const std::uint8_t text[64], std::uint8_t length);
    void addVersion();
    void addBoardData();

    void trySend();
    void receive();
    void checkTimeout();

    bool errorFlag(unsigned i) const { return i < ErrorFlagCount && errorFlags[i] != 0; }
    void clearErrorFlags();
    bool allReportsOne() const;

    bool isPortOpen() const { return portOpen != 0; }
    bool wasReconnectedAtStart() const { return reconnectedAtStart != 0; }
    std::int32_t openedPort() const { return currentPort; }
    std::uint32_t serialPortLastError() const { return port.getLastError(); }
    const SwitchChannel& buttons() const { return buttonChannel; }
    bool hasButtonReport() const { return buttonsReported != 0; }
    std::uint8_t lamps() const { return lampByte; }
    void setLamps(std::uint8_t byte) { lampByte = byte; }
    std::uint32_t statusCount(unsigned i) const { return i < 5 ? statusCounts[i] : 0; }
    std::uint32_t reportCount(unsigned i) const { return i < 5 ? reportCounts[i] : 0; }

private:
    friend class CPBoardManager;

    bool openAnyPort();
    void addCommand(const std::uint8_t* bytes, std::size_t count);
    void evaluateReply();
    void parseReports(std::size_t end);
    std::size_t dataSize(std::uint8_t code, std::size_t pos, std::size_t end) const;
    void takeVersion(const std::uint8_t* data, std::size_t size);

    UsbReconnector* usb;
    std::int32_t configuredPort;
    std::int32_t currentPort = 0;
    std::uint8_t portOpen = 0;
    std::uint8_t reconnectedAtStart = 0;

    std::uint8_t commandFlags[10] = {}; // 0x80..0x83 and 0xF0, 0xF1 (see addCommand)
    std::uint8_t errorFlags[ErrorFlagCount] = {};

    std::uint8_t lastStatus = 0;
    std::uint32_t reopenCountdown = kReopenUpdates;

    std::uint8_t buttonByte = 0; // complement of the button byte received (buttons are active low)
    std::uint8_t buttonsReported = 0;
    SwitchChannel buttonChannel;
    std::uint8_t lampByte = 0;
    std::uint32_t versionMajor = 0;
    std::uint8_t versionMinor = 0;
    std::uint8_t versionExtra = 0;
    std::uint16_t versionValue = 0;
    std::uint8_t versionValid = 0;
    std::uint8_t boardData[17] = {};
    std::uint32_t statusCounts[5] = {}; // statuses 1, 3, 4, 5, other
    std::uint32_t reportCounts[5] = {}; // reports 1 to 4, other
};

} // namespace app
