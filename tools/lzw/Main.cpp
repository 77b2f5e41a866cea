// lzw: standard input to standard output through the LZW stream adapter; "-d" decompresses.
#include "objects/Stream.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Standard output as a stream the adapter writes to.
class StdoutStream final : public obsidian::Stream {
public:
    StdoutStream()
    {
        _mode = kModeWrite;
        _state = kStateOpen;
    }
    bool isEOF() override { return true; }
    obsidian::u32 read(void*, obsidian::u32) override { return 0; }
    obsidian::u32 write(const void* buffer, obsidian::u32 count) override
    {
        const auto n = obsidian::u32(std::fwrite(buffer, 1, count, stdout));
        if (n != count)
            _state = kStateFailed;
        return n;
    }
    void flush() override { std::fflush(stdout); }
};

// Standard input as a stream the adapter reads from.
class StdinStream final : public obsidian::Stream {
public:
    StdinStream()
    {
        _mode = kModeRead;
        _state = kStateOpen;
    }
    bool isEOF() override
    {
        const int c = std::fgetc(stdin);
        if (c == EOF)
            return true;
        std::ungetc(c, stdin);
        return false;
    }
    obsidian::u32 read(void* buffer, obsidian::u32 count) override
    {
        return obsidian::u32(std::fread(buffer, 1, count, stdin));
    }
    obsidian::u32 write(const void*, obsidian::u32) override { return 0; }
    void flush() override {}
};

int usage()
{
    std::fprintf(stderr, "usage: lzw [-d] < input > output\n"
                         "  compresses standard input into the LZW stream format; -d decompresses\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const bool decompress = argc == 2 && std::strcmp(argv[1], "-d") == 0;
    if (argc > 2 || (argc == 2 && !decompress))
        return usage();
    std::vector<unsigned char> buffer(1 << 16);
    if (decompress) {
        StdinStream in;
        obsidian::StreamAdapterLZW adapter;
        adapter.startDecompression();
        adapter.attach(&in, false);
        if (adapter.isFailed()) {
            std::fprintf(stderr, "lzw: not an LZW stream\n");
            return 1;
        }
        while (obsidian::u32 n = adapter.read(buffer.data(), obsidian::u32(buffer.size())))
            if (std::fwrite(buffer.data(), 1, n, stdout) != n)
                return 1;
        // Data left over after the decoder stopped means the stream was damaged.
        if (!in.isEOF()) {
            std::fprintf(stderr, "lzw: corrupt code stream\n");
            return 1;
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    StdoutStream out;
    {
        obsidian::StreamAdapterLZW adapter;
        adapter.attach(&out, false);
        adapter.startCompression();
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), stdin))
            adapter.write(buffer.data(), obsidian::u32(n));
    } // ends the code stream
    return out.getState() == obsidian::Stream::kStateOpen && std::fflush(stdout) == 0 ? 0 : 1;
}
