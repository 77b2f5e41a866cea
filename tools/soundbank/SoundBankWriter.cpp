// Writers of the stand-in's bank files: every field put down byte by byte, little-endian.
#include "SoundBankWriter.h"

#include "xact/BankFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace soundbank {
namespace {

// Builds the three files of a title's sound set in memory and saves them, and reads and writes the
// WAV data that speech arrives in. The small put helpers append fields in file order, low byte
// first, and set32 goes back to fill in places that were left as zeros. writeTitleSet ties the
// parts together: it makes one wave and one cue per distinct name, in the same order, so a cue
// finds its wave by index. speak runs a separate program, collects its output through a pipe and
// hands it to parseWav.
void put16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

// Low half first: 0x12345678 becomes the bytes 78 56 34 12.
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Copies the float's bits rather than converting its value, so 1.0 is stored as 00 00 80 3F.
void putFloat(Bytes& b, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    put32(b, v);
}

// Writes exactly size bytes, the last of them zero: "ABCDE" in a field of 4 becomes A, B, C, 0.
void putText(Bytes& b, const std::string& text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        b.push_back(i + 1 < size && i < text.size() ? std::uint8_t(text[i]) : 0);
}

// Overwrites four bytes that must already exist; nothing is appended or checked.
void set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// Pads with zeros up to the next multiple of to, which must not be 0: 150 bytes aligned to 4
// become 152.
void align(Bytes& b, std::size_t to)
{
    while (b.size() % to)
        b.push_back(0);
}

} // namespace

Bytes writeGlobalSettings(std::uint32_t mixRate, float masterVolume)
{
    Bytes b;
    putText(b, "GSTG", 5);
    b.pop_back(); // four characters, no terminator
    put16(b, 1);
    put16(b, 0);
    put32(b, mixRate);
    putFloat(b, masterVolume);
    return b;
}

// Lays the bank out in one pass with an empty region table, then fills in the table at the end,
// once the position and length of the data are known.
Bytes writeWaveBank(const std::string& name, const std::vector<Wave>& waves, bool streaming, std::uint64_t buildTime)
{
    using namespace xact::format;
    const std::uint32_t count = std::uint32_t(waves.size());
    const std::uint32_t alignment = streaming ? 2048 : 4;
    const std::uint32_t bankOffset = kWaveBankHeaderSize;
    const std::uint32_t entriesOffset = bankOffset + kWaveBankDataSize;
    const std::uint32_t entriesLength = count * kWaveEntrySize;
    Bytes b;
    b.insert(b.end(), {'W', 'B', 'N', 'D'});
    put32(b, 1); // tool version
    put32(b, 1); // header version
    // The table starts at byte 12, after the signature and two versions, with 8 bytes (offset,
    // length) per region. Region r is therefore at 12 + 8 * r, the positions the set32 calls below
    // rely on.
    for (std::uint32_t r = 0; r < kWaveBankRegions; ++r) {
        put32(b, 0);
        put32(b, 0);
    }
    // Bank data.
    put32(b, streaming ? 1 : 0);
    put32(b, count);
    putText(b, name, kBankNameSize);
    put32(b, kWaveEntrySize);
    put32(b, 0); // no entry names
    put32(b, alignment);
    put32(b, 0);
    put32(b, std::uint32_t(buildTime));
    put32(b, std::uint32_t(buildTime >> 32));
    // Entries, with their offsets filled in once the data is laid out.
    std::vector<std::uint32_t> offsets;
    std::uint32_t at = 0;
    for (const Wave& w : waves) {
        // Offsets count from the start of the data and are rounded up: after a wave of 6 bytes at
        // alignment 4, the next one starts at 8.
        at = (at + alignment - 1) / alignment * alignment;
        offsets.push_back(at);
        at += std::uint32_t(w.samples.size() * 2);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const Wave& w = waves[i];
        // An entry is 2 + 2 + 5 * 4 = 24 bytes. kWaveEntrySize has to agree, since the region
        // length is computed from it.
        put16(b, kFormatPcm16);
        put16(b, w.channels);
        put32(b, w.sampleRate);
        put32(b, offsets[i]);
        put32(b, std::uint32_t(w.samples.size() * 2));
        put32(b, w.loopStart);
        put32(b, w.loopLength);
    }
    // The data itself must start on a boundary, otherwise the aligned offsets would not be aligned
    // within the file.
    align(b, alignment);
    const std::uint32_t dataOffset = std::uint32_t(b.size());
    for (std::uint32_t i = 0; i < count; ++i) {
        // Recreates the gaps that were allowed for when the offsets were worked out.
        while (b.size() < dataOffset + offsets[i])
            b.push_back(0);
        for (std::int16_t s : waves[i].samples)
            put16(b, std::uint16_t(s));
    }
    // Includes the padding between waves, but there is none after the last.
    const std::uint32_t dataLength = std::uint32_t(b.size()) - dataOffset;
    set32(b, 12, bankOffset);
    set32(b, 16, kWaveBankDataSize);
    set32(b, 20, entriesOffset);
    set32(b, 24, entriesLength);
    // Region 4 holds the sample data: 12 + 8 * 4 = 44. Regions 2 and 3 keep their zeros.
    set32(b, 44, dataOffset);
    set32(b, 48, dataLength);
    return b;
}

Bytes writeSoundBank(const std::vector<std::string>& waveBanks, const std::vector<Cue>& cues)
{
    using namespace xact::format;
    Bytes b;
    b.insert(b.end(), {'S', 'D', 'B', 'K'});
    put16(b, 1);
    put16(b, std::uint32_t(waveBanks.size()));
    put16(b, std::uint32_t(cues.size()));
    put16(b, 0);
    // The total size is known up front, so nothing is filled in later. A field added to the header
    // or to a cue must also be added to the size constants.
    put32(b, std::uint32_t(kSoundBankHeaderSize + waveBanks.size() * kBankNameSize + cues.size() * kCueEntrySize));
    for (const std::string& name : waveBanks)
        putText(b, name, kBankNameSize);
    for (const Cue& c : cues) {
        putText(b, c.name, kCueNameSize);
        put16(b, c.waveBank);
        put16(b, c.wave);
        b.push_back(c.loopCount);
        b.push_back(0);
        put16(b, 0);
        put32(b, c.releaseMs);
        putFloat(b, c.volume);
    }
    return b;
}

// A square wave: period 40 is 20 samples high and 20 low, which at 48000 Hz sounds at 1200 Hz. The
// period must not be 0.
Wave tone(std::uint32_t frames, std::int16_t amplitude, std::uint32_t period, std::uint32_t rate)
{
    Wave w;
    w.sampleRate = rate;
    w.samples.resize(frames);
    for (std::uint32_t i = 0; i < frames; ++i)
        w.samples[i] = (i % period) < period / 2 ? amplitude : std::int16_t(-amplitude);
    return w;
}

bool saveFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed even after a short write, and a failed close counts as failure because
    // buffered data may only be written then.
    return std::fclose(f) == 0 && ok;
}

bool writeTitleSet(const std::string& folder, const std::string& base, const std::vector<std::string>& cueNames)
{
    // 0.3 s, a pitch of its own per cue so each can be told apart by ear.
    return writeTitleSet(folder, base, cueNames, [](std::size_t i, const std::string&) {
        // Periods run from 40 to 196 in steps of 4 and start again at cue 40.
        return tone(14400, 6000, std::uint32_t(40 + 4 * (i % 40)));
    });
}

bool writeTitleSet(const std::string& folder, const std::string& base, const std::vector<std::string>& cueNames,
                   const WaveMaker& waveOf)
{
    std::vector<std::string> distinct;
    std::set<std::string> seen;
    for (const std::string& name : cueNames)
        if (seen.insert(name).second)
            distinct.push_back(name);
    std::vector<Wave> waves;
    std::vector<Cue> cues;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        waves.push_back(waveOf(i, distinct[i]));
        cues.push_back({distinct[i], 0, std::uint16_t(i), 0, 100, 1.0f});
    }
    const std::string stem = folder + "/" + base;
    // Stops at the first file that cannot be saved and leaves those already written. The wave
    // bank's name and the sound bank's reference to it are both base, so they match.
    return saveFile(stem + ".xgs", writeGlobalSettings(48000, 1.0f)) &&
           saveFile(stem + ".xwb", writeWaveBank(base, waves)) &&
           saveFile(stem + ".xsb", writeSoundBank({base}, cues));
}

// Walks the chunks until it reaches the samples. It accepts only uncompressed 16-bit data whose
// format chunk comes first, and out may be partly changed when it returns false.
bool parseWav(const Bytes& file, Wave& out)
{
    // These readers do not check bounds, so each use depends on a size test made before it.
    auto at16 = [&](std::size_t p) { return std::uint32_t(file[p]) | std::uint32_t(file[p + 1]) << 8; };
    auto at32 = [&](std::size_t p) { return at16(p) | at16(p + 2) << 16; };
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format = false;
    for (std::size_t p = 12; p + 8 <= file.size();) {
        const std::uint32_t size = at32(p + 4);
        const std::size_t body = p + 8;
        if (std::memcmp(file.data() + p, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > file.size() || at16(body) != 1 || at16(body + 14) != 16)
                return false;
            out.channels = std::uint16_t(at16(body + 2));
            out.sampleRate = at32(body + 4);
            format = out.channels > 0 && out.sampleRate > 0;
        } else if (std::memcmp(file.data() + p, "data", 4) == 0) {
            if (!format)
                return false;
            // A writer on a pipe cannot go back to fill the size in.
            const std::size_t end = std::min<std::size_t>(file.size(), body + std::size_t(size));
            out.samples.clear();
            for (std::size_t q = body; q + 2 <= end; q += 2)
                out.samples.push_back(std::int16_t(at16(q)));
            // Drops an incomplete last frame: 7 stereo samples become 6.
            out.samples.resize(out.samples.size() - out.samples.size() % out.channels);
            return true;
        }
        // Cannot wrap, because the loop condition guarantees that body is within the file.
        if (size > file.size() - body)
            return false;
        // Chunks are padded to an even length, so a size of 5 advances by 6.
        p = body + size + (size & 1);
    }
    return false;
}

Bytes writeWav(const Wave& wave)
{
    const std::uint32_t dataSize = std::uint32_t(wave.samples.size() * 2);
    Bytes b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // Counts everything after the first 8 bytes: the remaining 36 of the 44-byte header plus the
    // samples.
    put32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, wave.channels);
    put32(b, wave.sampleRate);
    // Bytes per second: 48000 mono samples take 96000.
    put32(b, wave.sampleRate * wave.channels * 2);
    put16(b, wave.channels * 2u);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataSize);
    for (std::int16_t v : wave.samples)
        put16(b, std::uint16_t(v));
    return b;
}

// Any failure, from creating the pipe to output that does not parse, comes back as a wave without
// samples, which callers test for.
Wave speak(const std::string& text)
{
    Wave none;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return none;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return none;
    }
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The "--" ends the options, so text starting with a dash is still spoken. No shell is
        // involved, so the text needs no quoting.
        const char* argv[] = {"espeak-ng", "--stdout", "-s", "210", "-v", "en", "--", text.c_str(), nullptr};
        ::execvp(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Bytes file;
    std::uint8_t chunk[65536];
    // Reads to the end before waiting for the child; waiting first could hang both once the pipe
    // is full. The end is only seen because the parent has closed its own write side.
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        file.insert(file.end(), chunk, chunk + n);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Wave w;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !parseWav(file, w) || w.samples.empty())
        return none;
    return w;
}

} // namespace soundbank
