// Shared helpers of the file-loading tests: fixture files, a packed test volume and frame stepping.
#pragma once

#include "pumice/File.h"
#include "pumice/FileAccessor.h"
#include "pumice/FileManager.h"
#include "pumice/Volume.h"
#include "pumice/Zdx.h"

#include "objects/Lzw.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace pumicetest {

using Bytes = std::vector<std::uint8_t>;

// The process id keeps test programs that run at the same time apart. The directory is emptied
// first, since an id can recur and an aborted run may have left files behind.
inline std::filesystem::path scratchDir(const char* name)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pumice_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The same seed gives the same bytes on every host, so a test can build the expected content again
// instead of keeping it. A small alphabet makes the data compress well; values above 256 would not
// fit a byte.
inline Bytes pattern(std::size_t size, unsigned seed, int alphabet = 256)
{
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = std::uint8_t(random() % alphabet);
    return bytes;
}

// A compressed stream: the four header bytes, then the codes.
inline Bytes lzwCompress(const Bytes& input)
{
    struct Sink final : obsidian::LzwSink {
        Bytes out;
        std::size_t write(const void* data, std::size_t count) override
        {
            auto* p = static_cast<const std::uint8_t*>(data);
            out.insert(out.end(), p, p + count);
            return count;
        }
    } sink;
    // The header goes in before the encoder starts, since the encoder writes only codes. finish()
    // has to come last to write out what the encoder still holds.
    sink.out.assign(obsidian::kLzwHeader, obsidian::kLzwHeader + 4);
    obsidian::LzwEncoder encoder;
    encoder.start();
    encoder.write(input.data(), input.size(), sink);
    encoder.finish(sink);
    return sink.out;
}

// A volume over one pack file of sector-aligned entries, some LZW-compressed,
// as a disc image of the game's data would hold them.
class PackVolume final : public pumice::Volume {
public:
    // The declared size is kept apart from the stored data so that a test can make the layout lie
    // about either one.
    struct Entry {
        std::uint32_t firstSector;
        std::uint32_t storedSize;
        std::uint32_t declaredSize; // what the layout says the data decode to
        bool lzw;
    };

    // Here the root path is the pack file itself, not a directory.
    bool setup(const char* rootPath, std::uint32_t sectorSize) override
    {
        _pack = rootPath;
        _sectorSize = sectorSize;
        return true;
    }

    // Each call opens the pack anew, and the caller owns the accessor until it hands it to
    // close(). A missing entry or pack gives null and leaves the layout untouched.
    pumice::FileAccessor* open(const char* path, pumice::FileLayout* layout) override
    {
        auto found = entries.find(path);
        if (found == entries.end())
            return nullptr;
        auto* accessor = new pumice::FileAccessorZDX;
        if (!accessor->open(_pack.c_str(), true)) {
            delete accessor;
            return nullptr;
        }
        ++opens;
        const Entry& e = found->second;
        if (layout != nullptr) {
            *layout = pumice::FileLayout{};
            layout->volume = this;
            layout->decodingType = e.lzw ? pumice::kDecodingLZW : pumice::kDecodingCopy;
            layout->firstSector = e.firstSector;
            layout->compressedSize = e.storedSize;
            layout->dataSize = e.declaredSize;
            // Decoded data need only their declared size. Copied data are read straight into the
            // buffer in whole sectors, so 7,000 bytes get (7,000 + 2,047) / 2,048 = 4 sectors, or
            // 8,192 bytes.
            layout->bufferSize = e.lzw ? e.declaredSize : (e.storedSize + _sectorSize - 1) / _sectorSize * _sectorSize;
        }
        return accessor;
    }

    void close(pumice::FileAccessor* accessor) override { delete accessor; }

    std::map<std::string, Entry> entries;
    int opens = 0;

private:
    std::string _pack;
};

// Builds a pack file: add entries, then write it.
class PackBuilder {
public:
    // The delta is added to the true size to form the declared one: +1 promises a byte that never
    // comes, -100 makes the buffer too small.
    void add(const std::string& name, const Bytes& data, bool lzw, long declaredDelta = 0)
    {
        Bytes stored = lzw ? lzwCompress(data) : data;
        // Padding goes in before an entry, never after the last one, so the pack ends at the last
        // stored byte. After a first entry of 7,000 bytes the next starts at byte 8,192, sector 4.
        while (_bytes.size() % 2048 != 0)
            _bytes.push_back(0xEE);
        PackVolume::Entry e{std::uint32_t(_bytes.size() / 2048), std::uint32_t(stored.size()),
                            std::uint32_t(long(data.size()) + declaredDelta), lzw};
        _bytes.insert(_bytes.end(), stored.begin(), stored.end());
        entries[name] = e;
    }
    void addRaw(const std::string& name, const Bytes& stored, std::uint32_t declared)
    {
        while (_bytes.size() % 2048 != 0)
            _bytes.push_back(0xEE);
        entries[name] = {std::uint32_t(_bytes.size() / 2048), std::uint32_t(stored.size()), declared, true};
        _bytes.insert(_bytes.end(), stored.begin(), stored.end());
    }
    // The volume receives a copy of the table and replaces its own, so changes made there do not
    // reach the builder.
    void write(const std::filesystem::path& path, PackVolume& volume)
    {
        writeFile(path, _bytes);
        volume.setup(path.c_str(), 2048);
        volume.entries = entries;
    }

    std::map<std::string, PackVolume::Entry> entries;

private:
    Bytes _bytes;
};

// Steps frames until done() holds; false when it never did.
inline bool runFrames(const std::function<bool()>& done, int maxFrames = 5000)
{
    for (int i = 0; i < maxFrames; ++i) {
        pumice::FileManager::getInstance()->frame();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Copies the data size, not the buffer size, so sector padding never enters a comparison. A
// request without a buffer gives an empty result.
inline Bytes dataOf(const pumice::File& file)
{
    auto* p = static_cast<const std::uint8_t*>(file.getData());
    return p != nullptr ? Bytes(p, p + file.getDataSize()) : Bytes{};
}

} // namespace pumicetest
