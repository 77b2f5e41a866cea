// The control-panel board's frames: port search, stuffing, sending, completing and parsing replies.
#include "cabinet/ComCPBoard.h"

#include <algorithm>
#include <cstring>

#include "BoardFrame_c.h"

namespace app {

namespace {

constexpr std::uint32_t kBaud = 115200;
constexpr std::uint32_t kPayloadLimit = 256; // payload + command + 1 must stay below it
constexpr std::int32_t kPortsTried = 4;
constexpr std::size_t kVersionTextMax = 128;
constexpr std::uint8_t kVersionEnd = 0xFF;

} // namespace

ComCPBoard::ComCPBoard(std::int32_t portNumber, BoardClock clockFn, UsbReconnector* reconnector)
    : BoardLink(clockFn, kPayloadLimit, kReplyTimeoutMs), usb(reconnector), configuredPort(portNumber)
{
    if (configuredPort <= 0) {
        // Port 0 (also what the DIP switch that turns serial devices off gives):
        // the board is disabled and must not take a port another device may need.
        errorFlags[PortNotOpened] = 1;
    } else if (!openAnyPort()) {
        reconnectedAtStart = 1;
        if (usb != nullptr && usb->reconnectUsb(kUsbVendor, kUsbProduct))
            openAnyPort();
        if (portOpen == 0)
            errorFlags[PortNotOpened] = 1;
    }
    if (configuredPort != 0)
        buttonChannel.setInvertMask(0x80); // the belly box door switch
    resetFrame();
}

ComCPBoard::~ComCPBoard() = default;

bool ComCPBoard::openAnyPort()
{
    portOpen = 0;
    for (std::int32_t i = 0; i < kPortsTried; ++i) {
        if (port.open(configuredPort + i, 1) == 0) {
            port.setBaudRate(kBaud);
            currentPort = configuredPort + i;
            portOpen = 1;
            return true;
        }
    }
    return false;
}

void ComCPBoard::updateInputs()
{
    buttonChannel.update(buttonByte);
    if (configuredPort <= 0)
        return; // disabled: nothing to reopen
    // A board pulled out leaves ERROR_ACCESS_DENIED on its port.
    if (portOpen != 0 && port.getLastError() != ERROR_ACCESS_DENIED)
        return;
    if (--reopenCountdown != 0)
        return;
    reopenCountdown = kReopenUpdates;
    port.close();
    if (!openAnyPort())
        errorFlags[PortNotOpened] = 1;
}

void ComCPBoard::resetFrame()
{
    payloadLength = 0;
    std::memset(commandFlags, 0, sizeof commandFlags);
}

void ComCPBoard::addCommand(const std::uint8_t* bytes, std::size_t count)
{
    if (!appendCommand(bytes, count))
        return;
    const std::uint8_t code = bytes[0];
    if (code >= 0x80 && code <= 0x87)
        commandFlags[code - 0x80] = 1;
    else if (code == CmdVersion || code == CmdBoardData)
        commandFlags[8 + (code - CmdVersion)] = 1;
}

void ComCPBoard::addDisplayControl(std::uint8_t last)
{
    const std::uint8_t c[] = {CmdDisplayControl, 0x01, 0x00, last};
    addCommand(c, sizeof c);
}

void ComCPBoard::addLamps()
{
    const std::uint8_t c[] = {CmdLamps, lampByte, 0x01};
    addCommand(c, sizeof c);
}

void ComCPBoard::addSetting()
{
    const std::uint8_t c[] = {CmdSetting, 0x1E};
    addCommand(c, sizeof c);
}

void ComCPBoard::addText(std::uint8_t display, const std::uint8_t text[64], std::uint8_t length)
{
    std::uint8_t c[67];
    c[0] = CmdText;
    c[1] = display;
    c[2] = std::max<std::uint8_t>(length, 8);
    std::memcpy(c + 3, text, 64);
    addCommand(c, sizeof c);
}

void ComCPBoard::addVersion()
{
    const std::uint8_t c[] = {CmdVersion};
    addCommand(c, sizeof c);
}

void ComCPBoard::addBoardData()
{
    const std::uint8_t c[] = {CmdBoardData};
    addCommand(c, sizeof c);
}

void ComCPBoard::trySend()
{
    if (waiting != 0 || payloadLength == 0)
        return;
    const std::uint8_t header[] = {board::kSync, 0x02, node, std::uint8_t(payloadLength)};
    sendFrame(header, sizeof header);
}

void ComCPBoard::receive()
{
    // A reply is sync, 0x02, node, length, length bytes, then the checksum.
    const ReplyRead read = readReply(3, 5);
    if (read == ReplyRead::NoSync)
        errorFlags[NoSyncByte] = 1;
    if (read != ReplyRead::Complete)
        return;
    evaluateReply();
}

void ComCPBoard::evaluateReply()
{
    std::size_t length = decodedReply[3];
    std::size_t last = length + 4; // the checksum's position
    if (decodedLength < last + 1 || board::checksum(decodedReply + 1, length + 3) != decodedReply[last]) {
        receiveCount = 0;
        writeEncoded(); // ask again; the manager sees a reply without reports
        return;
    }
    if (last < 5) { // not even a status byte
        errorFlags[ReportOther] = 1;
        return;
    }
    lastStatus = decodedReply[4];
    unsigned slot = lastStatus == 1 ? 0 : lastStatus == 3 ? 1 : lastStatus == 4 ? 2 : lastStatus == 5 ? 3 : 4;
    ++statusCounts[slot];
    if (lastStatus == 4)
        errorFlags[Status4] = 1;
    else if (lastStatus == 5)
        errorFlags[Status5] = 1;
    if (statusCounts[1] + statusCounts[2] + statusCounts[3] + statusCounts[4] >= 128) {
        errorFlags[FailingStatuses] = 1;
        std::memset(statusCounts, 0, sizeof statusCounts);
    }
    if (lastStatus == 1)
        parseReports(last);
}

// Bytes of reply data after a report of 1 at pos, or SIZE_MAX when they do not fit before end.
std::size_t ComCPBoard::dataSize(std::uint8_t code, std::size_t pos, std::size_t end) const
{
    std::size_t size = 0;
    switch (code) {
    case CmdLamps: size = 10; break;
    case CmdBoardData: size = 17; break;
    case CmdVersion: {
        // Text ended by 0xFF (at most 128 bytes), then one byte and a 16-bit value.
        std::size_t limit = std::min(end, pos + kVersionTextMax);
        std::size_t i = pos;
        while (i < limit && decodedReply[i] != kVersionEnd)
            ++i;
        if (i < limit) {
            size = i - pos + 1 + 3;
            break;
        }
        // No end mark: the text is at most 128 bytes and the three bytes after it
        // follow, bounded by what the reply holds.
        const std::size_t left = end > pos ? end - pos : 0;
        size = left >= 3 ? std::min(kVersionTextMax, left - 3) + 3 : left;
        break;
    }
    default: size = 0; break;
    }
    return pos + size <= end ? size : SIZE_MAX;
}

// Reads decoded bytes 5 up to end (the checksum): per command its code again, its
// report and, for a report of 1, its data. Parsing stops where the repeated code
// differs from the command sent. A reply whose reports or data run past its end
// is refused whole, so stale buffer bytes never become buttons or a version.
void ComCPBoard::parseReports(std::size_t end)
{
    std::size_t pos = 5;
    std::int32_t usable = 0;
    for (std::int32_t i = 0; i < sentCount; ++i) {
        if (pos >= end || decodedReply[pos] != sentCommands[i])
            break;
        if (pos + 1 >= end) {
            errorFlags[ReportOther] = 1;
            return;
        }
        std::size_t data = decodedReply[pos + 1] == 1 ? dataSize(sentCommands[i], pos + 2, end) : 0;
        if (data == SIZE_MAX) {
            errorFlags[ReportOther] = 1;
            return;
        }
        pos += 2 + data;
        ++usable;
    }

    pos = 5;
    for (std::int32_t i = 0; i < usable; ++i) {
        std::uint8_t code = sentCommands[i];
        std::uint8_t report = decodedReply[pos + 1];
        pos += 2;
        commandReports[i] = report;
        ++reportCounts[report >= 1 && report <= 4 ? report - 1 : 4];
        if (report >= 2 && report <= 4)
            errorFlags[Report2 + (report - 2)] = 1;
        else if (report != 1)
            errorFlags[ReportOther] = 1;
        if (report != 1)
            continue;
        std::size_t size = dataSize(code, pos, end);
        const std::uint8_t* d = decodedReply + pos;
        if (code == CmdLamps) {
            buttonByte = std::uint8_t(~d[1]);
            buttonsReported = 1;
        }
        else if (code == CmdBoardData)
            std::memcpy(boardData, d, sizeof boardData);
        else if (code == CmdVersion)
            takeVersion(d, size);
        pos += size;
    }
}

void ComCPBoard::takeVersion(const std::uint8_t* d, std::size_t size)
{
    if (size < 4 || d[size - 4] != kVersionEnd) {
        // Without its end mark the numbers are left as they were; the three bytes
        // after the text are still the extra byte and the value.
        if (size >= 3) {
            versionExtra = d[size - 3];
            versionValue = std::uint16_t(d[size - 2] << 8 | d[size - 1]);
            versionValid = 1;
        }
        return;
    }
    std::size_t textLength = size - 4; // the text before 0xFF
    std::size_t dash = textLength;
    for (std::size_t i = 0; i < textLength; ++i) {
        if (d[i] == '-')
            dash = i;
    }
    auto decimal = [&](std::size_t from, std::size_t to) {
        std::uint32_t value = 0;
        for (std::size_t i = from; i < to && d[i] >= '0' && d[i] <= '9'; ++i)
            value = value * 10 + std::uint32_t(d[i] - '0');
        return value;
    };
    if (dash == textLength || dash == 0) {
        versionMajor = decimal(0, textLength);
        versionMinor = 0;
    } else {
        versionMajor = decimal(0, dash);
        versionMinor = std::uint8_t(decimal(dash + 1, textLength));
    }
    versionExtra = d[textLength + 1];
    versionValue = std::uint16_t(d[textLength + 2] << 8 | d[textLength + 3]);
    versionValid = 1;
}

void ComCPBoard::checkTimeout()
{
    if (replyTimedOut())
        errorFlags[ReplyTimeout] = 1;
}

void ComCPBoard::clearErrorFlags() { std::memset(errorFlags, 0, sizeof errorFlags); }

bool ComCPBoard::allReportsOne() const
{
    for (std::int32_t i = 0; i < commandCount; ++i) {
        if (commandReports[i] != 1)
            return false;
    }
    return true;
}

} // namespace app
