// The simulated I/O board: request decoding, command handling, hopper model and reply faults.
#include "ioboard/IOBoardSim.h"


namespace sim {

namespace {

constexpr std::uint8_t kPaying = 0x10; // hopper byte flag: keep the payout going
constexpr std::uint8_t kIdle = 0x20;   // hopper byte flag in a poll: the game has seen the payout end

void putText(std::vector<std::uint8_t>& out, const std::string& text)
{
    for (std::size_t i = 0; i < 16; ++i)
        out.push_back(i < text.size() ? std::uint8_t(text[i]) : 0);
}

} // namespace

// E0 01 length ... sum, the length counting itself and what follows up to the sum.
IOBoardSim::IOBoardSim(std::string linkPath) : SyncBoard(std::move(linkPath), Framing{2, 3, 3})
{
    start();
}

IOBoardSim::~IOBoardSim() { stop(); }

int IOBoardSim::parameterCount(std::uint8_t code) const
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

bool IOBoardSim::acceptsHeader(const std::vector<std::uint8_t>& frame) const { return frame[2] >= 1; }

std::vector<std::uint8_t> IOBoardSim::answer(const std::vector<std::uint8_t>& frame, std::uint8_t replyStatus)
{
    std::vector<std::uint8_t> body = {replyStatus, 0x00}; // status, tag
    const bool act = replyStatus == 1 || replyStatus == 6;
    std::size_t pos = 3;
    const std::size_t end = frame.size() - 1;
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
        const std::uint8_t report = reportFor(code);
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
                paidToEnd = false;
                running = toPay != 0 && (status & 0x02) == 0;
            } else if (code == 0x6C) {
                std::uint16_t c = std::uint16_t((p[1] << 8 | p[2]) & 0x7FFF);
                stats.settles.push_back(c);
                toPay = c >= toPay ? 0 : std::uint16_t(toPay - c);
                running = false;
            } else if ((p[0] & kPaying) == 0) {
                running = false; // a poll outside a payout halts the hopper
                if ((p[0] & kIdle) != 0)
                    paidToEnd = false;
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
                if (toPay == 0) {
                    running = false;
                    paidToEnd = true;
                }
            }
            std::uint8_t st = std::uint8_t(status | extraStatus | (running ? 0x01 : 0x00));
            body.push_back(st);
            body.push_back(std::uint8_t((toPay >> 8 & 0x7F) | (paidToEnd && toPay == 0 ? 0x80 : 0)));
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
    return body;
}

std::vector<std::uint8_t> IOBoardSim::replyHeader(std::size_t bodySize) const
{
    return {kFrameSync, 0x01, std::uint8_t(bodySize + 1)};
}

// The medal selector's inhibit (output bit 3) is active high, the coin selector's
// (bit 4) active low: with every output off, as at power-on, the coin selector is shut.
bool IOBoardSim::inhibited(unsigned input) const
{
    return input == 12 ? (stats.outputs[0] & 0x08) != 0 : (stats.outputs[0] & 0x10) == 0;
}

IOBoardSim::Insert IOBoardSim::insert(unsigned input, long count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (inhibited(input))
        return Insert::Inhibited;
    if (count < 0 || count > 0x7FFF - long(counters[input]))
        return Insert::OutOfRange;
    counters[input] = std::uint16_t(counters[input] + count);
    return Insert::Taken;
}

IOBoardSim::Insert IOBoardSim::insertMedals(long count) { return insert(12, count); }
IOBoardSim::Insert IOBoardSim::insertCoins(long count) { return insert(13, count); }

bool IOBoardSim::medalSelectorInhibited()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return inhibited(12);
}

bool IOBoardSim::coinSelectorInhibited()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return inhibited(13);
}

void IOBoardSim::setInput(unsigned input, bool high)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (input >= 24)
        return;
    std::uint8_t mask = std::uint8_t(1u << (input % 8));
    inputs[input / 8] = high ? std::uint8_t(inputs[input / 8] | mask) : std::uint8_t(inputs[input / 8] & ~mask);
}

void IOBoardSim::setInfo(const Info& i)
{
    std::lock_guard<std::mutex> lock(mutex_);
    info = i;
}

void IOBoardSim::setPayPerPoll(unsigned medals)
{
    std::lock_guard<std::mutex> lock(mutex_);
    payPerPoll = medals;
}

void IOBoardSim::setHopperStock(long medals)
{
    std::lock_guard<std::mutex> lock(mutex_);
    stock = medals;
}

void IOBoardSim::jamAfter(long medals)
{
    std::lock_guard<std::mutex> lock(mutex_);
    jamIn = medals;
}

void IOBoardSim::clearHopperFault()
{
    std::lock_guard<std::mutex> lock(mutex_);
    status &= std::uint8_t(~0x02);
    jamIn = -1;
    if (stock == 0)
        stock = -1;
}

void IOBoardSim::setExtraStatusBits(std::uint8_t bits)
{
    std::lock_guard<std::mutex> lock(mutex_);
    extraStatus = bits;
}

void IOBoardSim::setPulseReport(std::uint8_t a, std::uint8_t b, std::uint8_t l)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pulseA = a;
    pulseB = b;
    lap = l;
}

void IOBoardSim::setRemaining(std::uint16_t value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    toPay = value;
}

void IOBoardSim::powerCycle()
{
    std::lock_guard<std::mutex> lock(mutex_);
    toPay = 0;
    running = false;
    paidToEnd = false;
    status = 0;
    for (std::uint16_t& c : counters)
        c = 0;
}

IOBoardSim::Seen IOBoardSim::seen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Seen s = stats;
    s.requests = requests_;
    s.badRequests = badRequests_;
    s.frames = frames_;
    s.wire = wire_;
    return s;
}

std::uint16_t IOBoardSim::remaining()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return toPay;
}

bool IOBoardSim::hopperRunning()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return running;
}

} // namespace sim
