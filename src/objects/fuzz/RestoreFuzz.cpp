// Fuzz target: object-stream restore of arbitrary bytes, with the checksum made to match so the parse is reached.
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    obsidian::initialize(obsidian::kInitCheckCrc | obsidian::kInitCheckLibraries);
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
    obsidian::MemoryStream stream;
    stream.open(copy.data(), obsidian::u32(copy.size()));
    obsidian::ChunkProcessorBinary processor;
    delete processor.restore(&stream);
    return 0;
}
