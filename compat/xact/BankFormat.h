// The bank files of the sound engine stand-in: global settings, wave banks and sound banks, and their readers.
//
// All fields are little-endian and packed; no structure is read from memory as it lies.
//
// Global settings (".xgs"), 16 bytes:
//    0  char[4] "GSTG"
//    4  u16     version (1)
//    6  u16     reserved (0)
//    8  u32     mix rate in Hz (8000 to 192000; 0 means 48000)
//   12  f32     master volume (0.0 to 2.0)
//
// Wave bank (".xwb"): a 52-byte header, a 96-byte bank data record, the entries,
// optional entry names and the wave data.
//   Header at 0:
//    0  char[4] "WBND"
//    4  u32     tool version (1)
//    8  u32     header version (1; readers take versions up to 43)
//   12  5 x {u32 offset, u32 length}: region 0 bank data (96 bytes), region 1 entries
//       (count x 24 bytes), region 2 entry names (count x 64 bytes, or empty), region 3
//       unused (0, 0), region 4 wave data
//   Bank data (region 0):
//    0  u32     flags (bit 0: written for streaming)
//    4  u32     entry count (at most 4096)
//    8  char[64] bank name, NUL-padded; sound banks name their wave banks by it
//   72  u32     entry metadata size (24)
//   76  u32     entry name size (64, or 0 without names)
//   80  u32     alignment of each wave's data (4 in memory, 2048 streaming)
//   84  u32     compact format (0)
//   88  u64     build time (seconds since 1970; 0 when not set)
//   Entry (region 1, 24 bytes each):
//    0  u16     format tag (1 signed 16-bit PCM, 2 unsigned 8-bit PCM)
//    2  u16     channels (1 to 6, interleaved)
//    4  u32     sample rate in Hz (1000 to 192000)
//    8  u32     data offset, in bytes from the start of region 4
//   12  u32     data length in bytes (whole frames)
//   16  u32     loop start, in frames
//   20  u32     loop length in frames (0: to the end of the wave)
//
// Sound bank (".xsb"): a 16-byte header, the wave bank names, the cues.
//    0  char[4] "SDBK"
//    4  u16     version (1)
//    6  u16     wave bank count W (1 to 16)
//    8  u16     cue count C (at most 0xFFFE)
//   10  u16     reserved (0)
//   12  u32     file size (16 + 64 W + 48 C)
//   16  W x char[64] wave bank names, NUL-padded
//   then C cues of 48 bytes:
//    0  char[32] cue name, NUL-padded (at most 31 characters)
//   32  u16     wave bank, an index into the names above
//   34  u16     wave index in that bank
//   36  u8      loop count (0 plays once, 1 to 254 repeats that often, 255 loops until stopped)
//   37  u8      reserved (0)
//   38  u16     reserved (0)
//   40  u32     release time in ms: a normal stop fades the cue out over it
//   44  f32     volume (linear gain, 0.0 to 2.0)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xact::format {

constexpr std::uint32_t kSettingsSize = 16;
constexpr std::uint32_t kWaveBankHeaderSize = 52;
constexpr std::uint32_t kWaveBankDataSize = 96;
constexpr std::uint32_t kWaveEntrySize = 24;
constexpr std::uint32_t kWaveNameSize = 64;
constexpr std::uint32_t kWaveBankRegions = 5;
constexpr std::uint32_t kMaxHeaderVersion = 43;
constexpr std::uint32_t kMaxWaves = 4096;
constexpr std::uint32_t kSoundBankHeaderSize = 16;
constexpr std::uint32_t kBankNameSize = 64;
constexpr std::uint32_t kCueEntrySize = 48;
constexpr std::uint32_t kCueNameSize = 32;
constexpr std::uint32_t kMaxCues = 0xFFFE; // 0xFFFF names no cue
constexpr std::uint32_t kMaxWaveBanksPerSoundBank = 16;
constexpr std::uint8_t kLoopForever = 255;
constexpr std::uint16_t kFormatPcm16 = 1;
constexpr std::uint16_t kFormatPcm8 = 2;
constexpr std::uint32_t kDefaultMixRate = 48000;

struct Settings {
    std::uint32_t mixRate = kDefaultMixRate;
    float masterVolume = 1.0f;
};

struct WaveEntry {
    std::uint16_t formatTag = kFormatPcm16;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 0;
    std::uint32_t dataOffset = 0; // from the start of the wave data region
    std::uint32_t dataLength = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopLength = 0;

    std::uint32_t bytesPerFrame() const { return channels * (formatTag == kFormatPcm16 ? 2u : 1u); }
    std::uint32_t frames() const { return dataLength / bytesPerFrame(); }
};

struct WaveBankLayout {
    std::string name;
    std::uint32_t flags = 0;
    std::uint32_t dataRegionOffset = 0;
    std::uint32_t dataRegionLength = 0;
    std::vector<WaveEntry> entries;
};

struct Cue {
    std::string name;
    std::uint16_t waveBank = 0;
    std::uint16_t wave = 0;
    std::uint8_t loopCount = 0;
    std::uint32_t releaseMs = 0;
    float volume = 1.0f;
};

struct SoundBankLayout {
    std::vector<std::string> waveBanks;
    std::vector<Cue> cues;
};

// Each reader checks every offset and count against the bytes it was given
// and returns false for anything malformed, with the reason in why when given.
bool readSettings(const void* data, std::size_t size, Settings& out, const char** why = nullptr);
// The header, bank data and entries, from the first bytes of the file; the
// wave data is not needed (a streaming bank passes only its head). fileSize
// bounds the regions.
bool readWaveBankLayout(const void* head, std::size_t headSize, std::uint64_t fileSize, WaveBankLayout& out,
                        const char** why = nullptr);
// Where the header says the bank data and the entries lie: the bytes a
// reader must have before readWaveBankLayout can succeed.
std::uint64_t waveBankHeadSize(const void* header, std::size_t size);
bool readSoundBank(const void* data, std::size_t size, SoundBankLayout& out, const char** why = nullptr);

// Little-endian field access.
inline std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace xact::format
