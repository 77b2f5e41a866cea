// The simulated control-panel board: request decoding, command handling and reply faults.
#include "panelboard/PanelBoardSim.h"

#include <chrono>

namespace sim {

namespace {

constexpr std::uint8_t kSync = 0xE0;
constexpr std::uint8_t kEscape = 0xD0;

// Request bytes after each command code; -1 for a code this board does not know.
int parameterCount(std::uint8_t code)
{
    switch (code) {
    case 0x80: return 3;
    case 0x81: return 2;
    case 0x82: return 1;
    case 0x83: return 66;
    case 0xF0: return 0;
    case 0xF1: return 0;
    default: return -1;
    }
}

// Wire bit of each logical button and lamp.
constexpr unsigned kButtonBits[] = {6, 5, 4, 3, 2, 1, 0, 7};
constexpr unsigned kLampBits[] = {6, 5, 4, 3, 2, 1, 0};

// Whether a request frame carries command code (0: any frame does).
bool carries(const std::vector<std::uint8_t>& frame, std::uint8_t code)
{
    if (code == 0)
        return true;
    std::size_t pos = 4;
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

PanelBoardSim::PanelBoardSim(std::string linkPath) : line(std::move(linkPath))
{
    worker = std::thread([this] { run(); });
}

PanelBoardSim::~PanelBoardSim()
{
    stopping = true;
    worker.join();
}

void PanelBoardSim::run()
{
    std::vector<std::uint8_t> frame;
    bool escaped = false;
    std::uint8_t buf[512];
    while (!stopping) {
        long n = 0;
        if (!held) {
            std::lock_guard<std::mutex> lock(mutex);
            n = line.read(buf, sizeof buf, 0);
        }
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        for (long i = 0; i < n; ++i) {
            std::uint8_t b = buf[i];
            if (b == kSync) {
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
            // E0 02 node length payload checksum
            if (frame.size() >= 4 && frame.size() == std::size_t(frame[3]) + 5) {
                onFrame(frame);
                frame.clear();
            }
        }
    }
}

void PanelBoardSim::onFrame(const std::vector<std::uint8_t>& frame)
{
    std::lock_guard<std::mutex> lock(mutex);
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i)
        sum = std::uint8_t(sum + frame[i]);
    if (sum != frame.back() || frame[1] != 0x02) {
        ++stats.badRequests;
        return;
    }
    ++stats.requests;
    stats.frames.push_back(frame);
    if (strikes(silenceTimes, silenceCode, frame))
        return;
    std::uint8_t status = 1;
    if (statusTimes > 0) {
        status = statusOverride;
        --statusTimes;
    }
    std::vector<std::uint8_t> body = {status};
    std::size_t pos = 4;
    const std::size_t end = frame.size() - 1;
    bool failedOne = false;
    while (pos < end) {
        std::uint8_t code = frame[pos];
        int params = parameterCount(code);
        if (params < 0 || pos + 1 + std::size_t(params) > end)
            break;
        const std::uint8_t* p = frame.data() + pos + 1;
        pos += 1 + std::size_t(params);
        stats.codes.push_back(code);
        std::uint8_t report = 1;
        if (failTimes > 0 && code == failCode) {
            report = failValue;
            failedOne = true;
        }
        std::uint8_t echo = code;
        if (wrongTimes > 0) {
            --wrongTimes;
            echo = std::uint8_t(code ^ 0x01);
        }
        body.push_back(echo);
        body.push_back(report);
        if (report != 1 || status != 1)
            continue;
        switch (code) {
        case 0x81: {
            stats.lampByte = p[0];
            for (unsigned i = 0; i < 7; ++i)
                stats.lamp[i] = (p[0] >> kLampBits[i] & 1) != 0;
            std::uint8_t wire = 0xFF; // active low
            for (unsigned i = 0; i < 8; ++i) {
                if (buttons >> i & 1)
                    wire = std::uint8_t(wire & ~(1u << kButtonBits[i]));
            }
            body.insert(body.end(), {0x00, wire, 0, 0, 0, 0, 0, 0, 0, 0});
            break;
        }
        case 0x83: {
            unsigned display = p[0];
            if (display < 5) {
                std::string text;
                for (int i = 0; i < 64 && p[2 + i] != 0; ++i)
                    text.push_back(char(p[2 + i]));
                stats.texts[display] = text;
                stats.textLengths[display] = p[1];
            }
            ++stats.textFrames;
            break;
        }
        case 0xF0:
            body.insert(body.end(), version.begin(), version.end());
            if (versionEndMark)
                body.push_back(0xFF);
            body.push_back(versionExtra);
            body.push_back(std::uint8_t(versionValue >> 8));
            body.push_back(std::uint8_t(versionValue));
            break;
        case 0xF1:
            for (int i = 0; i < 17; ++i)
                body.push_back(std::uint8_t(i));
            break;
        default: break;
        }
    }
    if (failedOne)
        --failTimes;
    if (strikes(dropTimes, dropCode, frame))
        return;
    sendReply(std::move(body), strikes(checksumTimes, checksumCode, frame));
}

// body: status, then code, report and data per command. Called with the lock held.
void PanelBoardSim::sendReply(std::vector<std::uint8_t> body, bool corrupt)
{
    if (shortAfter > 0) {
        --shortAfter;
    } else if (shortTimes > 0) {
        --shortTimes;
        body.resize(body.size() > 3 ? 3 : body.size()); // status, code and report: the data is cut off
    }
    std::vector<std::uint8_t> frame = {kSync, 0x02, 0x01, std::uint8_t(body.size())};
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

void PanelBoardSim::press(unsigned button, bool down)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (button >= 8)
        return;
    buttons = down ? std::uint8_t(buttons | (1u << button)) : std::uint8_t(buttons & ~(1u << button));
}

void PanelBoardSim::setVersion(const std::string& text, std::uint8_t extra, std::uint16_t value, bool endMark)
{
    std::lock_guard<std::mutex> lock(mutex);
    version = text;
    versionEndMark = endMark;
    versionExtra = extra;
    versionValue = value;
}

void PanelBoardSim::replyStatus(std::uint8_t status, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    statusOverride = status;
    statusTimes = times;
}

void PanelBoardSim::failReport(std::uint8_t code, std::uint8_t report, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    failCode = code;
    failValue = report;
    failTimes = times;
}

void PanelBoardSim::wrongCode(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    wrongTimes = times;
}

void PanelBoardSim::badChecksum(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    checksumTimes = times;
    checksumCode = code;
}

void PanelBoardSim::shortReply(unsigned times, unsigned after)
{
    std::lock_guard<std::mutex> lock(mutex);
    shortTimes = times;
    shortAfter = after;
}

void PanelBoardSim::noSync(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    noSyncTimes = times;
}

void PanelBoardSim::silence(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    silenceTimes = times;
    silenceCode = code;
}

void PanelBoardSim::dropReply(unsigned times, std::uint8_t code)
{
    std::lock_guard<std::mutex> lock(mutex);
    dropTimes = times;
    dropCode = code;
}

void PanelBoardSim::hold(bool on) { held = on; }

void PanelBoardSim::hangUp()
{
    std::lock_guard<std::mutex> lock(mutex);
    line.hangUp();
}

void PanelBoardSim::plugIn()
{
    std::lock_guard<std::mutex> lock(mutex);
    line.plugIn();
}

PanelBoardSim::Seen PanelBoardSim::seen()
{
    std::lock_guard<std::mutex> lock(mutex);
    return stats;
}

unsigned PanelBoardSim::requestCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return stats.requests;
}

} // namespace sim
