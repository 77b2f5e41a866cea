// Readers of the stand-in's bank files; every field is checked against the bytes given.
#include "xact/BankFormat.h"

#include <cstring>

namespace xact::format {
namespace {

// Turns the bytes of settings files, wave banks and sound banks into plain structures. Each reader
// checks length and tag first, then version, counts and ranges, and fills out only after the last
// check, so a refused file leaves the caller's structure unchanged. For wave banks,
// waveBankHeadSize tells from the header how many leading bytes readWaveBankLayout needs.
float getFloat(const std::uint8_t* p)
{
    std::uint32_t bits = get32(p);
    float value;
    // Copying the bits avoids reading an integer through a float pointer; get32 has already
    // settled the byte order.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A NUL-padded text field that must hold its terminating NUL.
bool getName(const std::uint8_t* p, std::size_t size, std::string& out)
{
    // The search stops at the field's end, so a 32-byte cue name without a NUL is refused instead
    // of running into the next field.
    const void* end = std::memchr(p, 0, size);
    if (!end)
        return false;
    out.assign(reinterpret_cast<const char*>(p), static_cast<const std::uint8_t*>(end) - p);
    return true;
}

// Says why the bytes were refused, when the caller asked.
bool refuse(const char** why, const char* reason)
{
    if (why)
        *why = reason;
    return false;
}

bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    // Written without offset + length, which could wrap. The first test keeps size - offset from
    // going below zero. With size 100, offset 90 and length 20 fail since 20 > 10, while offset
    // 100 and length 0 pass.
    return offset <= size && length <= size - offset;
}

} // namespace

bool readSettings(const void* data, std::size_t size, Settings& out, const char** why)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < kSettingsSize)
        return refuse(why, size == 0 ? "the file is empty" : "shorter than the 16-byte settings record");
    if (std::memcmp(p, "GSTG", 4) != 0)
        return refuse(why, "no \"GSTG\" tag: not a global settings file");
    if (get16(p + 4) != 1)
        return refuse(why, "a settings version other than 1");
    std::uint32_t rate = get32(p + 8);
    float volume = getFloat(p + 12);
    // 0 asks for the default and must be replaced before the range check, which would refuse it.
    if (rate == 0)
        rate = kDefaultMixRate;
    if (rate < 8000 || rate > 192000)
        return refuse(why, "a mix rate outside 8000 to 192000 Hz");
    // The negated form also refuses NaN, for which both comparisons are false.
    if (!(volume >= 0.0f && volume <= 2.0f))
        return refuse(why, "a master volume outside 0.0 to 2.0");
    out.mixRate = rate;
    out.masterVolume = volume;
    return true;
}

// Works on an unchecked header and only computes a size; readWaveBankLayout does the validation. A
// header that is too short gives 52, so the caller knows to get that much first.
std::uint64_t waveBankHeadSize(const void* header, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(header);
    if (!p || size < kWaveBankHeaderSize)
        return kWaveBankHeaderSize;
    std::uint64_t end = kWaveBankHeaderSize;
    for (int region = 0; region < 2; ++region) {
        // Summed in 64 bits, as two 32-bit fields can exceed 32 bits. Bank data at 52 with length
        // 96 and two entries at 148 with length 48 give 196.
        std::uint64_t regionEnd = std::uint64_t(get32(p + 12 + 8 * region)) + get32(p + 16 + 8 * region);
        if (regionEnd > end)
            end = regionEnd;
    }
    return end;
}

bool readWaveBankLayout(const void* head, std::size_t headSize, std::uint64_t fileSize, WaveBankLayout& out,
                        const char** why)
{
    const auto* p = static_cast<const std::uint8_t*>(head);
    if (!p || headSize < kWaveBankHeaderSize)
        return refuse(why, headSize == 0 ? "the file is empty" : "shorter than the 52-byte wave bank header");
    if (std::memcmp(p, "WBND", 4) != 0)
        return refuse(why, "no \"WBND\" tag: not a wave bank");
    if (get32(p + 8) > kMaxHeaderVersion)
        return refuse(why, "a header version above 43");
    std::uint32_t offset[kWaveBankRegions], length[kWaveBankRegions];
    for (std::uint32_t r = 0; r < kWaveBankRegions; ++r) {
        offset[r] = get32(p + 12 + 8 * r);
        length[r] = get32(p + 16 + 8 * r);
        // All regions are held against the whole file, but only regions 0 and 1 must also lie
        // within headSize, so the wave data need not be loaded.
        if (!inside(offset[r], length[r], fileSize))
            return refuse(why, "a region reaches past the end of the file (cut short?)");
    }
    // The bank data and the entries must lie in what the caller read.
    if (length[0] != kWaveBankDataSize || !inside(offset[0], length[0], headSize) ||
        !inside(offset[1], length[1], headSize))
        return refuse(why, "the bank data or the entries do not lie where the header says");
    const std::uint8_t* bank = p + offset[0];
    std::uint32_t count = get32(bank + 4);
    // The cap bounds the resize below, and the exact match keeps each entry read inside region 1:
    // 3 entries need a length of 72.
    if (count > kMaxWaves || get32(bank + 72) != kWaveEntrySize || std::uint64_t(count) * kWaveEntrySize != length[1])
        return refuse(why, "the wave count does not match the entries");
    WaveBankLayout layout;
    layout.flags = get32(bank);
    if (!getName(bank + 8, kBankNameSize, layout.name))
        return refuse(why, "the bank name has no end");
    layout.dataRegionOffset = offset[4];
    layout.dataRegionLength = length[4];
    layout.entries.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + offset[1] + i * kWaveEntrySize;
        WaveEntry& w = layout.entries[i];
        w.formatTag = get16(e);
        w.channels = get16(e + 2);
        w.sampleRate = get32(e + 4);
        w.dataOffset = get32(e + 8);
        w.dataLength = get32(e + 12);
        w.loopStart = get32(e + 16);
        w.loopLength = get32(e + 20);
        // The order matters: the tag and channel tests come before the remainder, because 0
        // channels would make bytesPerFrame() 0 and divide by zero. For 16-bit stereo a frame is 4
        // bytes, so a length of 10 is refused.
        if ((w.formatTag != kFormatPcm16 && w.formatTag != kFormatPcm8) || w.channels < 1 || w.channels > 6 ||
            w.sampleRate < 1000 || w.sampleRate > 192000 || w.dataLength % w.bytesPerFrame() != 0 ||
            !inside(w.dataOffset, w.dataLength, length[4]))
            return refuse(why, "a wave entry with an unknown format or data outside the wave data");
        std::uint32_t frames = w.frames();
        // Testing the start first keeps the subtraction from wrapping. Of 100 frames, a loop from
        // 40 may be at most 60 long; a length of 0 passes.
        if (w.loopStart > frames || w.loopLength > frames - w.loopStart)
            return refuse(why, "a wave entry loops past its end");
    }
    out = std::move(layout);
    return true;
}

bool readSoundBank(const void* data, std::size_t size, SoundBankLayout& out, const char** why)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < kSoundBankHeaderSize)
        return refuse(why, size == 0 ? "the file is empty" : "shorter than the 16-byte sound bank header");
    if (std::memcmp(p, "SDBK", 4) != 0)
        return refuse(why, "no \"SDBK\" tag: not a sound bank");
    if (get16(p + 4) != 1)
        return refuse(why, "a sound bank version other than 1");
    std::uint32_t banks = get16(p + 6);
    std::uint32_t cues = get16(p + 8);
    // One bank name and two cues give 16 + 64 + 96 = 176 bytes.
    std::uint64_t expected = kSoundBankHeaderSize + std::uint64_t(banks) * kBankNameSize +
                             std::uint64_t(cues) * kCueEntrySize;
    if (banks < 1 || banks > kMaxWaveBanksPerSoundBank || cues > kMaxCues)
        return refuse(why, "a wave bank or cue count out of range");
    if (get32(p + 12) != expected)
        return refuse(why, "the size in the header does not match its counts");
    // Bytes after the expected size are tolerated. From here on, each name and cue read lies
    // within the data, since the counts add up to expected.
    if (expected > size)
        return refuse(why, "shorter than its header says (cut short?)");
    SoundBankLayout layout;
    layout.waveBanks.resize(banks);
    for (std::uint32_t b = 0; b < banks; ++b)
        if (!getName(p + kSoundBankHeaderSize + b * kBankNameSize, kBankNameSize, layout.waveBanks[b]))
            return refuse(why, "a wave bank name has no end");
    layout.cues.resize(cues);
    // The cues follow the last bank name directly: with 2 banks they start at 16 + 128 = 144.
    const std::uint8_t* c = p + kSoundBankHeaderSize + banks * kBankNameSize;
    for (std::uint32_t i = 0; i < cues; ++i, c += kCueEntrySize) {
        Cue& cue = layout.cues[i];
        if (!getName(c, kCueNameSize, cue.name))
            return refuse(why, "a cue name has no end");
        cue.waveBank = get16(c + 32);
        // Taken as it is: the wave count is in the wave bank's own file, so only the bank index
        // can be checked here.
        cue.wave = get16(c + 34);
        cue.loopCount = c[36];
        cue.releaseMs = get32(c + 40);
        cue.volume = getFloat(c + 44);
        if (cue.waveBank >= banks || !(cue.volume >= 0.0f && cue.volume <= 2.0f))
            return refuse(why, "a cue with an unknown wave bank or a volume outside 0.0 to 2.0");
    }
    out = std::move(layout);
    return true;
}

} // namespace xact::format
