// Fuzz target: global settings, wave bank heads and sound banks from any bytes, read as the engine reads its bank files.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xact/BankFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace xact::format;
    // An exact-size copy, so any read past the input is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    Settings settings;
    (void)readSettings(bytes.data(), bytes.size(), settings);
    SoundBankLayout sounds;
    if (readSoundBank(bytes.data(), bytes.size(), sounds)) {
        for (const Cue& c : sounds.cues)
            if (c.waveBank >= sounds.waveBanks.size())
                __builtin_trap();
    }
    // A streaming reader passes only the head it was told to read; the file may be longer.
    const std::uint64_t head = waveBankHeadSize(bytes.data(), bytes.size());
    if (head != 0 && head <= bytes.size()) {
        for (std::uint64_t fileSize : {std::uint64_t(bytes.size()), std::uint64_t(1) << 32}) {
            WaveBankLayout layout;
            if (!readWaveBankLayout(bytes.data(), std::size_t(head), fileSize, layout))
                continue;
            for (const WaveEntry& e : layout.entries) {
                if (e.bytesPerFrame() == 0 || std::uint64_t(e.dataOffset) + e.dataLength > layout.dataRegionLength)
                    __builtin_trap();
                (void)e.frames();
            }
        }
    }
    return 0;
}
