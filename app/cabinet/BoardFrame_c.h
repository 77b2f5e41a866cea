// Private Part: the byte stuffing and checksum shared by the I/O and control-panel board frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace app::board {

constexpr std::uint8_t kSync = 0xE0;
constexpr std::uint8_t kEscape = 0xD0;
constexpr std::size_t kBufferSize = 4096;

inline std::uint8_t checksum(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = std::uint8_t(sum + bytes[i]);
    return sum;
}

// Copies frame[0] (the sync byte) as it is and sends every later 0xE0 or 0xD0 as
// 0xD0, value - 1. Returns the encoded length, 0 when it does not fit.
inline std::size_t escape(const std::uint8_t* frame, std::size_t count, std::uint8_t* out, std::size_t capacity)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t b = frame[i];
        bool stuffed = i > 0 && (b == kSync || b == kEscape);
        if (n + (stuffed ? 2 : 1) > capacity)
            return 0;
        if (stuffed) {
            out[n++] = kEscape;
            out[n++] = std::uint8_t(b - 1);
        } else {
            out[n++] = b;
        }
    }
    return n;
}

// Whether received bytes hold a whole frame of `wanted` decoded bytes: the last
// byte is not a pending escape and enough bytes other than 0xD0 are in.
inline bool holdsFrame(const std::uint8_t* raw, std::size_t count, std::size_t wanted)
{
    if (count < wanted || raw[count - 1] == kEscape)
        return false;
    std::size_t plain = 0;
    for (std::size_t i = 0; i < count; ++i)
        plain += raw[i] != kEscape ? 1 : 0;
    return plain >= wanted;
}

// Turns 0xD0, x back into x + 1 for the first `wanted` decoded bytes; returns
// how many were decoded.
inline std::size_t unescape(const std::uint8_t* raw, std::size_t count, std::uint8_t* out, std::size_t wanted)
{
    std::size_t n = 0;
    std::size_t i = 0;
    if (count > 0 && wanted > 0)
        out[n++] = raw[i++]; // the sync byte is never stuffed
    while (n < wanted && i < count) {
        if (raw[i] == kEscape && i + 1 < count) {
            out[n++] = std::uint8_t(raw[i + 1] + 1);
            i += 2;
        } else {
            out[n++] = raw[i++];
        }
    }
    return n;
}

} // namespace app::board
