// Readers of the stand-in's bank files; every field is checked against the bytes given.
#include "xact/BankFormat.h"

#include <cstring>

namespace xact::format {
namespace {

float getFloat(const std::uint8_t* p)
{
    std::uint32_t bits = get32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A NUL-padded text field that must hold its terminating NUL.
bool getName(const std::uint8_t* p, std::size_t size, std::string& out)
{
    const void* end = std::memchr(p, 0, size);
    if (!end)
        return false;
    out.assign(reinterpret_cast<const char*>(p), static_cast<const std::uint8_t*>(end) - p);
    return true;
}

bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    return offset <= size && length <= size - offset;
}

} // namespace

bool readSettings(const void* data, std::size_t size, Settings& out)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < kSettingsSize || std::memcmp(p, "GSTG", 4) != 0 || get16(p + 4) != 1)
        return false;
    std::uint32_t rate = get32(p + 8);
    float volume = getFloat(p + 12);
    if (rate == 0)
        rate = kDefaultMixRate;
    if (rate < 8000 || rate > 192000 || !(volume >= 0.0f && volume <= 2.0f))
        return false;
    out.mixRate = rate;
    out.masterVolume = volume;
    return true;
}

std::uint64_t waveBankHeadSize(const void* header, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(header);
    if (!p || size < kWaveBankHeaderSize)
        return kWaveBankHeaderSize;
    std::uint64_t end = kWaveBankHeaderSize;
    for (int region = 0; region < 2; ++region) {
        std::uint64_t regionEnd = std::uint64_t(get32(p + 12 + 8 * region)) + get32(p + 16 + 8 * region);
        if (regionEnd > end)
            end = regionEnd;
    }
    return end;
}

bool readWaveBankLayout(const void* head, std::size_t headSize, std::uint64_t fileSize, WaveBankLayout& out)
{
    const auto* p = static_cast<const std::uint8_t*>(head);
    if (!p || headSize < kWaveBankHeaderSize || std::memcmp(p, "WBND", 4) != 0 ||
        get32(p + 8) > kMaxHeaderVersion)
        return false;
    std::uint32_t offset[kWaveBankRegions], length[kWaveBankRegions];
    for (std::uint32_t r = 0; r < kWaveBankRegions; ++r) {
        offset[r] = get32(p + 12 + 8 * r);
        length[r] = get32(p + 16 + 8 * r);
        if (!inside(offset[r], length[r], fileSize))
            return false;
    }
    // The bank data and the entries must lie in what the caller read.
    if (length[0] != kWaveBankDataSize || !inside(offset[0], length[0], headSize) ||
        !inside(offset[1], length[1], headSize))
        return false;
    const std::uint8_t* bank = p + offset[0];
    std::uint32_t count = get32(bank + 4);
    if (count > kMaxWaves || get32(bank + 72) != kWaveEntrySize || std::uint64_t(count) * kWaveEntrySize != length[1])
        return false;
    WaveBankLayout layout;
    layout.flags = get32(bank);
    if (!getName(bank + 8, kBankNameSize, layout.name))
        return false;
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
        if ((w.formatTag != kFormatPcm16 && w.formatTag != kFormatPcm8) || w.channels < 1 || w.channels > 6 ||
            w.sampleRate < 1000 || w.sampleRate > 192000 || w.dataLength % w.bytesPerFrame() != 0 ||
            !inside(w.dataOffset, w.dataLength, length[4]))
            return false;
        std::uint32_t frames = w.frames();
        if (w.loopStart > frames || w.loopLength > frames - w.loopStart)
            return false;
    }
    out = std::move(layout);
    return true;
}

bool readSoundBank(const void* data, std::size_t size, SoundBankLayout& out)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < kSoundBankHeaderSize || std::memcmp(p, "SDBK", 4) != 0 || get16(p + 4) != 1)
        return false;
    std::uint32_t banks = get16(p + 6);
    std::uint32_t cues = get16(p + 8);
    std::uint64_t expected = kSoundBankHeaderSize + std::uint64_t(banks) * kBankNameSize +
                             std::uint64_t(cues) * kCueEntrySize;
    if (banks < 1 || banks > kMaxWaveBanksPerSoundBank || cues > kMaxCues || get32(p + 12) != expected ||
        expected > size)
        return false;
    SoundBankLayout layout;
    layout.waveBanks.resize(banks);
    for (std::uint32_t b = 0; b < banks; ++b)
        if (!getName(p + kSoundBankHeaderSize + b * kBankNameSize, kBankNameSize, layout.waveBanks[b]))
            return false;
    layout.cues.resize(cues);
    const std::uint8_t* c = p + kSoundBankHeaderSize + banks * kBankNameSize;
    for (std::uint32_t i = 0; i < cues; ++i, c += kCueEntrySize) {
        Cue& cue = layout.cues[i];
        if (!getName(c, kCueNameSize, cue.name))
            return false;
        cue.waveBank = get16(c + 32);
        cue.wave = get16(c + 34);
        cue.loopCount = c[36];
        cue.releaseMs = get32(c + 40);
        cue.volume = getFloat(c + 44);
        if (cue.waveBank >= banks || !(cue.volume >= 0.0f && cue.volume <= 2.0f))
            return false;
    }
    out = std::move(layout);
    return true;
}

} // namespace xact::format
