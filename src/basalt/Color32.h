// The engine's four-byte colour value.
#pragma once

#include <cstdint>

namespace ore {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    constexpr void set(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }

    constexpr bool operator==(const Color32&) const = default;

    // red in the low byte, alpha in the high byte.
    constexpr std::uint32_t toPacked() const
    {
        return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16 | std::uint32_t(a) << 24;
    }
    // The stored-value layout: alpha in the low byte, then red, green, blue.
    // It is not the layout of toPacked.
    constexpr void setFromValue(std::uint32_t value)
    {
        r = std::uint8_t(value >> 8);
        g = std::uint8_t(value >> 16);
        b = std::uint8_t(value >> 24);
        a = std::uint8_t(value);
    }

    std::uint8_t* redRef() { return &r; }
    std::uint8_t* greenRef() { return &g; }
    std::uint8_t* blueRef() { return &b; }
    std::uint8_t* alphaRef() { return &a; }

    constexpr void setRedClamped(int value) { r = clampByte(value); }
    constexpr void setGreenClamped(int value) { g = clampByte(value); }
    constexpr void setBlueClamped(int value) { b = clampByte(value); }
    constexpr void setAlphaClamped(int value) { a = clampByte(value); }
    constexpr void setAlpha(std::uint8_t alpha) { a = alpha; }

    constexpr void setBlack() { set(0, 0, 0, 255); }
    constexpr void setWhite() { set(255, 255, 255, 255); }

    // Components are clamped to 0..1 (NaN counts as 0), then scaled by 255
    // and truncated toward zero.
    constexpr void fromFloat4(float red, float green, float blue, float alpha)
    {
        set(unitToByte(red), unitToByte(green), unitToByte(blue), unitToByte(alpha));
    }

    static constexpr std::uint8_t clampByte(int value)
    {
        return std::uint8_t(value < 0 ? 0 : value > 255 ? 255 : value);
    }
    static constexpr std::uint8_t unitToByte(float value)
    {
        if (!(value > 0.0f))
            return 0;
        if (value >= 1.0f)
            return 255;
        return std::uint8_t(value * 255.0f);
    }
};

static_assert(sizeof(Color32) == 4);

} // namespace ore
