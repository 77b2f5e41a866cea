// The fixture writer: a database stored to bytes or files, and LZW helpers over memory.
#include "objects/StreamWriter.h"

#include "objects/Serializer.h"
#include "objects/Stream.h"

#include <cstdio>

namespace obsidian {

std::vector<u8> StreamWriter::bytes(u32 byteOrder, bool compressed)
{
    ChunkProcessorBinary processor;
    processor.setByteOrder(byteOrder);
    MemoryStream memory;
    // The memory stream needs no open call, since its write appends regardless of mode and state.
    if (!processor.store(&memory, &_database))
        return {};
    std::vector<u8> out(memory.getWritten(), memory.getWritten() + memory.getWrittenCount());
    return compressed ? lzwCompress(out.data(), out.size()) : out;
}

bool StreamWriter::writeFile(const char* path) { return storeToFile(&_database, path); }

bool StreamWriter::writeBytes(const char* path, u32 byteOrder, bool compressed)
{
    // The bytes are built before the file is opened, so a failed store leaves an existing file
    // untouched.
    const std::vector<u8> data = bytes(byteOrder, compressed);
    if (data.empty())
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // fclose stands first so that it runs even after a short write; it can also report buffered
    // data that failed to reach the disk.
    return std::fclose(file) == 0 && ok;
}

std::vector<u8> lzwCompress(const void* data, std::size_t size)
{
    MemoryStream memory;
    // Set by hand because MemoryStream::open would select reading, while attach writes the header
    // only to an open stream in write mode.
    memory.setMode(Stream::kModeWrite);
    memory.setState(Stream::kStateOpen);
    {
        StreamAdapterLZW adapter;
        // Not owned: memory is a local and is read after the adapter is gone.
        adapter.attach(&memory, false);
        adapter.startCompression();
        const auto* p = static_cast<const u8*>(data);
        while (size > 0) {
            // The adapter counts in u32, so large input goes in pieces: 0x50000000 bytes become
            // 0x40000000 and then 0x10000000.
            const u32 n = size < 0x40000000u ? u32(size) : 0x40000000u;
            adapter.write(p, n);
            p += n;
            size -= n;
        }
    } // the adapter finishes the code stream
    return std::vector<u8>(memory.getWritten(), memory.getWritten() + memory.getWrittenCount());
}

bool lzwDecompress(const void* data, std::size_t size, std::vector<u8>& out)
{
    out.clear();
    MemoryStream memory;
    memory.open(data, u32(size));
    StreamAdapterLZW adapter;
    adapter.startDecompression();
    adapter.attach(&memory, false);
    if (adapter.isFailed())
        return false;
    // Decoded straight into the result, in steps that grow with it.
    std::size_t step = std::size_t(64) << 10;
    for (;;) {
        const std::size_t had = out.size();
        const u32 ask = u32(step < 0x40000000u ? step : 0x40000000u);
        out.resize(had + ask);
        const u32 n = adapter.read(out.data() + had, ask);
        // Cuts off the part of the enlarged buffer that the read did not fill.
        out.resize(had + n);
        // A short read ends the loop. Output that exactly fills a step takes one more read, which
        // returns 0.
        if (n < ask)
            break;
        // Steps run 64 KiB, 64 KiB, 128 KiB, 256 KiB, doubling the result each time up to the cap
        // on ask.
        if (step < out.size())
            step = out.size();
    }
    return true;
}

} // namespace obsidian
