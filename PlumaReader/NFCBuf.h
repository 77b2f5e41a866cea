// The send queue of one reader port: 30 finished request frames, their requesters and the port's reply deadline.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pluma {

class PlumaRequester;

class cNFCBuf {
public:
    static constexpr std::size_t kEntries = 30;
    static constexpr std::uint32_t kRetries = 5;
    static constexpr std::uint32_t kReplySpanMs = 1000;

    cNFCBuf();
    cNFCBuf(const cNFCBuf&) = delete;
    cNFCBuf& operator=(const cNFCBuf&) = delete;

    // false, changing nothing, when 30 entries are queued.
    bool push(const std::uint8_t* frame, std::size_t length, std::uint8_t command, int unit, PlumaRequester* requester);
    std::size_t length();
    std::uint8_t headCommand();
    std::uint8_t secondCommand();
    int headUnit();
    PlumaRequester* headRequester();
    std::uint32_t headSent();
    std::size_t headLength();
    // Copies the head into the transmit copy and counts the write.
    std::vector<std::uint8_t> markSent();
    void setHeadDeadline(std::uint32_t spanMs);

    void setPortDeadline(std::uint64_t value);
    std::uint64_t portDeadline();
    bool portDeadlineExpired();
    long long responseTime(); // for log lines only

    // Sets the head's requester (the service always passes none).
    void clearRequester(PlumaRequester* value = nullptr);
    // Forgets a requester that goes away, in every entry; waits for a reply handler
    // running on it to return.
    void forget(PlumaRequester* requester);
    // 0 nothing to do, 1 head removed, 2 head re-armed for another write.
    int releaseCheck();

    std::uint8_t nextSequence();
    void setPort(int value);
    int port();
    std::uint32_t lastStatus();
    void setLastStatus(std::uint32_t value);
    void setLedHold(bool on);
    bool ledHold();

    // Held by the port worker while it runs a requester's reply handler.
    std::mutex& dispatchMutex() { return dispatch; }

private:
    struct Entry {
        std::array<std::uint8_t, 256> frame{};
        std::size_t length = 0;
        std::uint8_t command = 0;
        int unit = -1;
        PlumaRequester* requester = nullptr;
        std::uint32_t sent = 0;
        std::uint64_t deadline = 0;
        std::uint32_t retries = 0;
    };
    void removeHead();

    std::mutex mutex;
    std::mutex dispatch;
    std::array<std::uint8_t, 256> transmit{};
    std::array<Entry, kEntries> queue;
    std::size_t count = 0;
    std::uint32_t status = 255;
    int portNumber = 0;
    std::uint64_t replyDeadline = 0;
    std::uint8_t sequence = 0;
    bool hold = false;
};

} // namespace pluma
