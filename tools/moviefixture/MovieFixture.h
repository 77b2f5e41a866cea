// Test movies made on the spot: solid-colour frames of known Y/Cb/Cr and a known audio pattern, encoded with FFmpeg.
#pragma once

#include <cstdint>
#include <string>

namespace moviefixture {

struct Colour {
    std::uint8_t y, cb, cr;
};

// Frame i is filled with kColours[i % kColourCount].
constexpr int kColourCount = 4;
constexpr Colour kColours[kColourCount] = {
    {81, 90, 240},   // red
    {145, 54, 34},   // green
    {41, 240, 110},  // blue
    {235, 128, 128}, // white
};

// Audio sample n of channel c (16-bit): a square wave of period 100 samples whose height grows with the
// channel, so every channel can be told apart.
inline std::int16_t audioSample(int channel, int n)
{
    const int height = 1000 * (channel + 1);
    return std::int16_t((n / 50) % 2 == 0 ? height : -height);
}

struct Options {
    int width = 64;
    int height = 48;
    int frames = 8;
    int fps = 25;
    // "ffv1" (lossless), "mpeg4" (lossy), or "rawvideo" in a container that takes it.
    std::string codec = "ffv1";
    int audioChannels = 2; // 0: no audio stream
    int audioRate = 22050;
    // Sample aspect ratio written into the stream (1:1 when either is 0).
    int aspectNum = 0, aspectDen = 0;
    // FFmpeg's name of the container; empty: chosen by the file's extension.
    std::string container;
};

// Writes the movie (container by options.container, else by the file's extension, e.g. ".mkv"); false with a
// message in *error.
bool makeMovie(const std::string& path, const Options& options, std::string* error);

} // namespace moviefixture
