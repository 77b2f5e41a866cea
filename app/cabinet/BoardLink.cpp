// The boards' shared frame link: command lists, stuffed frames, reply completion and the reply time limit.
#include "cabinet/BoardLink.h"

#include <algorithm>
#include <cstring>

#include "BoardFrame_c.h"

namespace app {

// Carries one request at a time to a board and collects its reply. Commands gather in the payload,
// sendFrame wraps and stuffs them, and writeEncoded starts the wait. After that readReply and
// replyTimedOut are polled; whichever finishes first ends the wait. A non-zero sendTime marks a
// running time limit.
BoardLink::BoardLink(BoardClock clockFn, std::uint32_t payloadLimit, std::uint32_t replyTimeoutMs)
    : clock(clockFn ? clockFn : systemBoardClock), payloadLimit_(payloadLimit), replyTimeoutMs_(replyTimeoutMs)
{
}

void BoardLink::clearCommandList()
{
    std::memset(commandList, 0, sizeof commandList);
    std::memset(commandReports, 0, sizeof commandReports);
    commandCount = 0;
}

bool BoardLink::appendCommand(const std::uint8_t* bytes, std::size_t count)
{
    // With a limit of 100 and 90 bytes already in, a command of 8 bytes fits and one of 9 is
    // refused.
    if (commandCount >= std::int32_t(kMaxCommands) || payloadLength + count + 1 >= payloadLimit_)
        return false;
    std::memcpy(payload + payloadLength, bytes, count);
    payloadLength += std::uint32_t(count);
    commandReports[commandCount] = 0;
    commandList[commandCount++] = bytes[0];
    return true;
}

void BoardLink::sendFrame(const std::uint8_t* header, std::size_t headerLength)
{
    std::uint8_t frame[kBufferSize + 8];
    std::memcpy(frame, header, headerLength);
    std::memcpy(frame + headerLength, payload, payloadLength);
    const std::size_t body = headerLength + payloadLength;
    // Summed over the plain bytes before stuffing, so the checksum byte itself gets stuffed when
    // it equals 0xE0 or 0xD0.
    frame[body] = board::checksum(frame + 1, body - 1);
    encodedLength = std::uint32_t(board::escape(frame, body + 1, encoded, sizeof encoded));
    // Kept apart so the next list can be built while this request's reply is still due.
    std::memcpy(sentCommands, commandList, sizeof sentCommands);
    sentCount = commandCount;
    std::memset(commandReports, 0, sizeof commandReports); // a reply without reports counts as failed
    writeEncoded();
}

void BoardLink::writeEncoded()
{
    if (port.isOpen())
        port.write(encoded, encodedLength);
    // The wait starts even with the port closed, so a missing board ends in the ordinary time-out.
    waiting = 1;
    receiveCount = 0;
    sendTime = clock();
    if (sendTime == 0)
        sendTime = 1; // 0 means "no reply awaited"
}

BoardLink::ReplyRead BoardLink::readReply(std::size_t lengthAt, std::size_t overhead)
{
    const std::uint32_t queued = port.pollErrors();
    if (queued != 0) {
        // Bytes that would fill the buffer discard what was collected, and reading starts over at
        // the front.
        if (receiveCount + queued >= kBufferSize)
            receiveCount = 0;
        const std::uint32_t room = std::uint32_t(kBufferSize) - receiveCount;
        receiveCount += port.read(receiveBuffer + receiveCount, std::min(queued, room));
    }
    if (receiveCount == 0)
        return ReplyRead::Nothing;
    if (receiveBuffer[0] != board::kSync)
        return ReplyRead::NoSync; // never completes; the time-out follows
    if (receiveCount <= lengthAt)
        return ReplyRead::Nothing;
    // A length byte of 5 with an overhead of 4 waits for 9 decoded bytes.
    const std::size_t wanted = std::size_t(receiveBuffer[lengthAt]) + overhead;
    if (!board::holdsFrame(receiveBuffer, receiveCount, wanted))
        return ReplyRead::Nothing;
    waiting = 0;
    replyReceived = 1;
    sendTime = 0;
    ++repliesReceived;
    decodedLength = std::uint32_t(board::unescape(receiveBuffer, receiveCount, decodedReply, wanted));
    receiveCount = 0; // the reply is taken once; only one request is ever outstanding
    return ReplyRead::Complete;
}

bool BoardLink::replyTimedOut()
{
    if (sendTime == 0)
        return false;
    const std::uint32_t now = clock();
    // Also taken when the millisecond counter wraps: sent at 4294967290 and read at 4, the limit
    // is counted anew from 4.
    if (now < sendTime) { // the clock went backwards
        sendTime = now == 0 ? 1 : now;
        return false;
    }
    if (now - sendTime < replyTimeoutMs_)
        return false;
    sendTime = 0;
    waiting = 0;
    return true;
}

} // namespace app
