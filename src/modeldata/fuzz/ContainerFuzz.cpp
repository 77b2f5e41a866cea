// Fuzz target: the model-file container and the restore and check of its records, checksums off as the framework opens files.
//
// The first byte chooses the input's form: 0, the rest is a whole model file;
// 1, the rest is chunk 0's object stream, which the target wraps in a
// container together with 256-byte chunks under the fixtures' chunk names,
// so that mutated records meet chunks they can name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "basalt/Platform.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Database.h"
#include "objects/ObjectSystem.h"

namespace {

int quiet(unsigned, const char*) { return 0; }

void put(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

std::vector<std::uint8_t> wrap(const std::uint8_t* stream, std::size_t size)
{
    std::vector<std::string> names{"database"};
    for (const char* model : {"quad", "strip", "billboards", "shareA", "shareB", "bad"})
        for (const char* chunk : {"/image.dds", "/vertices.vb", "/indices.ib", "/vb.vb", "/ib.ib"})
            names.push_back(std::string(model) + chunk);
    const std::size_t n = names.size();
    std::vector<std::uint8_t> file(128 + 1024 * n, 0);
    file[0] = 0x41, file[1] = 0x5A, file[2] = 0x50, file[3] = 0x54;
    put(file, 4, std::uint32_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t entry = 128 + 1024 * i;
        std::memcpy(&file[entry], names[i].c_str(), names[i].size());
        put(file, entry + 520, std::uint32_t(i == 0 ? size : 256));
        put(file, entry + 524, std::uint32_t(file.size()));
        if (i == 0)
            file.insert(file.end(), stream, stream + size);
        else
            for (int k = 0; k < 256; ++k)
                file.push_back(std::uint8_t(k * 7 + i));
    }
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    obsidian::initialize(0);
    ore::Platform::setReportHook(quiet);
    topaz::ensureClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Exact-size copies, so any read past the input is caught.
    std::vector<std::uint8_t> file =
        data[0] == 1 ? wrap(data + 1, size - 1) : std::vector<std::uint8_t>(data + 1, data + size);
    topaz::ChunkHeader header;
    if (header.createFromMemory(file.data(), std::uint32_t(file.size()), true))
        header.findChunk("database");
    if (topaz::Database* db = topaz::Database::createFromMemory(file.data(), std::uint32_t(file.size()), false))
        db->release();
    return 0;
}
