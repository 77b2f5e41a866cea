// The common half of the simulated boards: reading, fault scripting and reply framing.
#include "syncframe/SyncBoard.h"

#include <chrono>

#include <poll.h>

namespace sim {

SyncBoard::SyncBoard(std::string linkPath, Framing framing) : line_(std::move(linkPath)), framing_(framing) {}

SyncBoard::~SyncBoard() { stop(); }

void SyncBoard::start() { worker_ = std::thread([this] { run(); }); }

void SyncBoard::stop()
{
    stopping_ = true;
    if (worker_.joinable())
        worker_.join();
}

void SyncBoard::run()
{
    SyncFrameDecoder decoder(framing_.lengthAt, framing_.lengthExtra);
    std::uint8_t buf[512];
    while (!stopping_) {
        if (held_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // The line may be swapped by hangUp/plugIn: wait on its descriptor outside the lock (a
        // swapped one only ends the wait early or late), then read under the lock without waiting.
        // The bounded wait lets stop() and a swap be seen; a request wakes it at once.
        int fd = -1;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            fd = line_.descriptor();
        }
        if (fd < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 20);
        long n = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            n = line_.read(buf, sizeof buf, 0);
            if (n > 0 && history_ && wire_.size() < 65536)
                wire_.insert(wire_.end(), buf, buf + n);
        }
        if (n <= 0) {
            // A hung-up peer reads as ready at once: no spin while the game has its side closed.
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        for (long i = 0; i < n; ++i) {
            switch (decoder.feed(buf[i])) {
            case SyncFrameDecoder::Step::Broken: {
                std::lock_guard<std::mutex> lock(mutex_);
                ++badRequests_;
                break;
            }
            case SyncFrameDecoder::Step::Complete: onFrame(decoder.frame()); break;
            case SyncFrameDecoder::Step::More: break;
            }
        }
    }
}

void SyncBoard::onFrame(const std::vector<std::uint8_t>& frame)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!syncFrameSumHolds(frame) || !acceptsHeader(frame)) {
        ++badRequests_;
        return;
    }
    ++requests_;
    if (history_)
        frames_.push_back(frame);
    if (strikes(silenceTimes_, silenceCode_, frame))
        return;
    std::uint8_t status = 1;
    if (statusTimes_ > 0) {
        status = statusOverride_;
        --statusTimes_;
    }
    failedThisFrame_ = false;
    std::vector<std::uint8_t> body = answer(frame, status);
    if (failedThisFrame_)
        --failTimes_;
    if (strikes(dropTimes_, dropCode_, frame))
        return;
    sendReply(std::move(body), strikes(checksumTimes_, checksumCode_, frame));
}

std::uint8_t SyncBoard::reportFor(std::uint8_t code)
{
    if (failTimes_ == 0 || code != failCode_)
        return 1;
    failedThisFrame_ = true;
    return failValue_;
}

// Under the lock.
void SyncBoard::sendReply(std::vector<std::uint8_t> body, bool corrupt)
{
    if (shortAfter_ > 0) {
        --shortAfter_;
    } else if (shortTimes_ > 0) {
        --shortTimes_;
        body.resize(body.size() > 3 ? 3 : body.size()); // status, tag or first code, and one report stay
    }
    std::vector<std::uint8_t> frame = replyHeader(body.size());
    frame.insert(frame.end(), body.begin(), body.end());
    frame.push_back(0);
    std::uint8_t sum = syncFrameSum(frame);
    frame.back() = corrupt ? std::uint8_t(sum ^ 0x5A) : sum;
    std::vector<std::uint8_t> wire = escapeSyncFrame(frame);
    if (noSyncTimes_ > 0) {
        --noSyncTimes_;
        wire[0] = 0x55;
    }
    line_.write(wire.data(), wire.size());
}

// Whether a request frame carries command code (0: any frame does).
bool SyncBoard::carries(const std::vector<std::uint8_t>& frame, std::uint8_t code) const
{
    if (code == 0)
        return true;
    std::size_t pos = framing_.firstCommand;
    while (pos + 1 < frame.size()) {
        if (frame[pos] == code)
            return true;
        const int params = parameterCount(frame[pos]);
        if (params < 0)
            return false;
        pos += 1 + std::size_t(params);
    }
    return false;
}

// Takes one use of a fault when the frame matches it.
bool SyncBoard::strikes(unsigned& times, std::uint8_t code, const std::vector<std::uint8_t>& frame) const
{
    if (times == 0 || !carries(frame, code))
        return false;
    --times;
    return true;
}

void SyncBoard::replyStatus(std::uint8_t value, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    statusOverride_ = value;
    statusTimes_ = times;
}

void SyncBoard::failReport(std::uint8_t code, std::uint8_t report, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    failCode_ = code;
    failValue_ = report;
    failTimes_ = times;
}

void SyncBoard::badChecksum(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    checksumTimes_ = times;
    checksumCode_ = code;
}

void SyncBoard::shortReply(unsigned times, unsigned after)
{
    std::lock_guard<std::mutex> lock(mutex_);
    shortTimes_ = times;
    shortAfter_ = after;
}

void SyncBoard::noSync(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    noSyncTimes_ = times;
}

void SyncBoard::silence(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    silenceTimes_ = times;
    silenceCode_ = code;
}

void SyncBoard::dropReply(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    dropTimes_ = times;
    dropCode_ = code;
}

void SyncBoard::hold(bool on) { held_ = on; }

void SyncBoard::keepHistory(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    history_ = on;
}

void SyncBoard::hangUp()
{
    std::lock_guard<std::mutex> lock(mutex_);
    line_.hangUp();
}

void SyncBoard::plugIn()
{
    std::lock_guard<std::mutex> lock(mutex_);
    line_.plugIn();
}

unsigned SyncBoard::requestCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

} // namespace sim
