// A 256-byte bit packer, most significant bit of byte 0 first.
#pragma once

#include <cstdint>

namespace app {

class BitDataCompression {
public:
    static constexpr std::uint32_t kBytes = 256;
    static constexpr std::uint32_t kBits = kBytes * 8;

    BitDataCompression() { clear(); }
    virtual ~BitDataCompression() = default;

    bool setData(std::uint32_t count, const std::uint8_t* bytes);
    bool getData(std::uint32_t count, std::uint8_t* out) const;
    // Writes the low n bits of value, highest first; false when they do not fit.
    bool writeBits(std::uint32_t n, std::uint32_t value);
    // Reads n bits (the first becomes the most significant); 0 without moving when they do not fit.
    std::uint32_t readBits(std::uint32_t n);
    void clear();

    std::uint32_t bitPosition() const { return bitPosition_; }

private:
    std::uint32_t bitPosition_ = 0;
    std::uint8_t buffer_[kBytes];
};

} // namespace app
