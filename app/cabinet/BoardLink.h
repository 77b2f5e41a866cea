// The frame link both cabinet boards speak: the frame being built, the request on the line and the reply being read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cabinet/BoardServices.h"
#include "cabinet/SerialPort.h"

namespace app {

class BoardLink {
public:
    static constexpr std::size_t kBufferSize = 4096;
    static constexpr std::size_t kMaxCommands = 20;

    BoardLink(const BoardLink&) = delete;
    BoardLink& operator=(const BoardLink&) = delete;

    void clearCommandList();
    bool isReplyReceived() const { return replyReceived != 0; }
    void clearReplyReceived() { replyReceived = 0; }
    bool isWaiting() const { return waiting != 0; }
    std::uint32_t replyCount() const { return repliesReceived; } // complete replies, for the test pages

protected:
    // payloadLimit: a command is dropped unless payload + command + 1 stays below it.
    BoardLink(BoardClock clock, std::uint32_t payloadLimit, std::uint32_t replyTimeoutMs);
    ~BoardLink() = default;

    // Appends a command (its code first) to the frame; false when it does not
    // fit, in which case it is dropped without notice.
    bool appendCommand(const std::uint8_t* bytes, std::size_t count);
    // Sends header (the sync byte first), the payload and the checksum of all
    // but the sync byte, stuffed; the command list becomes the one sent.
    void sendFrame(const std::uint8_t* header, std::size_t headerLength);
    // Writes the encoded frame again and waits for its reply.
    void writeEncoded();

    enum class ReplyRead { Nothing, NoSync, Complete };
    // Takes what the port holds. A reply is complete when the byte at lengthAt
    // plus overhead decoded bytes are in; it is then in decodedReply, taken once.
    ReplyRead readReply(std::size_t lengthAt, std::size_t overhead);
    // True once when an awaited reply is overdue; the wait then ends.
    bool replyTimedOut();

    BoardClock clock;
    SerialPort port;
    std::uint8_t node = 1;

    std::uint8_t payload[kBufferSize] = {};
    std::uint32_t payloadLength = 0;
    std::uint8_t encoded[kBufferSize] = {};
    std::uint32_t encodedLength = 0;
    std::uint8_t receiveBuffer[kBufferSize] = {};
    std::uint32_t receiveCount = 0;
    std::uint8_t decodedReply[kBufferSize] = {};
    std::uint32_t decodedLength = 0;
    std::uint8_t waiting = 0;
    std::uint8_t replyReceived = 0;
    std::uint32_t sendTime = 0; // 0: no reply awaited

    std::uint8_t commandList[kMaxCommands] = {};
    std::uint8_t commandReports[kMaxCommands] = {};
    std::int32_t commandCount = 0;
    // The command list as it was sent: a reply is read against the request it answers.
    std::uint8_t sentCommands[kMaxCommands] = {};
    std::int32_t sentCount = 0;
    std::uint32_t repliesReceived = 0;

private:
    std::uint32_t payloadLimit_;
    std::uint32_t replyTimeoutMs_;
};

} // namespace app
