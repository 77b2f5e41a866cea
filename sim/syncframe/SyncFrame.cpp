// The 0xE0-synced serial frames of the simulated boards and reader.
#include "syncframe/SyncFrame.h"

namespace sim {

SyncFrameDecoder::Step SyncFrameDecoder::feed(std::uint8_t b)
{
    if (complete_) {
        frame_.clear();
        complete_ = false;
    }
    if (b == kFrameSync) {
        const bool cut = !frame_.empty();
        frame_.assign(1, kFrameSync);
        escaped_ = false;
        return cut ? Step::Broken : Step::More;
    }
    if (frame_.empty())
        return Step::More;
    if (b == kFrameEscape && !escaped_) {
        escaped_ = true;
        return Step::More;
    }
    frame_.push_back(escaped_ ? std::uint8_t(b + 1) : b);
    escaped_ = false;
    if (frame_.size() > lengthAt_ && frame_.size() == std::size_t(frame_[lengthAt_]) + lengthExtra_) {
        complete_ = true;
        return Step::Complete;
    }
    return Step::More;
}

std::uint8_t syncFrameSum(const std::vector<std::uint8_t>& frame)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < frame.size(); ++i)
        sum = std::uint8_t(sum + frame[i]);
    return sum;
}

bool syncFrameSumHolds(const std::vector<std::uint8_t>& frame)
{
    return frame.size() >= 2 && syncFrameSum(frame) == frame.back();
}

std::vector<std::uint8_t> escapeSyncFrame(const std::vector<std::uint8_t>& frame, std::size_t firstEscaped)
{
    std::vector<std::uint8_t> wire;
    wire.reserve(frame.size() + 8);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const std::uint8_t b = frame[i];
        if (i >= firstEscaped && (b == kFrameSync || b == kFrameEscape)) {
            wire.push_back(kFrameEscape);
            wire.push_back(std::uint8_t(b - 1));
        } else {
            wire.push_back(b);
        }
    }
    return wire;
}

} // namespace sim
