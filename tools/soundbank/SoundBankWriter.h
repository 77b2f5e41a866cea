// Writers of the sound engine stand-in's bank files (layouts in xact/BankFormat.h), for fixtures and game data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundbank {

using Bytes = std::vector<std::uint8_t>;

struct Wave {
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 48000;
    std::vector<std::int16_t> samples; // interleaved, signed 16-bit
    std::uint32_t loopStart = 0;       // frames
    std::uint32_t loopLength = 0;      // frames; 0 to the end
};

struct Cue {
    std::string name; // at most 31 characters
    std::uint16_t waveBank = 0;
    std::uint16_t wave = 0;
    std::uint8_t loopCount = 0; // 255 loops until stopped
    std::uint32_t releaseMs = 0;
    float volume = 1.0f;
};

Bytes writeGlobalSettings(std::uint32_t mixRate, float masterVolume);
// Streaming banks align each wave's data to 2048 bytes, in-memory banks to 4.
Bytes writeWaveBank(const std::string& name, const std::vector<Wave>& waves, bool streaming = false,
                    std::uint64_t buildTime = 0);
Bytes writeSoundBank(const std::vector<std::string>& waveBanks, const std::vector<Cue>& cues);

// A mono tone: frames of a square wave of the given amplitude and period in frames.
Wave tone(std::uint32_t frames, std::int16_t amplitude, std::uint32_t period = 100, std::uint32_t rate = 48000);

bool saveFile(const std::string& path, const Bytes& bytes);

// The three files of one title in folder: base.xgs, base.xwb (bank name = base) and
// base.xsb with one cue per distinct name, each on a short tone of its own.
bool writeTitleSet(const std::string& folder, const std::string& base, const std::vector<std::string>& cueNames);

// The same with the wave of each distinct name (in first-seen order) made by waveOf.
using WaveMaker = std::function<Wave(std::size_t index, const std::string& name)>;
bool writeTitleSet(const std::string& folder, const std::string& base, const std::vector<std::string>& cueNames,
                   const WaveMaker& waveOf);

// The cue's name spoken by espeak-ng (started without a shell), mono at the speech rate; no samples when the
// program is missing or fails.
Wave speak(const std::string& text);

// The samples of a RIFF WAVE file of 16-bit PCM (the data chunk may run to the end, as from a pipe); false
// when it is not one.
bool parseWav(const Bytes& file, Wave& out);
// A RIFF WAVE file of the wave's 16-bit samples.
Bytes writeWav(const Wave& wave);

} // namespace soundbank
