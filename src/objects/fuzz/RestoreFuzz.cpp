// Fuzz target: object-stream restore of arbitrary bytes, with the checksum made to match so the parse is reached.
// Built a second time with RESTORE_CHECKSUM_OFF: the checksum switch off, as the
// framework opens files, under a 512 MB memory limit, so a count that is not bounded
// by the bytes the stream really holds fails the run.
#include "../tests/StreamSchema.h"

#include "objects/ChunkProcessor.h"
#include "objects/Crc32.h"
#include "objects/ObjectDatabase.h"
#include "objects/ObjectSystem.h"
#include "objects/Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int quiet(unsigned, const char*) { return 0; }

#ifdef RESTORE_CHECKSUM_OFF
constexpr obsidian::u32 kFlags = obsidian::kInitCheckLibraries;

// A stream that cannot tell its length, as a decoding adapter cannot.
class UntoldStream final : public obsidian::Stream {
public:
    UntoldStream(const std::uint8_t* data, std::size_t size) { _inner.open(data, obsidian::u32(size)); }
    bool isEOF() override { return _inner.isEOF(); }
    obsidian::u32 read(void* buffer, obsidian::u32 count) override { return _inner.read(buffer, count); }
    obsidian::u32 write(const void*, obsidian::u32) override { return 0; }
    void flush() override {}

private:
    obsidian::MemoryStream _inner;
};
#else
constexpr obsidian::u32 kFlags = obsidian::kInitCheckCrc | obsidian::kInitCheckLibraries;
#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
#ifdef RESTORE_CHECKSUM_OFF
    // The memory bound is this target's point: it holds whatever limit the runner passes.
    static std::vector<char*> args;
    static char rss[] = "-rss_limit_mb=512";
    static char malloc[] = "-malloc_limit_mb=512";
    args.assign(*argv, *argv + *argc);
    args.push_back(rss);
    args.push_back(malloc);
    args.push_back(nullptr);
    *argc = int(args.size() - 1);
    *argv = args.data();
#else
    (void)argc;
    (void)argv;
#endif
    obsidian::initialize(kFlags);
    ore::Platform::setReportHook(quiet);
    demo::Other::ensureClass();
    demo::Leaf::ensureClass();
    stest::Item::ensureClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so any read past the input is caught.
    std::vector<std::uint8_t> copy(data, data + size);
    // Fill in the checksum of the payload the header announces, when it is
    // all there; an odd version-minor byte leaves the stored one to test.
    if (size >= 16 && (copy[6] & 1) == 0) {
        const bool big = copy[0] == 'X';
        std::uint32_t length = big ? std::uint32_t(copy[8]) << 24 | copy[9] << 16 | copy[10] << 8 | copy[11]
                                   : std::uint32_t(copy[8]) | copy[9] << 8 | copy[10] << 16 | std::uint32_t(copy[11]) << 24;
        if (length <= size - 16) {
            const std::uint32_t crc = obsidian::crc32Bzip2(copy.data() + 16, length);
            for (int i = 0; i < 4; ++i)
                copy[12 + i] = std::uint8_t(big ? crc >> (24 - 8 * i) : crc >> (8 * i));
        }
    }
    obsidian::ChunkProcessorBinary processor;
#ifdef RESTORE_CHECKSUM_OFF
    // Bit 1 of the version-minor byte picks a stream that cannot tell its length.
    if (size >= 7 && (copy[6] & 2) != 0) {
        UntoldStream untold(copy.data(), copy.size());
        delete processor.restore(&untold);
        return 0;
    }
#endif
    obsidian::MemoryStream stream;
    stream.open(copy.data(), obsidian::u32(copy.size()));
    delete processor.restore(&stream);
    return 0;
}
