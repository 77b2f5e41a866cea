// Fuzz target: the DDS header parser over arbitrary bytes with their true size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "beryl/util/dds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < beryl::util::dds::kHeaderSize)
        return 0;
    std::vector<std::uint8_t> copy(data, data + size);
    beryl::util::dds::DDSFileReader reader;
    if (beryl::util::dds::DDSFileReader::parseHeader(copy.data(), &reader, std::uint32_t(size))) {
        // Every surface the table names must lie inside the buffer.
        volatile std::uint8_t sink = 0;
        for (std::uint32_t face = 0; face < 6; ++face)
            for (std::uint32_t level = 0; level < reader.getMipMapNum(); ++level)
                if (const std::uint8_t* p = reader.getData(face, std::int32_t(level)))
                    if (std::uint32_t n = reader.getByteSize(face, std::int32_t(level)))
                        sink = sink + p[n - 1];
    }
    return 0;
}
