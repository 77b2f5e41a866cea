// The simulated I/O board: request decoding, command handling, hopper model and reply faults.
#include "ioboard/IOBoardSim.h"

#include <chrono>

namespace sim {

namespace {

constexpr std::uint8_t kSync = 0xE0;
constexpr std::uint8_t kEscape = 0xD0;
constexpr std::uint8_t kPaying = 0x10; // hopper byte flag: keep the payout going

// Parameter bytes after each command code; -1 for a code this board does not know.
int parameterCount(std::uint8_t code)
{
    switch (code) {
    case 0x60: return 0;
    case 0x61: return 4;
    case 0x63: return 3;
    case 0x65: return 0;
    case 0x66: return 1;
    case 0x67: return 1;
    case 0x6A: return 1;
    case 0x6B: return 3;
    case 0x6C: return 3;
    case 0x71: return 1;
    case 0x75: return 1;
    default: return -1;
    }
}

void putText(std::vector<std::uint8_t>& out, const std::string& text)
{
    for (std::size_t i = 0; i < 16; ++i)
        out.push_back(i < text.size() ? std::uint8_t(text[i]) : 0);
}

// Whether a request frame carries command code (0: any frame does).
bool carries(const std::vector<std::uint8_t>& frame, std::uint8_t code)
{
    if (code == 0)
        return true;
    std::size_t pos = 3;
    while (pos + 1 < frame.size()) {
        if (frame[pos] == code)
            return true;
        int params = parameterCount(frame[pos]);
        if (params < 0)
            return false;
        pos += 1 + std::size_t(params);
    }
    return false;
}

// Takes one use of a fault when the frame matches it.
bool strikes(unsigned& times, std::uint8_t code, const std::vector<std::uint8_t>& frame)
{
    if (times == 0 || !carries(frame, code))
        return false;
    --times;
    return true;
}

} // namespace

IOBoardSim::IOBoardSim(std::string linkPath) : line(std::move(linkPath))
{
    worker = std::thread([this] { run(); });
}

IOBoardSim::~IOBoardSim()
{
    stopping = true;
    worker.join();
}

void IOBoardSim::run()
{
    std::vector<std::uint8_t> frame; // decoded bytes of the frame being received
    bool escaped = false;
    std::uint8_t buf[512];
    while (!stopping) {
        if (held) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        long n;
        {
            // The line may be swapped by hangUp/plugIn; read under the lock with a short wait.
            std::lock_guard<std::mutex> lock(mutex);
            n = line.read(buf, sizeof buf, 0);
        }
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stats.wire.size() < 65536)
                stats.wire.insert(stats.wire.end(), buf, buf + n);
        }
        for (long i = 0; i < n; ++i) {
            std::uint8_t b = buf[i];
            if (b == kSync) { // a sync byte always starts a frame
                if (!frame.empty()) {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++stats.badRequests;
                }
                frame.assign(1, kSync);
                escaped = false;
                continue;
            }
            if (frame.empty())
                continue;
            if (b == kEscape && !escaped) {
                escaped = true;
                continue;
            }
            frame.push_back(escaped ? std::uint8_t(b + 1) : b);
            escaped = false;
            if (frame.size() >= 3 && frame.size() == std::size_t(frame[2]) + 3) {
                onFrame(frame);
                frame.clear();
            }
        }
    }
}

void IOBoardSim::onFrame(const std::vector<std::uint8_t>& frame)
{
    std::lock_guard<std::mutex> lock(mutex);
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i)
        sum = std::uint8_t(sum + frame[i]);
    if (sum != frame.back() || frame[2] < 1) {
        ++stats.badRequests;
        return;
    }
    ++stats.requests;
    stats.frames.push_back(frame);
    if (strikes(silenceTimes, silenceCode, frame))
        return;

    std::uint8_t replyStatus = 1;
    if (statusTimes > 0) {
        replyStatus = replyStatusOverride;
        --statusTimes;
    }
    std::vector<std::uint8_t> body = {replyStatus, 0x00}; // status, tag
    const bool act = replyStatus == 1 || replyStatus == 6;
    std::size_t pos = 3;
    const std::size_t end = frame.size() - 1;
    bool failedOne = false;
    while (pos < end) {
        std::uint8_t code = frame[pos];
        int params = parameterCount(code);
        if (params < 0 || pos + 1 + std::size_t(params) > end) {
            body.push_back(code);
            body.push_back(2); // unknown command: the rest of the frame cannot be read
            break;
        }
        const std::uint8_t* p = frame.data() + pos + 1;
        pos += 1 + std::size_t(params);
        std::uint8_t report = 1;
        if (failTimes > 0 && code == failCode) {
            report = failValue;
            failedOne = true;
        }
        body.push_back(report);
        if (report != 1 || !act)
            continue;
        switch (code) {
        case 0x60:
            body.insert(body.end(), {info.b1, info.b2, info.b3, info.b4});
            putText(body, info.text1);
            putText(body, info.text2);
            body.push_back(0);
            break;
        case 0x61:
            stats.maxPulse = p[1];
            stats.minPulse = p[2];
            break;
        case 0x63:
            for (int i = 0; i < 3; ++i)
                stats.outputs[i] = p[i];
            break;
        case 0x65: body.insert(body.end(), inputs, inputs + 3); break;
        case 0x66: {
            std::uint16_t c = p[0] < 24 ? counters[p[0]] : 0;
            body.push_back(std::uint8_t((c >> 8) & 0x7F));
            body.push_back(std::uint8_t(c));
            break;
        }
        case 0x67:
            if (p[0] < 24)
                counters[p[0]] = 0;
            break;
        case 0x6A:
        case 0x6B:
        case 0x6C: {
            if (code == 0x6B) {
                toPay = std::uint16_t((p[1] << 8 | p[2]) & 0x7FFF);
                stats.starts.push_back(toPay);
                running = toPay != 0 && (status & 0x02) == 0;
            } else if (code == 0x6C) {
                std::uint16_t c = std::uint16_t((p[1] << 8 | p[2]) & 0x7FFF);
                stats.settles.push_back(c);
                toPay = c >= toPay ? 0 : std::uint16_t(toPay - c);
                running = false;
            } else if ((p[0] & kPaying) == 0) {
                running = false; // a poll outside a payout halts the hopper
            }
            if (running && (code == 0x6A || code == 0x6B)) {
                for (unsigned k = 0; k < payPerPoll && toPay > 0; ++k) {
                    if (stock == 0 || jamIn == 0) {
                        status |= 0x02;
                        running = false;
                        break;
                    }
                    --toPay;
                    ++stats.medalsPaid;
                    if (stock > 0)
                        --stock;
                    if (jamIn > 0)
                        --jamIn;
                }
                if (toPay == 0)
                    running = false;
            }
            std::uint8_t st = std::uint8_t(status | extraStatus | (running ? 0x01 : 0x00));
            body.push_back(st);
            body.push_back(std::uint8_t((toPay >> 8) & 0x7F));
            body.push_back(std::uint8_t(toPay));
            break;
        }
        case 0x71:
            body.insert(body.end(), {pulseA, pulseB, lap});
            break;
        case 0x75: stats.enabled = true; break;
        default: break;
        }
    }
    if (failedOne)
        --failTimes;
    if (strikes(dropTimes, dropCode, frame))
        return;
    sendReply(std::move(body), strikes(checksumTimes, checksumCode, frame));
}

// body: status, tag, reports and data. Called with the lock held.
void IOBoardSim::sendReply(std::vector<std::uint8_t> body, bool corrupt)
{
    if (shortAfter > 0) {
        --shortAfter;
    } else if (shortTimes > 0) {
        --shortTimes;
        body.resize(body.size() > 3 ? 3 : body.size()); // keep status, tag and one report
    }
    std::vector<std::uint8_t> frame = {kSync, 0x01, std::uint8_t(body.size() + 1)};
    frame.insert(frame.end(), body.begin(), body.end());
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i < frame.size(); ++i)
        sum = std::uint8_t(sum + frame[i]);
    if (corrupt)
        sum = std::uint8_t(sum ^ 0x5A);
    frame.push_back(sum);
    std::vector<std::uint8_t> wire;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        std::uint8_t b = frame[i];
        if (i > 0 && (b == kSync || b == kEscape)) {
            wire.push_back(kEscape);
            wire.push_back(std::uint8_t(b - 1));
        } else {
            wire.push_back(b);
        }
    }
    if (noSyncTimes > 0) {
        --noSyncTimes;
        wire[0] = 0x55;
    }
    line.write(wire.data(), wire.size());
}

void IOBoardSim::insertMedals(unsigned count)
{
    std::lock_guard<std::mutex> lock(mutex);
    counters[12] = std::uint16_t((counters[12] + count) & 0x7FFF);
}

void IOBoardSim::insertCoins(unsigned count)
{
    std::lock_guard<std::mutex> lock(mutex);
    counters[13] = std::uint16_t((counters[13] + count) & 0x7FFF);
}

void IOBoardSim::setInput(unsigned input, bool high)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (input >= 24)
        return;
    std::uint8_t mask = std::uint8_t(1u << (input % 8));
    inputs[input / 8] = high ? std::uint8_t(inputs[input / 8] | mask) : std::uint8_t(inputs[input / 8] & ~mask);
}

void IOBoardSim::setInfo(const Info& i)
{
    std::lock_guard<std::mutex> lock(mutex);
    info = i;
}

void IOBoardSim::setPayPerPoll(unsigned medals)
{
    std::lock_guard<std::mutex> lock(mutex);
    payPerPoll = medals;
}

void IOBoardSim::setHopperStock(long medals)
{
    std::lock_guard<std::mutex> lock(mutex);
    stock = medals;
}

void IOBoardSim::jamAfter(long medals)
{
    std::lock_guard<std::mutex> lock(mutex);
    jamIn = medals;
}

void IOBoardSim::clearHopperFault()
{
    std::lock_guard<std::mutex> lock(mutex);
    status &= std::uint8_t(~0x02);
    jamIn = -1;
    if (stock == 0)
        stock = -1;
}

void IOBoardSim::setExtraStatusBits(std::uint8_t bits)
{
    std::lock_guard<std::mutex> lock(mutex);
    extraStatus = bits;
}

void IOBoardSim::setPulseReport(std::uint8_t a, std::uint8_t b, std::uint8_t l)
{
    std::lock_guard<std::mutex> lock(mutex);
    pulseA = a;
    pulseB = b;
    lap = l;
}

void IOBoardSim::setRemaining(std::uint16_t value)
{
    std::lock_guard<std::mutex> lock(mutex);
    toPay = value;
}

void IOBoardSim::powerCycle()
{
    std::lock_guard<std::mutex> lock(mutex);
    toPay = 0;
    running = false;
    status = 0;
    for (std::uint16_t& c : counters)
        c = 0;
}

void IOBoardSim::replyStatus(std::uint8_t value, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    replyStatusOverride = value;
    statusTimes = times;
}

void IOBoardSim::failReport(std::uint8_t code, std::uint8_t report, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    failCode = code;
    failValue = report;
    failTimes = times;
}

void IOBoardSim::badChecksum(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    checksumTimes = times;
    checksumCode = code;
}

void IOBoardSim::shortReply(unsigned times, unsigned after)
{
    std::lock_guard<std::mutex> lock(mutex);
    shortTimes = times;
    shortAfter = after;
}

void IOBoardSim::hold(bool on) { held = on; }

void IOBoardSim::noSync(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    noSyncTimes = times;
}

void IOBoardSim::silence(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    silenceTimes = times;
    silenceCode = code;
}

void IOBoardSim::dropReply(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    dropTimes = times;
    dropCode = code;
}

void IOBoardSim::hangUp()
{
    std::lock_guard<std::mutex> lock(mutex);
    line.hangUp();
}

void IOBoardSim::plugIn()
{
    std::lock_guard<std::mutex> lock(mutex);
    line.plugIn();
}

IOBoardSim::Seen IOBoardSim::seen()
{
    std::lock_guard<std::mutex> lock(mutex);
    return stats;
}

unsigned IOBoardSim::requestCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return stats.requests;
}

std::uint16_t IOBoardSim::remaining()
{
    std::lock_guard<std::mutex> lock(mutex);
    return toPay;
}

bool IOBoardSim::hopperRunning()
{
    std::lock_guard<std::mutex> lock(mutex);
    return running;
}

} // namespace sim
