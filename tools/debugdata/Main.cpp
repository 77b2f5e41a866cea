// debugdata FOLDER: writes the debug scenes' model "umbel.tpo", its animation "umbel.jdc" and "1024x1024.dds".
#include <cstdio>
#include <string>

#include "DebugData.h"
#include "jade_jasper/JadeSystem.h"
#include "objects/ObjectSystem.h"

namespace {

bool writeFile(const std::string& path, const debugdata::Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    // The result is kept, not returned at once, so that the file is closed after a short write
    // too.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here; fclose stands before ok
    // so that it runs in both cases.
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: debugdata FOLDER\n");
        return 2;
    }
    // Both systems are started before the array below is filled, because its initialisers already
    // run the builders.
    obsidian::initialize(0);
    jade::jadeSystem::create(16, 10);
    const std::pair<const char*, debugdata::Bytes> files[] = {{"umbel.tpo", debugdata::umbelModel()},
                                                             {"umbel.jdc", debugdata::umbelAnimation()},
                                                             {"1024x1024.dds", debugdata::testTexture()}};
    int status = 0;
    // A failed file does not stop the others; the exit status is 1 if one or more could not be
    // written.
    for (const auto& [name, bytes] : files)
        if (!writeFile(std::string(argv[1]) + "/" + name, bytes)) {
            std::fprintf(stderr, "debugdata: cannot write %s/%s\n", argv[1], name);
            status = 1;
        }
    jade::jadeSystem::destroy();
    obsidian::terminate();
    return status;
}
