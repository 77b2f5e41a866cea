// The simulated control-panel board: request decoding, command handling and reply faults.
#include "panelboard/PanelBoardSim.h"


namespace sim {

namespace {

// Wire bit of each logical button and lamp.
constexpr unsigned kButtonBits[] = {6, 5, 4, 3, 2, 1, 0, 7};
constexpr unsigned kLampBits[] = {6, 5, 4, 3, 2, 1, 0};

} // namespace

// E0 02 node length payload sum.
PanelBoardSim::PanelBoardSim(std::string linkPath) : SyncBoard(std::move(linkPath), Framing{3, 5, 4})
{
    start();
}

PanelBoardSim::~PanelBoardSim() { stop(); }

int PanelBoardSim::parameterCount(std::uint8_t code) const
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

bool PanelBoardSim::acceptsHeader(const std::vector<std::uint8_t>& frame) const { return frame[1] == 0x02; }

std::vector<std::uint8_t> PanelBoardSim::answer(const std::vector<std::uint8_t>& frame, std::uint8_t status)
{
    std::vector<std::uint8_t> body = {status};
    std::size_t pos = 4;
    const std::size_t end = frame.size() - 1;
    while (pos < end) {
        std::uint8_t code = frame[pos];
        int params = parameterCount(code);
        if (params < 0 || pos + 1 + std::size_t(params) > end)
            break;
        const std::uint8_t* p = frame.data() + pos + 1;
        pos += 1 + std::size_t(params);
        if (history_)
            stats.codes.push_back(code);
        const std::uint8_t report = reportFor(code);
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
    return body;
}

std::vector<std::uint8_t> PanelBoardSim::replyHeader(std::size_t bodySize) const
{
    return {kFrameSync, 0x02, 0x01, std::uint8_t(bodySize)};
}

void PanelBoardSim::press(unsigned button, bool down)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (button >= 8)
        return;
    buttons = down ? std::uint8_t(buttons | (1u << button)) : std::uint8_t(buttons & ~(1u << button));
}

void PanelBoardSim::setVersion(const std::string& text, std::uint8_t extra, std::uint16_t value, bool endMark)
{
    std::lock_guard<std::mutex> lock(mutex_);
    version = text;
    versionEndMark = endMark;
    versionExtra = extra;
    versionValue = value;
}

void PanelBoardSim::wrongCode(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex_);
    wrongTimes = times;
}

PanelBoardSim::Seen PanelBoardSim::seen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    Seen s = stats;
    s.requests = requests_;
    s.badRequests = badRequests_;
    s.frames = frames_;
    return s;
}

} // namespace sim
