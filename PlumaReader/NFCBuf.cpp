// The port send queue; every field under its mutex.
#include "NFCBuf.h"

#include <cstring>

#include "PlumaClock.h"
#include "PlumaDebugLog.h"

namespace pluma {

cNFCBuf::cNFCBuf() = default;

bool cNFCBuf::push(const std::uint8_t* frame, std::size_t length, std::uint8_t command, int unit,
                   PlumaRequester* requester)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (count >= kEntries || length > 256)
        return false;
    Entry& e = queue[count++];
    std::memcpy(e.frame.data(), frame, length);
    e.length = length;
    e.command = command;
    e.unit = unit;
    e.requester = requester;
    e.sent = 0;
    e.deadline = 0;
    e.retries = 0;
    return true;
}

std::size_t cNFCBuf::length()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count;
}

std::uint8_t cNFCBuf::headCommand()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count ? queue[0].command : 0;
}

std::uint8_t cNFCBuf::secondCommand()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count > 1 ? queue[1].command : 0;
}

int cNFCBuf::headUnit()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count ? queue[0].unit : -1;
}

PlumaRequester* cNFCBuf::headRequester()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count ? queue[0].requester : nullptr;
}

std::uint32_t cNFCBuf::headSent()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count ? queue[0].sent : 0;
}

std::size_t cNFCBuf::headLength()
{
    std::lock_guard<std::mutex> lock(mutex);
    return count ? queue[0].length : 0;
}

std::vector<std::uint8_t> cNFCBuf::markSent()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (count == 0)
        return {};
    Entry& e = queue[0];
    std::memcpy(transmit.data(), e.frame.data(), e.length);
    ++e.sent;
    return std::vector<std::uint8_t>(transmit.begin(), transmit.begin() + long(e.length));
}

void cNFCBuf::setHeadDeadline(std::uint32_t spanMs)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (count)
        queue[0].deadline = deadlineAfter(spanMs);
}

void cNFCBuf::setPortDeadline(std::uint64_t value)
{
    std::lock_guard<std::mutex> lock(mutex);
    replyDeadline = value;
    plumaLog("SET TIMEOUT :%lu\n", (unsigned long)(value & 0xFFFFFFFFu));
}

std::uint64_t cNFCBuf::portDeadline()
{
    std::lock_guard<std::mutex> lock(mutex);
    return replyDeadline;
}

bool cNFCBuf::portDeadlineExpired()
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::uint32_t now = clockReading();
    if (!deadlinePassed(replyDeadline, now))
        return false;
    plumaLog("TIMEOUT %llu > %llu\n", (unsigned long long)reading64(replyDeadline, now),
             (unsigned long long)replyDeadline);
    return true;
}

long long cNFCBuf::responseTime()
{
    std::lock_guard<std::mutex> lock(mutex);
    return (long long)reading64(replyDeadline, clockReading()) - (long long)replyDeadline + 3000;
}

void cNFCBuf::clearRequester(PlumaRequester* value)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (count == 0)
        return;
    queue[0].requester = value;
    plumaLog("Instance Clear CM:%2x PT:%d U:%d\n", queue[0].command, portNumber, queue[0].unit);
}

void cNFCBuf::forget(PlumaRequester* requester)
{
    std::lock_guard<std::mutex> wait(dispatch);
    std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < count; ++i) {
        if (queue[i].requester == requester)
            queue[i].requester = nullptr;
    }
}

void cNFCBuf::removeHead()
{
    plumaLog("NEXTBUF DELCMD:%02x Port:%d Unit:%d TDX:%d\n", queue[0].command, portNumber, queue[0].unit, int(count));
    for (std::size_t i = 1; i < count; ++i)
        queue[i - 1] = queue[i];
    queue[count - 1] = Entry{};
    --count;
}

int cNFCBuf::releaseCheck()
{
    std::lock_guard<std::mutex> lock(mutex);
    const std::uint32_t now = clockReading();
    if (count == 0 || queue[0].sent == 0)
        return 0;
    Entry& head = queue[0];
    if (head.requester != nullptr) {
        if (!deadlinePassed(head.deadline, now))
            return 0;
        plumaLog("!! Send Buffer Timeout Port:%d UNIT:%d COM:%02x \n", portNumber, head.unit, head.command);
        if (head.retries < kRetries) {
            ++head.retries;
            head.sent = 0;
            plumaLog("!VV! Send Buffer Retry!! \n");
            return 2;
        }
        plumaLog("!XX! Send Buffer Retry MAX Timeout Port:%d UNIT:%d COM:%02x \n", portNumber, head.unit,
                 head.command);
    }
    removeHead();
    return 1;
}

std::uint8_t cNFCBuf::nextSequence()
{
    std::lock_guard<std::mutex> lock(mutex);
    return ++sequence;
}

void cNFCBuf::setPort(int value)
{
    std::lock_guard<std::mutex> lock(mutex);
    portNumber = value;
}

int cNFCBuf::port()
{
    std::lock_guard<std::mutex> lock(mutex);
    return portNumber;
}

std::uint32_t cNFCBuf::lastStatus()
{
    std::lock_guard<std::mutex> lock(mutex);
    return status;
}

void cNFCBuf::setLastStatus(std::uint32_t value)
{
    std::lock_guard<std::mutex> lock(mutex);
    status = value;
}

void cNFCBuf::setLedHold(bool on)
{
    std::lock_guard<std::mutex> lock(mutex);
    hold = on;
}

bool cNFCBuf::ledHold()
{
    std::lock_guard<std::mutex> lock(mutex);
    return hold;
}

} // namespace pluma
