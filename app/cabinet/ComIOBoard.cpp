// The I/O board's frames: building, stuffing, sending, completing and parsing replies.
#include "cabinet/ComIOBoard.h"

#include <algorithm>
#include <cstring>

#include "BoardFrame_c.h"

namespace app {

namespace {

constexpr std::uint32_t kBaud = 38400;
constexpr std::uint32_t kPayloadLimit = 110; // payload + command + 1 must stay below it
// Length of the sending pause that evaluateReply sets after a reply of status 6.
constexpr std::uint32_t kStatusPauseMs = 500;

// Reply data that follows a report of 1.
std::size_t replyDataSize(std::uint8_t code)
{
    // parseReports uses these sizes both to check that a reply fits and to step to the next
    // report, so a wrong size would misplace every report after it.
    switch (code) {
    case ComIOBoard::CmdBoardInfo: return 37;
    case ComIOBoard::CmdSwitches: return 3;
    case ComIOBoard::CmdReadCounter: return 2;
    case ComIOBoard::CmdHopperPoll:
    case ComIOBoard::CmdHopperStart:
    case ComIOBoard::CmdHopperSettle: return 3;
    case ComIOBoard::CmdPulseReport: return 3;
    default: return 0;
    }
}

bool carriesData(std::uint8_t code) { return code >= 0x2F && code <= 0x75; }

// Adds without wrapping: 250 + 10 is held at 255, where a plain byte sum would give 4 and make a
// large error total look small.
std::uint8_t addHeld(std::uint8_t sum, std::uint8_t value)
{
    unsigned total = unsigned(sum) + value;
    return std::uint8_t(total > 255 ? 255 : total);
}

} // namespace

ComIOBoard::ComIOBoard(std::int32_t portNumber, BoardClock clockFn) : BoardLink(clockFn, kPayloadLimit, kReplyTimeoutMs)
{
    if (port.open(portNumber, 0) == 0)
        port.setBaudRate(kBaud);
    else
        errorFlags[PortNotOpened] = 1; // never retried
    if (portNumber != 0) {
        // Inputs are numbered through the bytes, eight to each: input 3 is bit 3 of byte 0 (0x08),
        // input 10 is bit 2 of byte 1 (0x04).
        inputChannels[0].setInvertMask(0x08); // input 3 is active low
        inputChannels[1].setInvertMask(0x04); // input 10 is active low
    }
    resetFrame();
}

ComIOBoard::~ComIOBoard() = default;

void ComIOBoard::updateInputs()
{
    // Runs on the last bytes received, so between switch reports the channels are fed the same
    // values again.
    for (int i = 0; i < 3; ++i)
        inputChannels[i].update(inputBytes[i]);
}

void ComIOBoard::resetFrame()
{
    payloadLength = 0;
    std::memset(commandFlags, 0, sizeof commandFlags);
}

void ComIOBoard::addCommand(const std::uint8_t* bytes, std::size_t count)
{
    if (!appendCommand(bytes, count))
        return;
    const std::uint8_t code = bytes[0];
    // The flag index is the distance from 0x5F, so 0x75 marks flag 22. Codes outside the range
    // join the frame without a flag.
    if (code >= 0x5F && code <= 0x75)
        commandFlags[code - 0x5F] = 1;
}

void ComIOBoard::addBoardInfo()
{
    const std::uint8_t c[] = {CmdBoardInfo};
    addCommand(c, sizeof c);
}

void ComIOBoard::addConfigure(std::uint8_t maxPulse, std::uint8_t minPulse)
{
    const std::uint8_t c[] = {CmdConfigure, 0x22, maxPulse, minPulse, 0x00};
    addCommand(c, sizeof c);
}

// Copies the output bits as they are now. A setOutput call made later needs another addOutputs to
// reach the board.
void ComIOBoard::addOutputs()
{
    const std::uint8_t c[] = {CmdOutputs, outputBits[0], outputBits[1], outputBits[2]};
    addCommand(c, sizeof c);
}

void ComIOBoard::addSwitches()
{
    const std::uint8_t c[] = {CmdSwitches};
    addCommand(c, sizeof c);
}

void ComIOBoard::addReadCounter(std::uint8_t input)
{
    const std::uint8_t c[] = {CmdReadCounter, input};
    addCommand(c, sizeof c);
}

void ComIOBoard::addClearCounter(std::uint8_t input)
{
    const std::uint8_t c[] = {CmdClearCounter, input};
    addCommand(c, sizeof c);
}

void ComIOBoard::addHopperPoll(std::uint8_t hopper)
{
    const std::uint8_t c[] = {CmdHopperPoll, hopper};
    addCommand(c, sizeof c);
}

// The count goes high byte first: 300 is sent as 0x01, 0x2C.
void ComIOBoard::addHopperStart(std::uint8_t hopper, std::uint16_t count)
{
    const std::uint8_t c[] = {CmdHopperStart, hopper, std::uint8_t(count >> 8), std::uint8_t(count)};
    addCommand(c, sizeof c);
}

void ComIOBoard::addHopperSettle(std::uint8_t hopper, std::uint16_t count)
{
    const std::uint8_t c[] = {CmdHopperSettle, hopper, std::uint8_t(count >> 8), std::uint8_t(count)};
    addCommand(c, sizeof c);
}

void ComIOBoard::addPulseReport(std::uint8_t hopper)
{
    const std::uint8_t c[] = {CmdPulseReport, hopper};
    addCommand(c, sizeof c);
}

void ComIOBoard::addEnable()
{
    const std::uint8_t c[] = {CmdEnable, 0x11};
    addCommand(c, sizeof c);
}

// Changes only the stored bits, not the board. Bit 10 is byte 1, mask 0x04; numbers from 24 up are
// ignored because there are three bytes.
void ComIOBoard::setOutput(unsigned bit, bool on)
{
    if (bit >= 24)
        return;
    std::uint8_t mask = std::uint8_t(1u << (bit % 8));
    if (on)
        outputBits[bit / 8] |= mask;
    else
        outputBits[bit / 8] &= std::uint8_t(~mask);
}

// A new pause replaces a running one instead of adding to it, and 0 ends it.
void ComIOBoard::setPause(std::uint32_t ms)
{
    pauseMs = ms;
    pauseStart = clock();
}

void ComIOBoard::trySend()
{
    if (pauseMs != 0) {
        std::uint32_t now = clock();
        // A clock reading below pauseStart, as after the 32-bit count wraps, ends the pause at
        // once.
        if (now >= pauseStart && now - pauseStart < pauseMs)
            return;
        pauseMs = 0;
    }
    if (waiting != 0 || payloadLength == 0)
        return;
    // The length counts one byte more than the payload, just as a reply's length includes its
    // checksum: 10 payload bytes give 11.
    const std::uint8_t header[] = {board::kSync, node, std::uint8_t(payloadLength + 1)};
    sendFrame(header, sizeof header);
}

void ComIOBoard::drain()
{
    receiveCount = 0; // a partial reply from before the reset is dropped with the rest
    std::uint8_t scratch[kBufferSize];
    while (port.read(scratch, sizeof scratch) != 0) {
    }
}

void ComIOBoard::receive()
{
    // A reply is sync, node, length, then length decoded bytes.
    const ReplyRead read = readReply(2, 3);
    if (read == ReplyRead::NoSync)
        errorFlags[NoSyncByte] = 1;
    if (read != ReplyRead::Complete)
        return;
    // Must come before evaluateReply, which replaces the tag with 0xFF on status 6; taken
    // afterwards, it would undo that mark.
    if (decodedLength > 4)
        replyTag = decodedReply[4];
    evaluateReply();
}

void ComIOBoard::evaluateReply()
{
    // The length covers status, tag, reports and checksum. With a length of 5 the status is byte
    // 3, the tag byte 4, the reports bytes 5 and 6 and the checksum byte 7, computed over bytes 1
    // to 6. The size test comes first so that a short reply is not compared with bytes left in the
    // buffer.
    std::size_t length = decodedReply[2];
    std::size_t last = length + 2; // the checksum's position
    if (decodedLength < last + 1 ||
        board::checksum(decodedReply + 1, length + 1) != decodedReply[last]) {
        // Ask again; the manager sees this reply as failed. A start is never sent
        // twice: the board would begin the count again and pay it twice over; the
        // manager reads what it paid from its next hopper report instead.
        receiveCount = 0;
        if (!sentCarries(CmdHopperStart))
            writeEncoded();
        return;
    }
    if (last < 5) { // no room for the status and the tag
        errorFlags[ReportOther] = 1;
        return;
    }
    lastStatus = decodedReply[3];
    static constexpr std::uint8_t kStatuses[] = {1, 2, 3, 4, 5, 6, 32};
    // Slot 7 collects statuses outside the table: status 32 counts in slot 6, status 9 in slot 7.
    unsigned slot = 7;
    for (unsigned i = 0; i < 7; ++i) {
        if (kStatuses[i] == lastStatus)
            slot = i;
    }
    ++statusCounts[slot];
    if (lastStatus == 4)
        errorFlags[Status4] = 1;
    else if (lastStatus == 5)
        errorFlags[Status5] = 1;
    else if (lastStatus == 32)
        errorFlags[Status32] = 1;
    // Slot 0, status 1, is left out. Good replies do not reset the sum, so the 128 failures need
    // not be consecutive. Clearing the counts afterwards makes the next flag wait for another 128.
    std::uint32_t failing = 0;
    for (unsigned i = 1; i < 8; ++i)
        failing += statusCounts[i];
    if (failing >= 128) {
        errorFlags[FailingStatuses] = 1;
        std::memset(statusCounts, 0, sizeof statusCounts);
    }
    if (lastStatus == 1) {
        replyParsed = parseReports(last) ? 1 : 0;
    } else if (lastStatus == 6) {
        // Reports that come with status 6 are still taken; only the next frame is held back.
        replyParsed = parseReports(last) ? 1 : 0;
        setPause(kStatusPauseMs);
        replyTag = 0xFF;
    }
}

// Reads the reports of decoded bytes 5 up to end (the checksum). A reply whose
// reports and data do not fit its length is refused whole: nothing of it is
// taken, so stale buffer bytes can never become counts.
bool ComIOBoard::parseReports(std::size_t end)
{
    // The first pass only measures. Reports follow the order of the sent commands without
    // repeating their codes. For CmdSwitches and CmdOutputs, both reporting 1, pos goes from 5 to
    // 9 to 10, so end must be at least 10.
    std::size_t pos = 5;
    for (std::int32_t i = 0; i < sentCount; ++i) {
        if (pos >= end) {
            errorFlags[ReportOther] = 1;
            return false;
        }
        std::uint8_t code = sentCommands[i];
        std::size_t data = decodedReply[pos] == 1 && carriesData(code) ? replyDataSize(code) : 0;
        if (pos + 1 + data > end) {
            errorFlags[ReportOther] = 1;
            return false;
        }
        pos += 1 + data;
    }

    // The second pass stores the values and needs no bounds checks, because the first walked the
    // same sizes.
    pos = 5;
    unsigned counter = 0;
    unsigned clears = 0;
    for (std::int32_t i = 0; i < sentCount; ++i) {
        std::uint8_t code = sentCommands[i];
        std::uint8_t report = decodedReply[pos++];
        commandReports[i] = report;
        ++reportCounts[report >= 1 && report <= 6 ? report - 1 : 6];
        if (report >= 2 && report <= 6)
            errorFlags[Report2 + (report - 2)] = 1;
        else if (report != 1)
            errorFlags[ReportOther] = 1;
        // Noted before the skip below, since a refused start carries no data and never reaches the
        // switch.
        if (code == CmdHopperStart && report != 1)
            startRefused = 1;
        // The bit is the clear's place among the frame's clears, not its input number. Failed
        // clears are counted too: if the first fails and the second succeeds, only 0x02 is set.
        if (code == CmdClearCounter && clears++ < 8 && report == 1)
            countersCleared = std::uint8_t(countersCleared | 1u << (clears - 1));
        if (report != 1 || !carriesData(code))
            continue;
        const std::uint8_t* d = decodedReply + pos;
        switch (code) {
        case CmdBoardInfo: {
            // b2 as a 32-bit value, then b1, b3, b4, a zero byte and the two texts.
            std::memset(boardInfo, 0, sizeof boardInfo);
            boardInfo[0] = d[1];
            boardInfo[4] = d[0];
            boardInfo[5] = d[2];
            boardInfo[6] = d[3];
            // Data byte 36 is not stored, but it counts in the size so that the next report is
            // found.
            std::memcpy(boardInfo + 8, d + 4, 32);
            boardInfoValid = 1;
            break;
        }
        case CmdOutputs: outputsAcknowledged = 1; break;
        case CmdSwitches:
            std::memcpy(inputBytes, d, 3);
            inputsReported = 1;
            break;
        case CmdReadCounter:
            if (counter < 2) {
                // The top bit is a separate flag and the other 15 are the count: 0x81, 0x05 gives
                // 261 with the flag set.
                pulseCounts[counter] = std::uint16_t((d[0] & 0x7F) << 8 | d[1]);
                pulseFlags[counter] = d[0] >> 7;
                pulseCountsFresh[counter] = 1;
                ++counter;
            }
            break;
        case CmdHopperPoll:
        case CmdHopperStart:
        case CmdHopperSettle:
            // The three hopper commands share these fields, so the last one answered in a frame is
            // what remains.
            hopperStatus = d[0];
            hopperRemaining = std::uint16_t((d[1] & 0x7F) << 8 | d[2]);
            hopperRemainingFlag = d[1] >> 7;
            hopperFresh = 1;
            if (code == CmdHopperStart)
                startAcknowledged = 1;
            break;
        case CmdPulseReport:
            pulseErrorA = d[0];
            pulseErrorB = d[1];
            lapTime = d[2];
            // The sums build up over replies, while the fields above hold just the latest report.
            pulseErrorSumA = addHeld(pulseErrorSumA, d[0]);
            pulseErrorSumB = addHeld(pulseErrorSumB, d[1]);
            break;
        default: break;
        }
        pos += replyDataSize(code);
    }
    return true;
}

void ComIOBoard::checkTimeout()
{
    if (replyTimedOut())
        errorFlags[ReplyTimeout] = 1;
}

// Searches the commands of the frame last sent, not those being collected for the next one.
bool ComIOBoard::sentCarries(std::uint8_t code) const
{
    for (std::int32_t i = 0; i < sentCount; ++i)
        if (sentCommands[i] == code)
            return true;
    return false;
}

// This also drops PortNotOpened, which the constructor sets once, so that flag has to be read
// before the first clear.
void ComIOBoard::clearErrorFlags() { std::memset(errorFlags, 0, sizeof errorFlags); }

// True when there are no commands at all.
bool ComIOBoard::allReportsOne() const
{
    for (std::int32_t i = 0; i < commandCount; ++i) {
        if (commandReports[i] != 1)
            return false;
    }
    return true;
}

} // namespace app
