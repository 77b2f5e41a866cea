// Bit-level writing and reading over a fixed buffer.
#include "cabinet/BitDataCompression.h"

#include <cstring>

namespace app {

// Packs values of up to 32 bits into a fixed buffer, highest bit first, with one cursor shared by
// writing and reading. Both setData and clear rewind that cursor, so packed data is read back by
// taking it out with getData and loading it with setData.
bool BitDataCompression::setData(std::uint32_t count, const std::uint8_t* bytes)
{
    if (count >= kBytes)
        return false;
    std::memcpy(buffer_, bytes, count);
    bitPosition_ = 0;
    return true;
}

bool BitDataCompression::getData(std::uint32_t count, std::uint8_t* out) const
{
    if (count >= kBytes)
        return false;
    std::memcpy(out, buffer_, count);
    return true;
}

bool BitDataCompression::writeBits(std::uint32_t n, std::uint32_t value)
{
    if (n > 32 || bitPosition_ + n > kBits)
        return false;
    for (std::uint32_t k = n; k-- > 0; ++bitPosition_) {
        // Bit position 10 is byte 1 with mask 0x20. Zero bits are cleared explicitly, so a write
        // replaces whatever was there.
        const std::uint8_t mask = std::uint8_t(0x80u >> (bitPosition_ % 8));
        if ((value >> k) & 1)
            buffer_[bitPosition_ / 8] |= mask;
        else
            buffer_[bitPosition_ / 8] &= std::uint8_t(~mask);
    }
    return true;
}

std::uint32_t BitDataCompression::readBits(std::uint32_t n)
{
    if (n > 32 || bitPosition_ + n > kBits)
        return 0;
    std::uint32_t value = 0;
    for (std::uint32_t k = 0; k < n; ++k, ++bitPosition_)
        value = value << 1 | ((buffer_[bitPosition_ / 8] >> (7 - bitPosition_ % 8)) & 1);
    return value;
}

void BitDataCompression::clear()
{
    bitPosition_ = 0;
    std::memset(buffer_, 0, kBytes);
}

} // namespace app
