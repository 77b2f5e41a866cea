// The 0xE0-synced serial frames of the simulated boards and reader: decoding, escaping, checksums.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

constexpr std::uint8_t kFrameSync = 0xE0;
constexpr std::uint8_t kFrameEscape = 0xD0; // the next byte is one less than the one it stands for

// Turns received bytes into frames. A frame starts at a sync byte, which is never escaped; its
// length byte at lengthAt (counted from the sync) plus lengthExtra gives the decoded size.
class SyncFrameDecoder {
public:
    enum class Step { More, Complete, Broken }; // Broken: a sync cut the frame being received

    SyncFrameDecoder(std::size_t lengthAt, std::size_t lengthExtra) : lengthAt_(lengthAt), lengthExtra_(lengthExtra) {}

    Step feed(std::uint8_t byte);
    // The frame just completed (valid until the next feed).
    const std::vector<std::uint8_t>& frame() const { return frame_; }

private:
    std::size_t lengthAt_, lengthExtra_;
    std::vector<std::uint8_t> frame_;
    bool escaped_ = false;
    bool complete_ = false;
};

// The byte sum of frame[1] up to the last byte, which is where the sum itself stands.
std::uint8_t syncFrameSum(const std::vector<std::uint8_t>& frame);
bool syncFrameSumHolds(const std::vector<std::uint8_t>& frame);

// The frame as sent: sync and escape bytes from firstEscaped on go out as escape, byte - 1.
std::vector<std::uint8_t> escapeSyncFrame(const std::vector<std::uint8_t>& frame, std::size_t firstEscaped = 1);

} // namespace sim
